#include "apps/idle/snapshot_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>

#include "aol/core/window_tree.h"
#include "apps/idle/client_backend.h"
#include "apps/idle/command_options.h"
#include "apps/idle/command_output.h"
#include "apps/idle/snapshot.h"
#include "apps/idle/step_watch.h"
#include "apps/operations/quoted.h"
#include "substitute/scenario_file.h"

namespace idle {
namespace {

// How many of the windows left out the line names before it counts the rest.
constexpr std::size_t kNamedLeftOut = 4;

StepOutcome LeftOutOutcome(const std::vector<std::string>& left_out) {
  std::string message = "no word for " + std::to_string(left_out.size()) +
                        (left_out.size() == 1 ? " window" : " windows") + ", left out: ";
  for (std::size_t i = 0; i < left_out.size() && i < kNamedLeftOut; ++i) {
    if (i > 0) message += ", ";
    message += left_out[i];
  }
  if (left_out.size() > kNamedLeftOut) {
    message += " and " + std::to_string(left_out.size() - kNamedLeftOut) + " more";
  }
  return {Outcome::kPartial, message};
}

}  // namespace

StepOutcome SnapshotStep(const std::optional<std::string>& path, std::string* json) {
  if (ClientProcessId() == 0) {
    StepOutcome none = NoClientOutcome();
    none.message += "; nothing written";
    return none;
  }
  std::string text = ScenarioToJson(SnapshotScenario());
  if (text.empty() || text.back() != '\n') text += '\n';
  const std::vector<std::string> left_out = SnapshotLeftOut();
  if (path) {
    errno = 0;
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (!(file << text).flush()) {
      const char* reason = errno != 0 ? std::strerror(errno) : "the file took no more";
      return {Outcome::kFailed, "cannot write " + Quoted(*path) + ": " + reason};
    }
  } else {
    *json = std::move(text);
  }
  if (!left_out.empty()) return LeftOutOutcome(left_out);
  return {};
}

std::string_view SnapshotUsage() {
  return "usage: idle snapshot [--scenario FILE] [-o FILE]\n"
         "  What the library reads of the client's state, as a scenario file, on standard\n"
         "  output or into FILE (-o, --output). --scenario FILE: the substitute client of a\n"
         "  scenario file (default: the Lobby; on Windows, the client that runs). Windows that\n"
         "  a scenario has no word for are left out and named: the outcome partial.\n";
}

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {
      {"--scenario", "FILE"}, {"-o", "FILE"}, {"--output", "FILE"}};
  std::string error;
  const auto options = ReadCommandOptions("snapshot", args, kSpecs, &error);
  if (!options) {
    err << "idle: " << error << "\n";
    return 2;
  }
  if (options->help) {
    return WriteOutput(out, err, std::string(SnapshotUsage()) + "\n" + std::string(OutcomeUsage()));
  }
  if (!options->operands.empty()) {
    err << "idle: snapshot takes --scenario FILE and -o FILE, not " << Quoted(options->operands[0])
        << "\n";
    return 2;
  }
  std::optional<std::string> output_path = options->Value("-o");
  if (const auto output = options->Value("--output")) output_path = output;
  std::optional<Scenario> scenario;
  if (const auto file = options->Value("--scenario")) {
    scenario = LoadScenarioFile(*file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
  return RunAgainstClient(scenario, [&] {
    std::string json;
    const StepOutcome outcome = SnapshotStep(output_path, &json);
    if (outcome.outcome != Outcome::kDone) {
      err << "idle: snapshot: " << OutcomeName(outcome.outcome) << ": " << outcome.message << "\n";
    }
    if (!output_path && !json.empty() && WriteOutput(out, err, json) != 0) return 1;
    return ExitStatus(outcome.outcome);
  });
}

}  // namespace idle
