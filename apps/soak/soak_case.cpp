#include "apps/soak/soak_case.h"

#include <algorithm>
#include <array>
#include <memory>
#include <climits>
#include <cstdio>

#include "aol/core/wait.h"
#include "aol/core/wait_audit.h"
#include "apps/idle/operations.h"
#include "apps/idle/quoted.h"
#include "apps/soak/random_scenario.h"
#include "platform/api.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/event_pump.h"
#include "platform/system.h"
#include "platform/trace.h"
#include "substitute/record_lines.h"
#include "text/decorations.h"
#include "substitute/scenario.h"

namespace idle::soak {
namespace {

// An operation that has not ended this long after it began, on the program's clock, never will:
// the case ends the program (every wait then gives up at once) and says so.
constexpr double kGiveUpSeconds = 24 * 3600;

const std::vector<std::string> kOddTexts = {
    "",       " ",        "x",          "Caf\xC3\xA9",  "aol://2719:61-2-Lobby", "$IM_ON", "$IM_OFF",
    "a\tb\tc", "line\rtwo", "\"quoted\"", std::string(300, 'w'), "Send Now",  "OK"};
const std::array<std::int32_t, 9> kNumbers = {-1, 0, 1, 2, 3, 5, 14, INT_MIN, INT_MAX};
const std::array<WPARAM, 7> kKeys = {VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN, VK_ESCAPE, 'A'};
const std::vector<std::string> kFiles = {"list.txt", "pair.txt", "settings.ini", "*.txt",
                                         "missing/x.txt", "text.txt", ""};

// Every window of the desktop, top-level ones and their children, found as the library finds
// them.
void AddWindows(Hwnd parent, std::vector<Hwnd>& out) {
  for (Hwnd child = FindWindowExA(parent, 0, nullptr, nullptr); child != 0;
       child = FindWindowExA(parent, child, nullptr, nullptr)) {
    out.push_back(child);
    AddWindows(child, out);
  }
}

class Arguer {
 public:
  Arguer(Rng& rng, const Scenario& scenario, const SoakSettings& settings)
      : rng_(rng), folder_(settings.folder) {
    for (const std::string& name : KnownNames(scenario)) names_.push_back(AnsiToUtf8(name));
    AddWindows(0, windows_);
    windows_.push_back(0);
    windows_.push_back(0x7FFFFFF0);  // one that never was
  }

  Argument Make(const Operation& operation, ParameterKind kind) {
    switch (kind) {
      case ParameterKind::kText:
        return Text();
      case ParameterKind::kNumber:
        // A pause is as long as it is asked to be: the soak asks for short ones.
        if (operation.name == "Pause") return static_cast<std::int32_t>(rng_.Below(4));
        return kNumbers[rng_.Below(kNumbers.size())];
      case ParameterKind::kTruth:
        return static_cast<Truth>(rng_.Chance(0.5) ? kTrue : kFalse);
      case ParameterKind::kWindow:
        return windows_[rng_.Below(windows_.size())];
      case ParameterKind::kItems: {
        std::vector<std::string> items;
        for (std::size_t n = rng_.Below(5); n > 0; --n) items.push_back(Text());
        return items;
      }
      case ParameterKind::kKeys: {
        std::vector<WPARAM> keys;
        for (std::size_t n = rng_.Below(5); n > 0; --n) keys.push_back(kKeys[rng_.Below(kKeys.size())]);
        return keys;
      }
      case ParameterKind::kPath:
        return folder_ + "/" + rng_.Pick(kFiles);
    }
    return std::string();
  }

 private:
  std::string Text() { return rng_.Chance(0.6) ? rng_.Pick(names_) : rng_.Pick(kOddTexts); }

