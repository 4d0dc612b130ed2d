#include "idle/apps/idle/session.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "idle/aol/core/window_tree.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/operation_step.h"
#include "idle/apps/idle/record_json.h"
#include "idle/apps/idle/shell_words.h"
#include "idle/apps/idle/snapshot_command.h"
#include "idle/apps/idle/step_watch.h"
#include "idle/apps/idle/tree_command.h"
#include "idle/apps/operations/operations.h"
#include "idle/apps/operations/quoted.h"
#include "idle/platform/ascii.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kOwnSteps[] = {"tree", "snapshot", "record", "wait", "limit"};

// The session's own step that `word` names, in any letter case, or "".
std::string_view OwnStep(std::string_view word) {
  for (const std::string_view own : kOwnSteps) {
    if (ascii::EqualsNoCase(word, own)) return own;
  }
  return {};
}

// Texts of the client may hold bytes that are not UTF-8: they go out replaced, not lost.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The words of a line written as a JSON array of strings.
std::optional<std::vector<std::string>> JsonWords(std::string_view line, std::string* error) {
  const Json json = Json::parse(line, nullptr, false);
  if (json.is_discarded() || !json.is_array() || json.empty()) {
    *error =
        "a line that begins with [ must be a JSON array of the step's words, such as "
        "[\"ChatSend\", \"hi\"]";
    return std::nullopt;
  }
  std::vector<std::string> words;
  for (const Json& word : json) {
    if (!word.is_string()) {
      *error = "a JSON line must hold strings only, not " + Quoted(Dump(word));
      return std::nullopt;
    }
    words.push_back(word.get<std::string>());
  }
  return words;
}

// Lets the program's clock run for `seconds`, the client's timers and late windows with it.
void WaitSeconds(double seconds) {
  Clock& clock = ProgramClock();
  const double end = clock.Now() + seconds;
  for (;;) {
    DoEvents();
    if (clock.Now() >= end || ProgramEnding()) return;
    WaitUntil(end);
  }
}

}  // namespace

struct Session::Step {
  std::optional<std::size_t> number = {};
  std::vector<std::string> words = {};
  std::string operation = {};  // the name as the table or the session spells it; "" when unknown
  Json result = nullptr;
  std::string text = {};  // what plain output writes
};

Session::Session(CallClient& client, bool json, std::ostream& out, std::ostream& err)
    : client_(client), json_(json), out_(out), err_(err) {}

bool Session::output_ok() const { return static_cast<bool>(out_); }

bool LineHoldsStep(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] != '#';
}

std::optional<Outcome> Session::RunLine(std::size_t number, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!LineHoldsStep(line)) return std::nullopt;
  const std::size_t first = line.find_first_not_of(" \t");
  std::string error;
  const auto words =
      line[first] == '[' ? JsonWords(line.substr(first), &error) : SplitShellWords(line, &error);
  if (!words) {
    Step step{number};
    Report(step, {Outcome::kError, error});
    return Outcome::kError;
  }
  return RunStep(number, *words);
}

Outcome Session::RunStep(std::optional<std::size_t> number, const std::vector<std::string>& words,
                         bool own_steps) {
  Step step{number, words};
  StepOutcome outcome;
  if (words.empty()) {
    outcome = {Outcome::kError, "a step needs an operation, such as GetUserScreenName"};
  } else if (own_steps && !OwnStep(words[0]).empty()) {
    step.operation = OwnStep(words[0]);
    outcome = RunOwnStep(step);
  } else {
    outcome = RunOperationStep(step);
  }
  Report(step, outcome);
  return outcome.outcome;
}

StepOutcome Session::RunOperationStep(Step& step) {
  const Operation* operation = FindOperation(step.words[0]);
  if (operation == nullptr) {
    return {Outcome::kError, "no operation " + Quoted(step.words[0]) + "; the nearest is " +
                                 std::string(NearestOperation(step.words[0])) +
                                 " (idle call --list lists them)"};
  }
  step.operation = operation->name;
  std::string error;
  const auto values = ReadArguments(*operation, std::span(step.words).subspan(1), &error);
  if (!values) return {Outcome::kError, error};

  // Each caption goes out as it comes, before the step's own output.
  ScopedCaptionSink captions([&](const std::string& caption) {
    if (json_) {
      Json object;
      if (step.number) object["line"] = *step.number;
      object["caption"] = caption;
      out_ << Dump(object) << '\n';
    } else {
      out_ << caption << '\n';
    }
    out_.flush();
  });
  const OperationRun run = RunOperation(*operation, *values, client_);
  if (run.result) {
    step.text = ResultText(*run.result);
    // The captions went out one by one: the step's own object has nothing more to give.
    if (run.result->kind != ResultKind::kCaptions) step.result = ResultJson(*run.result);
  }
  return run.outcome;
}

