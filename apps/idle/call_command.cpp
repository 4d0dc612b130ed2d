#include "apps/idle/call_command.h"

#include <optional>
#include <ostream>
#include <span>

#include "apps/idle/call_client.h"
#include "apps/idle/command_output.h"
#ifndef _WIN32
#include "apps/idle/shell_link.h"
#endif
#include "apps/operations/operations.h"
#include "apps/operations/quoted.h"
#include "substitute/scenario_file.h"

namespace idle {
namespace {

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

struct CallOptions {
  std::optional<std::string> scenario_file;
  bool own_client = false;
  bool show = false;
  bool list = false;
};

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

int CallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CallOptions options;
  std::size_t i = 0;
  for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
    const std::string& arg = args[i];
    if (arg == "--scenario") {
      if (i + 1 == args.size()) {
        err << "idle: call --scenario needs a value (FILE)\n";
        return 2;
      }
      options.scenario_file = args[++i];
    } else if (arg == "--own-client") {
      options.own_client = true;
    } else if (arg == "--show") {
      options.show = true;
    } else if (arg == "--list") {
      options.list = true;
    } else {
      err << "idle: call does not know " << Quoted(arg) << " (idle --help lists the options)\n";
      return 2;
    }
  }
  const std::span<const std::string> rest(args.data() + i, args.size() - i);
  if (options.list) {
    if (!rest.empty() || options.show || options.scenario_file || options.own_client) {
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
  const Operation* operation = FindOperation(rest[0]);
  if (operation == nullptr) {
    err << "idle: no operation " << Quoted(rest[0]) << "; the nearest is "
        << NearestOperation(rest[0]) << " (idle call --list lists them)\n";
    return 2;
  }
  std::string error;
  const auto values = ReadArguments(*operation, rest.subspan(1), &error);
  if (!values) {
    err << "idle: " << error << "\n";
    return 2;
  }
#ifndef _WIN32
  // While the panel program runs, its client is the one meant, unless a scenario or a client of
  // the command's own is asked for.
  if (!options.scenario_file && !options.own_client) {
    if (options.show && ShownClientAnswers()) {
      err << "idle: call --show reads the record of a client of its own (--own-client or "
             "--scenario FILE); the panel program's window lists what its client receives\n";
      return 2;
    }
    if (!options.show) {
      const std::vector<std::string> words(rest.begin(), rest.end());
      if (const std::optional<LinkedStep> step = StepOnShownClient(words)) {
        return WriteLinkedStep(*step, out, err);
      }
    }
  }
#endif
  std::optional<Scenario> scenario;
  if (options.scenario_file) {
    scenario = LoadScenarioFile(*options.scenario_file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
  const std::unique_ptr<CallClient> client = OpenCallClient(scenario);
  if (options.show && !client->RecordLines()) {
    err << "idle: --show: this client keeps no record that idle can read\n";
    return 2;
  }
  const Result result = operation->run(Arguments(*values));
  client->Settle();
  std::string text = ResultText(result);
  if (options.show) {
    const auto lines = client->RecordLines();
    for (const std::string& line : *lines) text += line + "\n";
  }
  return WriteOutput(out, err, text);
}

}  // namespace idle