  Rng& rng_;
  std::string folder_;
  std::vector<std::string> names_;
  std::vector<Hwnd> windows_;
};

// The call as a shell would write it.
std::string CallText(const Operation& operation, const std::vector<Argument>& arguments) {
  std::string text(operation.name);
  for (const Argument& argument : arguments) {
    text += ' ';
    if (const auto* word = std::get_if<std::string>(&argument)) {
      text += Quoted(*word);
    } else if (const auto* number = std::get_if<std::int32_t>(&argument)) {
      text += std::to_string(*number);
    } else if (const auto* truth = std::get_if<Truth>(&argument)) {
      text += *truth != kFalse ? "true" : "false";
    } else if (const auto* window = std::get_if<Hwnd>(&argument)) {
      text += TraceHandle(*window);
    } else if (const auto* items = std::get_if<std::vector<std::string>>(&argument)) {
      text += "[";
      for (const std::string& item : *items) text += Quoted(item) + ",";
      text += "]";
    } else if (const auto* keys = std::get_if<std::vector<WPARAM>>(&argument)) {
      text += "[";
      for (const WPARAM key : *keys) text += std::to_string(key) + ",";
      text += "]";
    }
  }
  return text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string FaultsText(const ClientFaults& faults) {
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (faults.window_delay > 0) add("windows " + Seconds(faults.window_delay) + " s late");
  if (faults.drop_posted > 0) add("loses " + Seconds(faults.drop_posted) + " of posts");
  if (faults.refuse_mail_removal) add("removes no mail");
  for (const std::string& caption : faults.never_opens) add("never opens " + Quoted(caption));
  if (faults.quit_after >= 0) add("quits at " + Seconds(faults.quit_after) + " s");
  for (const ClientFaults::Hang& hang : faults.hangs) {
    add("hangs at " + Seconds(hang.at) + " s for " + Seconds(hang.seconds) + " s");
  }
  return text.empty() ? "no faults" : text;
}

// Faults that only make the client slow, never lose anything: with them the operation must
// bring about what it brings about against a client without faults.
bool OnlySlow(const ClientFaults& faults, double bound, double send_timeout) {
  if (faults.drop_posted > 0 || faults.refuse_mail_removal || !faults.never_opens.empty() ||
      faults.quit_after >= 0 || faults.window_delay > bound / 20) {
    return false;
  }
  for (const ClientFaults::Hang& hang : faults.hangs) {
    if (hang.seconds >= send_timeout / 2) return false;
  }
  return true;
}

// One run of the case's operation in a world of its own, on a clock of its own.
class Run {
 public:
  Run(const Scenario& scenario, const SoakSettings& settings) : world_(MakeWorld(scenario, settings)) {
    if (world_.client_running()) {
      world_.client().AddObserver([this](const ClientEvent& event) {
        std::string line = RecordLine(event);
        received_.push_back(line.substr(line.find('\t') + 1));  // the time aside
      });
    }
  }

  SimWorld& world() { return world_; }
  VirtualClock& clock() { return clock_; }
  // What the client recorded, times aside, in order.
  const std::vector<std::string>& received() const { return received_; }

  // Lets `seconds` pass with every event running: the client before the operation, or after it
  // until it has done what it was asked.
  void Let(double seconds) {
    const double end = clock_.Now() + seconds;
    do {
      WaitUntil(end);  // wakes at the first event
      DoEvents();
    } while (clock_.Now() < end);
  }

 private:
  SimWorld& MakeWorld(const Scenario& scenario, const SoakSettings& settings) {
    SetWaitLimit(settings.bound);
    world_storage_ = std::make_unique<SimWorld>(scenario);
    return *world_storage_;
  }

  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  EventPump pump_;  // before the desktop, which registers with it
  ScopedPump scoped_pump_{&pump_};
  std::unique_ptr<SimWorld> world_storage_;
  SimWorld& world_;
  std::vector<std::string> received_;
};

// Long enough after an operation for a slow client to have done all it was asked.
constexpr double kSettleSeconds = 300;

// The call in `run`, already warmed up, and the checks of it; then, against a client that was
// only slow, the same call against one without faults, which must bring about the same.
void CheckCall(Run& run, const Scenario& scenario, double warm_up, const Operation& operation,
               const std::vector<Argument>& arguments, const SoakSettings& settings,
               SoakCase& result) {
  result.operation = operation.name;
  result.call = CallText(operation, arguments);
  result.faults = FaultsText(scenario.faults);
  std::vector<std::string> received;
  bool compare = false;
  {
    WaitAudit audit;
    bool gave_up = false;
    const double start = run.clock().Now();
    const TimerId give_up = StartTimer(start + kGiveUpSeconds, [&] {
      gave_up = true;
      EndProgram();
    });
    operation.run(Arguments(arguments));
    StopTimer(give_up);
    result.seconds = run.clock().Now() - start;

    if (gave_up) {
      result.findings.push_back("did not end within " + Seconds(kGiveUpSeconds) + " s");
    }
    for (const WaitEnd& end : audit.ends()) {
      if (end.ready || end.limit <= 0) continue;
      // The last test of the client began within the bound (it may have taken its time, a
      // hung client's send timeout for each message it sent), and none began after it.
      if (end.spent - end.last_test > end.limit + 1e-9) {
        result.findings.push_back("a wait ran out having waited " + Seconds(end.spent) +
                                  " s, bound " + Seconds(end.limit) + ", its last test " +
                                  Seconds(end.last_test) + " s");
      }
      result.overrun = std::max(result.overrun, end.spent - end.limit);
    }
    result.ran_out = audit.ran_out().has_value();
    for (const TraceRecord& record : audit.trace().records()) {
      if (record.function == "SendMessageA" || record.function == "PostMessageA") ++result.sent;
    }
    const std::vector<std::string> sent = audit.SentAfterRunningOut();
    if (!gave_up && !sent.empty()) {
      result.findings.push_back("after a wait ran out at " + Seconds(audit.ran_out()->ended) +
                                " s: " + sent.front() + (sent.size() > 1 ? " and more" : ""));
    }
    compare = !gave_up && !result.ran_out &&
              OnlySlow(scenario.faults, settings.bound, run.world().desktop().send_timeout());
    if (compare) {
      run.Let(kSettleSeconds);
      received = run.received();
    }
  }
  if (!compare) return;
  Scenario quick = scenario;
  quick.faults = {};
  std::vector<std::string> expected;
  {
    Run quick_run(quick, settings);
    quick_run.Let(warm_up);
    operation.run(Arguments(arguments));
    quick_run.Let(kSettleSeconds);
    expected = quick_run.received();
  }
  std::sort(expected.begin(), expected.end());
  std::sort(received.begin(), received.end());
  if (received != expected) {
    std::string finding = "a slow client recorded " + std::to_string(received.size()) +
                          " events, a quick one " + std::to_string(expected.size()) + ":";
    for (const std::string& line : received) finding += "\n  slow:  " + line;
    for (const std::string& line : expected) finding += "\n  quick: " + line;
    result.findings.push_back(finding);
  }
}

}  // namespace

SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings) {
  SoakCase result;
  result.seed = seed;
  Rng rng(seed);
  Scenario scenario = RandomScenario(rng);
  scenario.faults = RandomFaults(rng, settings.bound);
  const std::span<const Operation> operations = AllOperations();
  // The decorations are a third of the table and never touch the client: most cases draw again.
  const Operation* drawn = &operations[rng.Below(operations.size())];
  if (FindDecoration(drawn->name) != nullptr && rng.Chance(0.8)) {
    drawn = &operations[rng.Below(operations.size())];
  }
  const Operation& operation = *drawn;
  // The client has been running a while when the operation starts: faults due later still come.
  const double warm_up = rng.Chance(0.5) ? 0 : 1 + static_cast<double>(rng.Below(20));
  ScopedSystem scoped_system(settings.system);

  Run run(scenario, settings);
  run.Let(warm_up);
  Arguer arguer(rng, scenario, settings);
  std::vector<Argument> arguments;
  for (const Parameter& parameter : operation.parameters) {
    arguments.push_back(arguer.Make(operation, parameter.kind));
  }
  CheckCall(run, scenario, warm_up, operation, arguments, settings, result);
  return result;
}

SoakCase CheckOneCall(const Scenario& scenario, double warm_up, const Operation& operation,
                      const std::vector<Argument>& arguments, const SoakSettings& settings) {
  SoakCase result;
  ScopedSystem scoped_system(settings.system);
  Run run(scenario, settings);
  run.Let(warm_up);
  CheckCall(run, scenario, warm_up, operation, arguments, settings, result);
  return result;
}

}  // namespace idle::soak
