#pragma once
// For tests of operations against a client with faults: every wait's end and every message the
// program sent or posted, so that a test can tell whether an operation sent anything once one
// of its waits had run out, and how long its waits took.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "idle/aol/core/wait.h"
#include "idle/platform/trace.h"

namespace idle {

class WaitAudit {
 public:
  WaitAudit()
      : watching_([this](const WaitEnd& end) {
          ends_.push_back(end);
          if (!end.ready && !ran_out_) {
            ran_out_ = end;
            records_at_ran_out_ = trace_.records().size();
          }
        }) {}

  // Each wait's end, in order.
  const std::vector<WaitEnd>& ends() const { return ends_; }
  // The first wait that ran out, if one did.
  const std::optional<WaitEnd>& ran_out() const { return ran_out_; }
  // The messages sent or posted since the first wait ran out, as "function(arguments)".
  std::vector<std::string> SentAfterRunningOut() const {
    std::vector<std::string> sent;
    if (!ran_out_) return sent;
    const std::vector<TraceRecord>& records = trace_.records();
    for (std::size_t i = records_at_ran_out_; i < records.size(); ++i) {
      if (records[i].function == "SendMessageA" || records[i].function == "PostMessageA") {
        sent.push_back(records[i].function + "(" + records[i].arguments + ")");
      }
    }
    return sent;
  }
  const TraceCapture& trace() const { return trace_; }

 private:
  TraceCapture trace_;
  std::vector<WaitEnd> ends_;
  std::optional<WaitEnd> ran_out_;
  std::size_t records_at_ran_out_ = 0;
  ScopedWaitWatcher watching_;
};

}  // namespace idle
