#include "apps/idle/session_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "apps/idle/call_client.h"
#include "apps/idle/command_options.h"
#include "apps/idle/command_output.h"
#include "apps/idle/outcome.h"
#include "apps/idle/session.h"
#include "apps/operations/quoted.h"
#include "platform/event_pump.h"
#include "substitute/scenario_file.h"

namespace idle {

int SessionCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {
      {"--scenario", "FILE"}, {"--json", ""}, {"--wait-limit", "SECONDS"}};
  std::string error;
  const auto options = ReadCommandOptions("session", args, kSpecs, &error);
  if (!options) {
    err << "idle: " << error << "\n";
    return 2;
  }
  if (options->help) {
    return WriteOutput(out, err, std::string(SessionUsage()) + "\n" + std::string(OutcomeUsage()));
  }
  if (options->operands.size() > 1) {
    err << "idle: session takes one file of steps, not " << Quoted(options->operands[1])
        << " too\n";
    return 2;
  }
  std::optional<double> wait_limit;
  if (const auto limit = options->Value("--wait-limit")) {
    wait_limit = ReadSeconds("--wait-limit", *limit, &error);
    if (!wait_limit) {
      err << "idle: session: " << error << "\n";
      return 2;
    }
  }
  std::optional<Scenario> scenario;
  if (const auto file = options->Value("--scenario")) {
    scenario = LoadScenarioFile(*file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
  // The steps: a file, or standard input. A file that opens but cannot be read (a folder) says
  // so before anything runs.
  std::ifstream file;
  std::istream* steps = &in;
  const std::string path = options->operands.empty() ? "-" : options->operands[0];
  if (path != "-") {
    errno = 0;
    file.open(path, std::ios::binary);
    if (file) file.peek();
    if (!file || file.bad()) {
      err << "idle: session: cannot read " << Quoted(path) << ": "
          << (errno != 0 ? std::strerror(errno) : "it cannot be read") << "\n";
      return 2;
    }
    steps = &file;
  }

  const std::unique_ptr<CallClient> client = OpenCallClient(scenario);
  if (wait_limit) SetWaitLimit(*wait_limit);
  Session session(*client, options->Has("--json"), out, err);
  Outcome gravest = Outcome::kDone;
  std::size_t number = 0;
  for (std::string line; std::getline(*steps, line);) {
    if (const auto outcome = session.RunLine(++number, line)) gravest = Graver(gravest, *outcome);
    if (!session.output_ok()) {
      err << "idle: cannot write to standard output\n";
      return ExitStatus(Graver(gravest, Outcome::kFailed));
    }
  }
  if (steps->bad()) {
    err << "idle: session: cannot read the steps after line " << number << ": "
        << (errno != 0 ? std::strerror(errno) : "the read failed") << "\n";
    gravest = Graver(gravest, Outcome::kFailed);
  }
  return ExitStatus(gravest);
}

}  // namespace idle
