#include "idle/apps/soak/soak_case.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "idle/aol/core/wait.h"
#include "idle/apps/operations/operations.h"
#include "idle/apps/operations/quoted.h"
#include "idle/apps/soak/random_scenario.h"
#include "idle/platform/api.h"
#include "idle/platform/call_watch.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/system.h"
#include "idle/platform/trace.h"
#include "idle/platform/traced_desktop.h"
#include "idle/substitute/record_lines.h"
#include "idle/substitute/scenario.h"
#include "idle/text/decorations.h"

namespace idle::soak {
namespace {

// An operation that has not ended this long after it began, on the program's clock, never will:
// the case ends the program (every wait then gives up at once) and says so.
constexpr double kGiveUpSeconds = 24 * 3600;

const std::vector<std::string> kOddTexts = {
    "",        " ",       "x",         "Caf\xC3\xA9", "aol://2719:61-2-Lobby", "$IM_ON",
    "$IM_OFF", "a\tb\tc", "line\rtwo", "\"quoted\"",  std::string(300, 'w'),   "Send Now",
    "OK"};
const std::array<std::int32_t, 9> kNumbers = {-1, 0, 1, 2, 3, 5, 14, INT_MIN, INT_MAX};
const std::array<WPARAM, 7> kKeys = {VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN, VK_ESCAPE, 'A'};
const std::vector<std::string> kFiles = {
    "list.txt", "pair.txt", "settings.ini", "*.txt", "missing/x.txt", "text.txt", ""};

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
        for (std::size_t n = rng_.Below(5); n > 0; --n)
          keys.push_back(kKeys[rng_.Below(kKeys.size())]);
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

// A world of its own for a run of the case's calls, on a clock and pump of its own.
class Run {
 public:
  Run(const Scenario& scenario, const SoakSettings& settings) : scoped_system_(settings.system) {
    SetWaitLimit(settings.bound);
    world_ = std::make_unique<SimWorld>(scenario);
    if (world_->client_running()) {
      world_->client().AddObserver([this](const ClientEvent& event) {
        std::string line = RecordLine(event);
        received_.push_back(line.substr(line.find(' ') + 1));  // the time aside
      });
    }
  }

  SimWorld& world() { return *world_; }
  VirtualClock& clock() { return clock_; }
  // What the client recorded, times aside, in order.
  const std::vector<std::string>& received() const { return received_; }

  // Lets `seconds` pass with every event running: the client before the calls, or after them
  // until it has done what it was asked.
  void Let(double seconds) {
    const double end = clock_.Now() + seconds;
    do {
      WaitUntil(end);  // wakes at the first event
      DoEvents();
    } while (clock_.Now() < end);
  }

 private:
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  EventPump pump_;  // before the desktop, which registers with it
  ScopedPump scoped_pump_{&pump_};
  ScopedSystem scoped_system_;
  std::unique_ptr<SimWorld> world_;
  std::vector<std::string> received_;
};

// Every wait's end and every message sent or posted while a call runs, heard as they happen
// (the call observers need no trace), so that a check can tell whether the call sent anything
// once one of its waits had run out.
class CallAudit final : public CallObserver {
 public:
  CallAudit()
      : waits_([this](const WaitEnd& end) {
          ends_.push_back(end);
          if (!end.ready && !ran_out_) ran_out_ = end;
        }),
        observing_(this) {}

  void OnDesktopCall(const DesktopCall& call) override {
    if (call.function != PlatformCall::kSendMessageA &&
        call.function != PlatformCall::kPostMessageA) {
      return;
    }
    ++sent_;
    if (ran_out_) {
      sent_after_running_out_.push_back(std::string(CallName(call.function)) + "(" +
                                        TraceMessageArguments(call) + ")");
    }
  }

  // Each wait's end, in order.
  const std::vector<WaitEnd>& ends() const { return ends_; }
  // The first wait that ran out, if one did.
  const std::optional<WaitEnd>& ran_out() const { return ran_out_; }
  // The messages sent or posted.
  std::size_t sent() const { return sent_; }
  // Those sent or posted since the first wait ran out, as "function(arguments)".
  const std::vector<std::string>& sent_after_running_out() const { return sent_after_running_out_; }

