#include "idle/apps/idle/snapshot_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

#include "idle/aol/core/window_tree.h"
#include "idle/apps/idle/client_backend.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/command_output.h"
#ifndef _WIN32
#include "idle/apps/idle/shell_link.h"
#endif
#include "idle/apps/idle/snapshot.h"
#include "idle/apps/idle/step_watch.h"
#include "idle/apps/operations/quoted.h"
#include "idle/platform/codepage.h"
#include "idle/platform/system.h"
#include "idle/platform/system_error.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

// Writes the file as the library's saves write theirs (System::ReplaceWholeFileA), so that it
// holds its former contents or the new ones whole, never a part, whenever the program stops. A
// pipe or a device (`-o /dev/stdout`, `-o >(gzip > s.gz)`) has no former contents to keep and
// is written as it is. The bytes are the JSON's own UTF-8, unconverted.
bool WriteOutputFile(const std::string& path, const std::string& json, std::string* reason) {
  std::error_code ignored;
  const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
  if (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::character ||
      type == std::filesystem::file_type::socket) {
    errno = 0;
    std::ofstream stream(path, std::ios::binary);
    if ((stream << json).flush()) return true;
    *reason = errno != 0 ? std::strerror(errno) : "the stream took no more";
    return false;
  }
#ifdef _WIN32
  const std::string name = Utf8ToAnsi(path);  // the system's calls take its code page
#else
  const std::string& name = path;  // a file name is the bytes that were given
#endif
  System* system = InstalledSystem();
  if (system != nullptr && system->ReplaceWholeFileA(name.c_str(), json)) return true;
  *reason = system != nullptr ? SystemErrorText() : "no file system";
  return false;
}

// What the file could not say, on one line: each thing, parted by "; ".
StepOutcome PartialOutcome(const std::vector<std::string>& unwritten) {
  std::string message;
  for (const std::string& line : unwritten) message += (message.empty() ? "" : "; ") + line;
  return {Outcome::kPartial, message};
}

}  // namespace

StepOutcome SnapshotStep(const std::optional<std::string>& path, std::string* json,
                         std::vector<std::string>* unwritten) {
  if (ClientProcessId() == 0) {
    StepOutcome none = NoClientOutcome();
    none.message += "; nothing written";
    return none;
  }
  Snapshot snapshot = TakeSnapshot();
  std::string text = ScenarioToJson(snapshot.scenario);
  if (text.empty() || text.back() != '\n') text += '\n';
  if (path) {
    std::string reason;
    if (!WriteOutputFile(*path, text, &reason)) {
      return {Outcome::kFailed, "cannot write " + Quoted(*path) + ": " + reason};
    }
  } else {
    *json = std::move(text);
  }
  if (snapshot.unwritten.empty()) return {};
  const StepOutcome partial = PartialOutcome(snapshot.unwritten);
  if (unwritten != nullptr) *unwritten = std::move(snapshot.unwritten);
  return partial;
}

std::string_view SnapshotUsage() {
  return "usage: idle snapshot [--scenario FILE | --own-client] [-o FILE]\n"
         "  What the library reads of the client's state, as a scenario file, on standard\n"
         "  output or into FILE (-o, --output). --scenario FILE: the substitute client of a\n"
         "  scenario file (default: the Lobby; on Windows, the client that runs; on Linux, while\n"
         "  the panel program runs, the client it shows, unless --own-client). Every window is\n"
         "  written; what a scenario file cannot say is named, a line each: the outcome partial.\n";
}

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {
      {"--scenario", "FILE"}, {"--own-client", ""}, {"-o", "FILE"}, {"--output", "FILE"}};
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
    err << "idle: snapshot takes --scenario FILE, --own-client and -o FILE, not "
        << Quoted(options->operands[0]) << "\n";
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
#ifndef _WIN32
  // While the panel program runs, its client is read, unless a scenario or a client of the
  // command's own is asked for; the file is written here, where the command was given.
  if (!scenario && !options->Has("--own-client")) {
    if (const std::optional<LinkedStep> step = StepOnShownClient({"snapshot"})) {
      // A partial snapshot is written too, as a client of the command's own writes it; without
      // a client nothing came.
      err << step->err;
      if (step->out.empty()) return step->status;
      if (!output_path) return WriteOutput(out, err, step->out) != 0 ? 1 : step->status;
      std::string reason;
      if (!WriteOutputFile(*output_path, step->out, &reason)) {
        err << "idle: snapshot: failed: cannot write " << Quoted(*output_path) << ": " << reason
            << "\n";
        return 1;
      }
      return step->status;
    }
  }
#endif
  return RunAgainstClient(scenario, [&] {
    std::string json;
    std::vector<std::string> unwritten;
    const StepOutcome outcome = SnapshotStep(output_path, &json, &unwritten);
    if (outcome.outcome == Outcome::kPartial) {
      for (const std::string& line : unwritten) err << "idle: snapshot: partial: " << line << "\n";
    } else if (outcome.outcome != Outcome::kDone) {
      err << "idle: snapshot: " << OutcomeName(outcome.outcome) << ": " << outcome.message << "\n";
    }
    if (!output_path && !json.empty() && WriteOutput(out, err, json) != 0) return 1;
    return ExitStatus(outcome.outcome);
  });
}

}  // namespace idle
