#pragma once
// What a command sees of one step while the step runs, for the step's outcome (outcome.h): the
// first wait for the client that ran out, with what it waited for and the bound, and the first
// read or write of a file that failed, with the system's reason. It keeps those alone, not a
// trace of the step.

#include <optional>
#include <string>

#include "idle/aol/core/wait.h"
#include "idle/apps/idle/outcome.h"
#include "idle/platform/call_watch.h"

namespace idle {

// Watches the steps run during its lifetime (the wait watchers installed before hear nothing
// meanwhile). With `files`, it watches the file calls too, at the platform call (call_watch.h):
// a whole file read or saved, a profile written or a file's attributes set that failed.
class StepWatch {
 public:
  explicit StepWatch(bool files = true);
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;

  // failed when a file's read or write failed, else ran out when a wait did, else done; the
  // message says which file and why, or what did not come and the bound.
  StepOutcome Seen() const;

 private:
  class FileCalls : public CallObserver {
   public:
    void OnSystemCall(const SystemCall& call) override;
    std::optional<std::string> failure;  // the first, with the system's reason
  };

  std::optional<std::string> ran_out_;  // what the wait that ran out waited for, and how long
  ScopedWaitWatcher waits_;
  FileCalls files_;
  std::optional<ScopedCallObserver> watching_files_;
};

// Seconds as a person reads them: "30", "0.5", "2.25".
std::string SecondsText(double seconds);

// The outcome of a step that needs the client when none runs.
StepOutcome NoClientOutcome();

// True when the client's frame is open on the installed desktop.
bool ClientWindowOpen();

}  // namespace idle