StepOutcome Session::RunOwnStep(Step& step) {
  const std::vector<std::string> args(step.words.begin() + 1, step.words.end());
  const std::string& name = step.operation;
  const auto takes = [&](const char* what) {
    return StepOutcome{
        Outcome::kError,
        name + " takes " + what + ", not " +
            (args.empty() ? std::string("nothing")
                          : std::to_string(args.size()) + " words (" + Quoted(args[0]) + "...)")};
  };
  if (name == "tree") {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "--all"))
      return takes("--all or nothing");
    const bool all = args.size() == 1;
    if (!all && ClientProcessId() == 0) return NoClientOutcome();
    const std::vector<WindowNode> windows = ReadTopLevelWindows(all);
    step.text = TreeText(windows);
    step.result = TreeJson(windows);
    return {};
  }
  if (name == "snapshot") {
    if (args.size() > 1) return takes("a FILE or nothing");
    std::optional<std::string> path;
    if (!args.empty()) path = args[0];
    std::string json;
    const StepOutcome outcome = SnapshotStep(path, &json);
    step.text = json;
    if (!json.empty()) {
      step.result = Json::parse(json, nullptr, false);
      if (step.result.is_discarded()) step.result = json;
    }
    return outcome;
  }
  if (name == "record") {
    if (!args.empty()) return takes("nothing");
    const auto lines = client_.TakeRecordLines();
    if (!lines) {
      return {Outcome::kError,
              "this client keeps no record that idle can read (the real client keeps none)"};
    }
    step.result = Json::array();
    for (const std::string& line : *lines) {
      step.text += line + '\n';
      step.result.push_back(RecordLineJson(line));
    }
    return {};
  }
  // wait and limit: a number of seconds.
  if (args.size() != 1) return takes("SECONDS");
  std::string error;
  const auto seconds = ReadSeconds(name, args[0], &error);
  if (!seconds) return {Outcome::kError, error};
  if (name == "wait") {
    WaitSeconds(*seconds);
  } else {
    SetWaitLimit(*seconds);
  }
  return {};
}

void Session::Report(Step& step, const StepOutcome& outcome) {
  const bool done = outcome.outcome == Outcome::kDone;
  if (json_) {
    Json object;
    if (step.number) object["line"] = *step.number;
    if (!step.words.empty()) {
      object["operation"] = step.operation.empty() ? step.words[0] : step.operation;
      object["arguments"] = std::vector<std::string>(step.words.begin() + 1, step.words.end());
    }
    object["result"] = std::move(step.result);
    object["outcome"] = OutcomeName(outcome.outcome);
    if (!done) object["message"] = outcome.message;
    out_ << Dump(object) << '\n';
  } else {
    out_ << step.text;
  }
  out_.flush();
  if (done) return;
  err_ << "idle: ";
  if (step.number) err_ << "line " << *step.number << ": ";
  if (outcome.outcome != Outcome::kError) {
    err_ << step.operation << ": " << OutcomeName(outcome.outcome) << ": ";
  }
  err_ << outcome.message << '\n';
  err_.flush();
}

std::string_view SessionUsage() {
  return "usage: idle session [--scenario FILE | --own-client] [--json] [--wait-limit SECONDS]\n"
         "                    [STEPS]\n"
         "  Runs the steps of the file STEPS (standard input when it is absent or -), one a\n"
         "  line, against one client: its clock and state carry from step to step. A step is\n"
         "  an operation of `idle call --list` with its arguments, written as a POSIX shell\n"
         "  writes words (quotes and backslashes; nothing is expanded), or a JSON array of\n"
         "  strings, or one of the session's own:\n"
         "    tree [--all]      the client's windows as `idle tree` prints them\n"
         "    snapshot [FILE]   the client's state as `idle snapshot` writes it\n"
         "    record            what the client received since the last record\n"
         "    wait SECONDS      lets the clock run on (fractions too)\n"
         "    limit SECONDS     the bound on the waits for the client (0: without limit)\n"
         "  Blank lines and lines that begin with # are skipped. Each step's output is\n"
         "  flushed when it ends; a step that cannot be read is named by its line and\n"
         "  skipped. --json writes one JSON object a line for each step: line, operation,\n"
         "  arguments, result, outcome and, unless it is done, message; captions an operation\n"
         "  gives as it goes come before, as {\"line\": N, \"caption\": TEXT}.\n"
         "  --wait-limit SECONDS: the bound from the start (default 30; 0: without limit).\n"
         "  --scenario FILE: the substitute client of a scenario file (default: the Lobby;\n"
         "  on Windows, the client that runs; on Linux, while the panel program runs, the\n"
         "  client it shows, over one connection for the whole session, unless --own-client\n"
         "  asks for one of the command's own).\n";
}

}  // namespace idle
