#include "idle/apps/idle/outcome.h"

namespace idle {
namespace {

// How grave an outcome is: the higher, the graver.
int Weight(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDone:
      return 0;
    case Outcome::kPartial:
      return 1;
    case Outcome::kRanOut:
    case Outcome::kNoClient:
      return 2;
    case Outcome::kFailed:
      return 3;
    case Outcome::kError:
      return 4;
  }
  return 4;
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDone:
      return "done";
    case Outcome::kFailed:
      return "failed";
    case Outcome::kError:
      return "error";
    case Outcome::kRanOut:
      return "ran out";
    case Outcome::kNoClient:
      return "no client";
    case Outcome::kPartial:
      return "partial";
  }
  return "error";
}

std::optional<Outcome> OutcomeNamed(std::string_view name) {
  for (const Outcome outcome : {Outcome::kDone, Outcome::kFailed, Outcome::kError, Outcome::kRanOut,
                                Outcome::kNoClient, Outcome::kPartial}) {
    if (OutcomeName(outcome) == name) return outcome;
  }
  return std::nullopt;
}

int ExitStatus(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDone:
      return 0;
    case Outcome::kFailed:
      return 1;
    case Outcome::kError:
      return 2;
    case Outcome::kRanOut:
    case Outcome::kNoClient:
      return 3;
    case Outcome::kPartial:
      return 4;
  }
  return 2;
}

Outcome Graver(Outcome a, Outcome b) { return Weight(b) > Weight(a) ? b : a; }

std::string_view OutcomeUsage() {
  return "Exit status: 0 done; 1 failed (a read or write of a file, or of standard input or\n"
         "output); 2 error (a command line, step or file that cannot be read); 3 ran out (a wait\n"
         "for the client ended at the bound) or no client (none running); 4 partial (a snapshot\n"
         "that could not write all it saw). A session gives the gravest of its steps: 2, 1, 3, 4,\n"
         "then 0. A step or command that is not done writes one line on standard error.\n";
}

}  // namespace idle
