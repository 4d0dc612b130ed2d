#include "apps/idle/snapshot_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

#include "aol/core/window_tree.h"
#include "apps/idle/client_backend.h"
#include "apps/idle/command_output.h"
#ifndef _WIN32
#include "apps/idle/shell_link.h"
#endif
#include "apps/idle/snapshot.h"
#include "apps/operations/quoted.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/system_error.h"
#include "substitute/scenario_file.h"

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

}  // namespace

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> scenario_path;
  std::optional<std::string> output_path;
  bool own_client = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--own-client") {
      own_client = true;
      continue;
    }
    std::optional<std::string>* value = word == "--scenario" ? &scenario_path
                                        : word == "-o"       ? &output_path
                                                             : nullptr;
    if (value == nullptr) {
      err << "idle: snapshot takes --scenario FILE, --own-client and -o FILE, not " << Quoted(word)
          << "\n";
      return 2;
    }
    if (i + 1 == args.size()) {
      err << "idle: snapshot: " << word << " needs a FILE\n";
      return 2;
    }
    *value = args[++i];
  }
  std::optional<Scenario> scenario;
  if (scenario_path) {
    std::string error;
    scenario = LoadScenarioFile(*scenario_path, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
  // The file is written here, where the command was given, whichever client was read.
  const auto write = [&](const std::string& json) {
    if (!output_path) return WriteOutput(out, err, json);
    std::string reason;
    if (!WriteOutputFile(*output_path, json, &reason)) {
      err << "idle: cannot write " << Quoted(*output_path) << ": " << reason << "\n";
      return 1;
    }
    return 0;
  };
#ifndef _WIN32
  if (!scenario && !own_client) {
    if (const std::optional<LinkedStep> step = StepOnShownClient({"snapshot"})) {
      err << step->err;
      return step->status != 0 ? step->status : write(step->out);
    }
  }
#endif
  return RunAgainstClient(scenario, [&] {
    if (ClientProcessId() == 0) {
      err << "idle: no client is running (no window of class \"AOL Frame25\"); nothing written\n";
      return 1;
    }
    std::string json = ScenarioToJson(SnapshotScenario());
    if (json.empty() || json.back() != '\n') json += '\n';
    return write(json);
  });
}

}  // namespace idle
