#include <nlohmann/json.hpp>
#include <span>
#include <utility>
#include <vector>

#include "aol/core/window_tree.h"
#include "apps/idle/shell_words.h"
#include "apps/idle/shown_client.h"
#include "apps/idle/snapshot.h"
#include "apps/idle/tree_command.h"
#include "apps/operations/operations.h"
#include "apps/operations/quoted.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "substitute/scenario.h"
#include "substitute/scenario_file.h"

namespace idle {
namespace {

using Json = nlohmann::ordered_json;

// Texts from the client may hold what is not UTF-8; the wire carries them replaced.
std::string Dump(const Json& object) {
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Lets the client handle what it was posted, on the real clock: the step is whole once its
// queue holds nothing more for it. A client that hangs keeps its messages; the wait bound ends
// the step then, as it ends every wait for the client.
void LetClientHandle(SimWorld& world) {
  const double limit = WaitLimit();
  const double deadline = ProgramClock().Now() + (limit > 0 ? limit : 1e9);
  DoEvents(EventScope::kOtherProcesses);
  while (world.desktop().PendingMessages() > 0 && !ProgramEnding() &&
         ProgramClock().Now() < deadline) {
    WaitUntil(std::min(deadline, ProgramClock().Now() + 0.01), EventScope::kOtherProcesses);
    DoEvents(EventScope::kOtherProcesses);
  }
}

LinkedStep Refused(std::size_t number, const std::string& message,
                   const std::function<void(const std::string&)>& put_object) {
  Json object;
  object["line"] = number;
  object["outcome"] = "error";
  object["message"] = message;
  put_object(Dump(object));
  return {.status = 2, .out = "", .err = "idle: " + message + "\n"};
}

LinkedStep RunStep(SimWorld& world, std::size_t number, std::string_view line,
                   const std::function<void(const std::string&)>& put_object) {
  std::string error;
  const auto words = SplitShellWords(line, &error);
  if (!words) return Refused(number, error, put_object);
  if (words->empty()) return Refused(number, "the line holds no step", put_object);
  const std::string& name = (*words)[0];
  const std::span<const std::string> args(words->data() + 1, words->size() - 1);
  Json object;
  object["line"] = number;
  object["operation"] = name;
  object["arguments"] = std::vector<std::string>(args.begin(), args.end());
  LinkedStep step;
  if (name == "tree" || name == "snapshot") {
    const bool all = name == "tree" && args.size() == 1 && args[0] == "--all";
    if (!args.empty() && !all)
      return Refused(number, name + " takes no such arguments", put_object);
    if (!all && ClientProcessId() == 0) {
      object["outcome"] = "no client";
      object["message"] = "no client is running (no window of class \"AOL Frame25\")";
      put_object(Dump(object));
      return {.status = 1, .out = "", .err = "idle: " + std::string(object["message"]) + "\n"};
    }
    if (name == "tree") {
      step.out = TreeText(ReadTopLevelWindows(all));
      object["result"] = step.out;
    } else {
      step.out = ScenarioToJson(SnapshotScenario());
      if (step.out.empty() || step.out.back() != '\n') step.out += '\n';
      object["result"] = Json::parse(step.out, nullptr, false);
    }
  } else {
    const Operation* operation = FindOperation(name);
    if (operation == nullptr) {
      return Refused(number,
                     "no operation " + Quoted(name) + "; the nearest is " +
                         std::string(NearestOperation(name)),
                     put_object);
    }
    const auto values = ReadArguments(*operation, args, &error);
    if (!values) return Refused(number, error, put_object);
    object["operation"] = operation->name;
    const Result result = operation->run(Arguments(*values));
    LetClientHandle(world);
    step.out = ResultText(result);
    object["result"] = ResultJson(result);
  }
  object["outcome"] = "done";
  put_object(Dump(object));
  return step;
}

}  // namespace

ShownStepRunner ShownClientSteps(SimWorld& world) {
  return [&world](std::size_t number, std::string_view line,
                  const std::function<void(const std::string&)>& put_object) {
    return RunStep(world, number, line, put_object);
  };
}

}  // namespace idle
