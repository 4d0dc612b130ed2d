#include "apps/idle/snapshot_command.h"

#include <fstream>
#include <optional>
#include <ostream>

#include "aol/core/window_tree.h"
#include "apps/idle/client_backend.h"
#include "apps/idle/command_output.h"
#include "apps/idle/snapshot.h"
#include "apps/operations/quoted.h"
#include "substitute/scenario_file.h"

namespace idle {

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> scenario_path;
  std::optional<std::string> output_path;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::optional<std::string>* value = word == "--scenario" ? &scenario_path
                                        : word == "-o"       ? &output_path
                                                             : nullptr;
    if (value == nullptr) {
      err << "idle: snapshot takes --scenario FILE and -o FILE, not " << Quoted(word) << "\n";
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
  return RunAgainstClient(scenario, [&] {
    if (ClientProcessId() == 0) {
      err << "idle: no client is running (no window of class \"AOL Frame25\"); nothing written\n";
      return 1;
    }
    const Snapshot snapshot = TakeSnapshot();
    std::string json = ScenarioToJson(snapshot.scenario);
    if (json.empty() || json.back() != '\n') json += '\n';
    if (!output_path) {
      if (const int status = WriteOutput(out, err, json); status != 0) return status;
    } else {
      std::ofstream file(*output_path, std::ios::binary | std::ios::trunc);
      if (!(file << json).flush()) {
        err << "idle: cannot write " << Quoted(*output_path) << "\n";
        return 1;
      }
    }
    // What the scenario could not say: the outcome partial, one line each.
    for (const std::string& line : snapshot.unwritten) {
      err << "idle: snapshot: partial: " << line << "\n";
    }
    return snapshot.unwritten.empty() ? 0 : 4;
  });
}

}  // namespace idle
