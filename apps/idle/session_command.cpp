#include "idle/apps/idle/session_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/command_output.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/idle/session.h"
#ifndef _WIN32
#include "idle/apps/idle/shell_link.h"
#endif
#include "idle/apps/operations/quoted.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

#ifndef _WIN32
// The steps of `steps` on the client the panel program shows, over one link: each line that
// holds a step goes over whole, with its number, and what comes back is written as it comes.
// Gives the gravest outcome; a panel program that ends mid-session ends the session.
// The bound goes with each step: the one given (else the panel's own, until a `limit` step says
// one), never read off this program's pump, which a test may share with the panel's.
Outcome RunLinkedSession(ShellLink& link, std::istream& steps, bool json,
                         std::optional<double> wait_limit, std::ostream& out, std::ostream& err,
                         std::size_t* number) {
  Outcome gravest = Outcome::kDone;
  for (std::string line; std::getline(steps, line);) {
    ++*number;
    if (!LineHoldsStep(line)) continue;
    std::string error;
    const std::optional<LinkedStep> step = link.RunStep(
        StepRequest{
            .step = line, .line = *number, .json = json, .record = false, .wait_limit = wait_limit},
        [&](const std::string& object) {
          if (json) {
            out << object << '\n';
          } else {
            const nlohmann::json parsed = nlohmann::json::parse(object, nullptr, false);
            if (parsed.is_object()) out << parsed.value("out", "");
          }
          out << std::flush;
        },
        &error);
    if (!step) {
      err << "idle: line " << *number << ": " << error << "\n";
      return Graver(gravest, Outcome::kFailed);
    }
    if (step->wait_limit) wait_limit = *step->wait_limit;  // as a `limit` step left it
    out << step->out << std::flush;
    err << step->err << std::flush;
    gravest = Graver(gravest, OutcomeNamed(step->outcome).value_or(Outcome::kFailed));
    if (!out) {
      err << "idle: cannot write to standard output\n";
      return Graver(gravest, Outcome::kFailed);
    }
  }
  return gravest;
}
#endif

}  // namespace

int SessionCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {
      {"--scenario", "FILE"}, {"--own-client", ""}, {"--json", ""}, {"--wait-limit", "SECONDS"}};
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

  const bool json = options->Has("--json");
  std::size_t number = 0;
  Outcome gravest = Outcome::kDone;
  bool linked = false;
#ifndef _WIN32
  // While the panel program runs, its client is the one meant, unless a scenario or a client of
  // the command's own is asked for.
  if (!scenario && !options->Has("--own-client")) {
    std::optional<ShellLink> link = ShellLink::Connect(ShellSocketPath(), &error);
    if (!error.empty()) {
      err << "idle: " << error << "\n";
      return ExitStatus(Outcome::kFailed);
    }
    if (link) {
      linked = true;
      gravest = RunLinkedSession(*link, *steps, json, wait_limit, out, err, &number);
    }
  }
#endif
  if (!linked) {
    const std::unique_ptr<CallClient> client = OpenCallClient(scenario);
    if (wait_limit) SetWaitLimit(*wait_limit);
    Session session(*client, json, out, err);
    for (std::string line; std::getline(*steps, line);) {
      if (const auto outcome = session.RunLine(++number, line)) gravest = Graver(gravest, *outcome);
      if (!session.output_ok()) {
        err << "idle: cannot write to standard output\n";
        return ExitStatus(Graver(gravest, Outcome::kFailed));
      }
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