 private:
  std::vector<WaitEnd> ends_;
  std::optional<WaitEnd> ran_out_;
  std::size_t sent_ = 0;
  std::vector<std::string> sent_after_running_out_;
  ScopedWaitWatcher waits_;
  ScopedCallObserver observing_;
};

// Long enough after the calls for a slow client to have done all it was asked.
constexpr double kSettleSeconds = 300;

// Runs the call in `run` and checks it: it ends, every wait of it that ran out began its last
// test within the bound, and nothing was sent to the client after one ran out. Gives whether a
// wait of it ran out.
bool CheckCall(Run& run, const Call& call, SoakCase& result) {
  const std::string text = CallText(*call.operation, call.arguments);
  result.operations.emplace_back(call.operation->name);
  result.call += (result.call.empty() ? "" : "; ") + text;
  CallAudit audit;
  bool gave_up = false;
  const double start = run.clock().Now();
  const TimerId give_up = StartTimer(start + kGiveUpSeconds, [&] {
    gave_up = true;
    EndProgram();
  });
  call.operation->run(Arguments(call.arguments));
  StopTimer(give_up);
  result.seconds += run.clock().Now() - start;

  const auto find = [&](const std::string& finding) {
    result.findings.push_back(text + ": " + finding);
  };
  if (gave_up) find("did not end within " + Seconds(kGiveUpSeconds) + " s");
  for (const WaitEnd& end : audit.ends()) {
    if (end.ready || end.limit <= 0) continue;
    // The last test of the client began within the bound (it may have taken its time, a hung
    // client's send timeout for each message it sent), and none began after it.
    if (end.spent - end.last_test > end.limit + 1e-9) {
      find("a wait ran out having waited " + Seconds(end.spent) + " s, bound " +
           Seconds(end.limit) + ", its last test " + Seconds(end.last_test) + " s");
    }
    result.overrun = std::max(result.overrun, end.spent - end.limit);
  }
  result.sent += audit.sent();
  const std::vector<std::string>& sent = audit.sent_after_running_out();
  if (!gave_up && !sent.empty()) {
    find("after a wait ran out at " + Seconds(audit.ran_out()->ended) + " s: " + sent.front() +
         (sent.size() > 1 ? " and more" : ""));
  }
  result.ran_out = result.ran_out || audit.ran_out().has_value();
  return audit.ran_out().has_value() || gave_up;
}

bool NamesAWindow(const Call& call) {
  return std::any_of(call.arguments.begin(), call.arguments.end(), [](const Argument& argument) {
    return std::holds_alternative<Hwnd>(argument);
  });
}

// Against a client that was only slow, where no call gave up and none named a window by its
// handle (a slow client's windows may come in another order), the same calls against one
// without faults must bring about the same records, times aside.
void CompareWithAQuickClient(const Scenario& scenario, double warm_up,
                             const std::vector<Call>& calls, std::vector<std::string> received,
                             const SoakSettings& settings, SoakCase& result) {
  Scenario quick = scenario;
  quick.faults = {};
  std::vector<std::string> expected;
  {
    Run run(quick, settings);
    run.Let(warm_up);
    for (const Call& call : calls) call.operation->run(Arguments(call.arguments));
    run.Let(kSettleSeconds);
    expected = run.received();
  }
  std::sort(expected.begin(), expected.end());
  std::sort(received.begin(), received.end());
  if (received == expected) return;
  std::string finding = "a slow client recorded " + std::to_string(received.size()) +
                        " events, a quick one " + std::to_string(expected.size()) + ":";
  for (const std::string& line : received) finding += "\n  slow:  " + line;
  for (const std::string& line : expected) finding += "\n  quick: " + line;
  result.findings.push_back(finding);
}

// The calls in a world of `scenario`, each checked, and the comparison where it applies; the
// arguments of call i come from `arguments(i, run)` just before it runs.
SoakCase CheckCalls(const Scenario& scenario, double warm_up, std::vector<Call> calls,
                    const std::function<void(Call&)>& draw_arguments,
                    const SoakSettings& settings) {
  SoakCase result;
  result.faults = FaultsText(scenario.faults);
  bool gave_up = false;
  std::vector<std::string> received;
  {
    Run run(scenario, settings);
    run.Let(warm_up);
    for (Call& call : calls) {
      if (draw_arguments) draw_arguments(call);
      gave_up = CheckCall(run, call, result) || gave_up;
    }
    run.Let(kSettleSeconds);
    received = run.received();
    gave_up =
        gave_up || !OnlySlow(scenario.faults, settings.bound, run.world().desktop().send_timeout());
  }
  if (!gave_up && std::none_of(calls.begin(), calls.end(), NamesAWindow)) {
    CompareWithAQuickClient(scenario, warm_up, calls, std::move(received), settings, result);
  }
  return result;
}

}  // namespace

SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings) {
  Rng rng(seed);
  Scenario scenario = RandomScenario(rng);
  scenario.faults = RandomFaults(rng, settings.bound);
  const std::span<const Operation> operations = AllOperations();
  std::vector<Call> calls(1 + rng.Below(3));
  for (Call& call : calls) {
    // The decorations are a third of the table and never touch the client: most draw again.
    call.operation = &operations[rng.Below(operations.size())];
    if (FindDecoration(call.operation->name) != nullptr && rng.Chance(0.8)) {
      call.operation = &operations[rng.Below(operations.size())];
    }
  }
  // The client has been running a while when the calls start: faults due later still come.
  const double warm_up = rng.Chance(0.5) ? 0 : 1 + static_cast<double>(rng.Below(20));
  // Each call's arguments are drawn as it comes, among the windows that stand then.
  SoakCase result = CheckCalls(
      scenario, warm_up, calls,
      [&](Call& call) {
        Arguer arguer(rng, scenario, settings);
        for (const Parameter& parameter : call.operation->parameters) {
          call.arguments.push_back(arguer.Make(*call.operation, parameter.kind));
        }
      },
      settings);
  result.seed = seed;
  return result;
}

SoakCase CheckOneCall(const Scenario& scenario, double warm_up, const Operation& operation,
                      const std::vector<Argument>& arguments, const SoakSettings& settings) {
  return CheckCalls(scenario, warm_up, {Call{&operation, arguments}}, {}, settings);
}

SoakCase CheckGivenCalls(const Scenario& scenario, double warm_up, const std::vector<Call>& calls,
                         const SoakSettings& settings) {
  return CheckCalls(scenario, warm_up, calls, {}, settings);
}

}  // namespace idle::soak
