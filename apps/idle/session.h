#pragma once
// The steps of `idle session`, one at a time, against one client (call_client.h) whose clock and
// state carry from step to step. A step is an operation of the table with its arguments, or one
// of the session's own:
//
//   tree [--all]      the client's windows as `idle tree` prints them, as they stand now
//   snapshot [FILE]   the client's state as `idle snapshot` writes it (into FILE)
//   record            what the client received since the last `record`, as --show prints it
//   wait SECONDS      lets the program's clock run on, in fractions of a second too
//   limit SECONDS     the bound on the waits for the client from here on (0: without limit)
//
// Each step writes its output and flushes it before the next begins: plainly, as the commands
// print it, or with `json` one object a line:
//
//   {"line": 3, "operation": "ListRoomPeople", "arguments": ["true"],
//    "result": ["SunnyDay", "Guest"], "outcome": "done"}
//
// with a "message" for a person where the outcome is not done. The captions an operation gives
// as it goes come before, each as it comes: {"line": 3, "caption": "..."} (plainly, a line
// each). A step that is not done writes one line on the error stream too.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/outcome.h"

namespace idle {

class Session {
 public:
  Session(CallClient& client, bool json, std::ostream& out, std::ostream& err);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the step of a line of steps, number `number`: its words as a POSIX shell cuts them,
  // or a JSON array of strings. nullopt for a line without a step (blank, or a # comment).
  std::optional<Outcome> RunLine(std::size_t number, std::string_view line);

  // Runs a step given as words: for a line, or (without a number) for a command line, which
  // takes the operations alone (`own_steps` false).
  Outcome RunStep(std::optional<std::size_t> number, const std::vector<std::string>& words,
                  bool own_steps = true);

  // False once the output could not be written (a closed pipe, a full disk).
  bool output_ok() const;

 private:
  struct Step;
  void Report(Step& step, const StepOutcome& outcome);
  StepOutcome RunOwnStep(Step& step);
  StepOutcome RunOperationStep(Step& step);

  CallClient& client_;
  bool json_;
  std::ostream& out_;
  std::ostream& err_;
};

// Whether `line` holds a step: not blank, not a # comment.
bool LineHoldsStep(std::string_view line);

// The usage's part on `idle session`.
std::string_view SessionUsage();

}  // namespace idle
