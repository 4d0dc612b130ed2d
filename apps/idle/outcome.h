#pragma once
// What became of a step of the shell's commands (call, session, tree, snapshot), as a script can
// trust it, and the exit status that says it. The operations keep their results as the library
// defines them (the empty result when a window did not come); the command tells the outcome.
//
//   done       the step did all it was asked                                   status 0
//   failed     a read or write of a file failed                                status 1
//   error      the step or the command line could not be read                  status 2
//   ran out    a wait for the client ended at the bound inside the operation   status 3
//   no client  no client window at the step's start, for a step that needs one status 3
//   partial    a snapshot could not write everything it saw                    status 4
//
// A session ends with the gravest outcome of its steps, in the order error, failed, ran out or
// no client, partial, done.

#include <string>
#include <string_view>

namespace idle {

enum class Outcome { kDone, kFailed, kError, kRanOut, kNoClient, kPartial };

// "done", "failed", "error", "ran out", "no client", "partial".
std::string_view OutcomeName(Outcome outcome);

int ExitStatus(Outcome outcome);

// The graver of the two; `a` when they weigh the same (ran out and no client).
Outcome Graver(Outcome a, Outcome b);

// An outcome with a line for a person: what did not come, what failed and why ("" when done).
struct StepOutcome {
  Outcome outcome = Outcome::kDone;
  std::string message;
};

// The usage's lines on the outcomes and their statuses.
std::string_view OutcomeUsage();

}  // namespace idle
