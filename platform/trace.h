#pragma once
// The trace of platform calls. With IDLE_TRACE=1 in the environment every call is written to
// standard error as one line: the program's clock, the function, its arguments and its result.
// IDLE_TRACE also takes true, yes and on, and 0, false, no and off, in any letter case; any other
// value leaves tracing off and says so on standard error, once. Tests read the same records in
// memory through TraceCapture. The records of the platform calls are written by the tracing
// backends that the call layer puts around the installed ones while the trace is active
// (traced_desktop.h, traced_system.h); call_watch.h tells observers of the same calls without
// records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

struct TraceRecord {
  double time = 0;        // the program's clock, in seconds
  std::string function;   // "SendMessageA"
  std::string arguments;  // "0x10, WM_SETTEXT, 0, \"hello\""
  std::string result;     // "1"
};

// What a value of IDLE_TRACE asks for: true to trace, false not to (also for no value or the
// empty one), nullopt for a value it does not take.
std::optional<bool> ParseTraceSetting(const char* value);

// True when a record would go anywhere (IDLE_TRACE=1, or a capture is active). Callers build
// their argument texts only then.
bool TraceActive();
void TraceCall(std::string_view function, std::string arguments, std::string result);

// Formatting of arguments, so that every line reads alike.
std::string TraceText(const char* text);  // quoted, or NULL
std::string TraceText(std::string_view text);
std::string TraceHandle(std::uint32_t handle);  // 0x00000010, or 0

// Collects the records made during its lifetime (nested captures all see them).
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<TraceRecord>& records() const { return records_; }
  // The records of one function, in order.
  std::vector<TraceRecord> Of(std::string_view function) const;

 private:
  friend void TraceCall(std::string_view, std::string, std::string);
  std::vector<TraceRecord> records_;
};

}  // namespace idle
