#include "idle/apps/idle/call_command.h"

#include <optional>
#include <ostream>
#include <span>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/command_output.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/idle/session.h"
#ifndef _WIN32
#include "idle/apps/idle/shell_link.h"
#endif
#include "idle/apps/operations/operations.h"
#include "idle/apps/operations/quoted.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

// The switch has no default, so a compiler that warns of unhandled enumerators can point out a
// kind added later; the last return serves values outside the enumeration.
std::string_view ResultKindName(ResultKind kind) {
  switch (kind) {
    case ResultKind::kNone:
      return "nothing";
    case ResultKind::kText:
      return "text";
    case ResultKind::kNumber:
      return "number";
    case ResultKind::kTruth:
      return "truth";
    case ResultKind::kWindow:
      return "window";
    case ResultKind::kItems:
      return "items";
    case ResultKind::kCombo:
      return "combo";
    case ResultKind::kPairs:
      return "pairs";
    case ResultKind::kCaptions:
      return "captions";
  }
  return "nothing";
}

}  // namespace

std::string OperationListing() {
  std::string listing;
  for (const Operation& operation : AllOperations()) {
    listing += operation.name;
    for (const Parameter& parameter : operation.parameters) {
      listing += ' ';
      listing += parameter.name;
      listing += ':';
      listing += ParameterKindName(parameter.kind);
      // These two kinds take any number of words, which the dots show, as in "items...".
      if (parameter.kind == ParameterKind::kItems || parameter.kind == ParameterKind::kKeys) {
        listing += "...";
      }
    }
    listing += " -> ";
    listing += ResultKindName(operation.result);
    listing += '\n';
  }
  listing +=
      "\n"
      "Kinds: text and path, a word as it is; number, a whole number; truth, true or false\n"
      "(or -1, 0); window, a handle in decimal or 0x hexadecimal; items, the remaining words\n"
      "(\"--\" ends the first of two lists); keys, Down, Up, Left, Right, Return, Enter, Escape,\n"
      "Space, Tab or key codes. Results: items one a line; combo, its items and then\n"
      "\"shows: TEXT\"; pairs, the two lists' items side by side with a tab; captions, every\n"
      "caption the form was given.\n";
  listing += LeftOutOperations();
  return listing;
}

std::string_view CallUsage() {
  return "usage: idle call [--scenario FILE | --own-client] [--show] [--wait-limit SECONDS] OP "
         "ARG...\n"
         "       idle call --list\n"
         "  Runs one library operation on the client and prints its result; every word after\n"
         "  OP is one of its arguments. --show prints the client's record after it,\n"
         "  --scenario FILE runs against the substitute client of a scenario file (default: the\n"
         "  Lobby; on Windows, the client that runs; on Linux, while the panel program runs,\n"
         "  the client it shows, unless --own-client asks for one of the command's own),\n"
         "  --wait-limit SECONDS bounds each wait of the operation for the client (default 30;\n"
         "  0: without limit). --list lists the operations, their arguments and results.\n";
}

int CallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {{"--scenario", "FILE"},
                                          {"--own-client", ""},
                                          {"--show", ""},
                                          {"--list", ""},
                                          {"--wait-limit", "SECONDS"}};
  std::string error;
  const auto options = ReadCommandOptions("call", args, kSpecs, &error);
  if (!options) {
    err << "idle: " << error << "\n";
    return 2;
  }
  if (options->help) {
    return WriteOutput(out, err, std::string(CallUsage()) + "\n" + std::string(OutcomeUsage()));
  }
  const std::vector<std::string>& rest = options->operands;
  const bool show = options->Has("--show");
  if (options->Has("--list")) {
    if (options->given.size() > 1 || !rest.empty()) {
      err << "idle: call --list takes nothing more\n";
      return 2;
    }
    return WriteOutput(out, err, OperationListing());
  }
  if (rest.empty()) {
    err << "idle: call needs an operation, such as GetUserScreenName (idle call --list lists "
           "them)\n";
    return 2;
  }
  std::optional<double> wait_limit;
  if (const auto limit = options->Value("--wait-limit")) {
    wait_limit = ReadSeconds("--wait-limit", *limit, &error);
    if (!wait_limit) {
      err << "idle: call: " << error << "\n";
      return 2;
    }
  }
  // The words are read before a client starts: one that cannot be read runs nothing.
  const Operation* operation = FindOperation(rest[0]);
  if (operation == nullptr) {
    err << "idle: no operation " << Quoted(rest[0]) << "; the nearest is "
        << NearestOperation(rest[0]) << " (idle call --list lists them)\n";
    return 2;
  }
  if (!ReadArguments(*operation, std::span(rest).subspan(1), &error)) {
    err << "idle: " << error << "\n";
    return 2;
  }
#ifndef _WIN32
  // While the panel program runs, its client is the one meant, unless a scenario or a client of
  // the command's own is asked for.
  if (!options->Has("--scenario") && !options->Has("--own-client")) {
    if (const std::optional<LinkedStep> step = StepOnShownClient(rest, wait_limit, show)) {
      return WriteLinkedStep(*step, out, err);
    }
  }
#endif
  std::optional<Scenario> scenario;
  if (const auto file = options->Value("--scenario")) {
    scenario = LoadScenarioFile(*file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
  const std::unique_ptr<CallClient> client = OpenCallClient(scenario);
  if (show && !client->KeepsRecord()) {
    err << "idle: --show: this client keeps no record that idle can read\n";
    return 2;
  }
  if (wait_limit) SetWaitLimit(*wait_limit);
  Session session(*client, false, out, err);
  Outcome outcome = session.RunStep(std::nullopt, rest, false);
  if (show && session.output_ok()) {
    outcome = Graver(outcome, session.RunStep(std::nullopt, {"record"}));
  }
  if (!session.output_ok()) {
    err << "idle: cannot write to standard output\n";
    return ExitStatus(Graver(outcome, Outcome::kFailed));
  }
  return ExitStatus(outcome);
}

}  // namespace idle
