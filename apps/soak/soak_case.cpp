#include "apps/soak/soak_case.h"

#include <array>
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

}  // namespace

SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings) {
  SoakCase result;
  result.seed = seed;
  Rng rng(seed);
  Scenario scenario = RandomScenario(rng);
  scenario.faults = RandomFaults(rng, settings.bound);
  const std::span<const Operation> operations = AllOperations();
  const Operation& operation = operations[rng.Below(operations.size())];

  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  EventPump pump;  // before the desktop, which registers with it
  ScopedPump scoped_pump(&pump);
  SetWaitLimit(settings.bound);
  ScopedSystem scoped_system(settings.system);
  SimWorld world(scenario);
  // The client has been running a while when the operation starts: faults due later still come.
  WaitUntil(clock.Now() + (rng.Chance(0.5) ? 0 : 1 + static_cast<double>(rng.Below(20))));
  DoEvents();

  Arguer arguer(rng, scenario, settings);
  std::vector<Argument> arguments;
  for (const Parameter& parameter : operation.parameters) {
    arguments.push_back(arguer.Make(operation, parameter.kind));
  }
  result.call = CallText(operation, arguments);

  WaitAudit audit;
  bool gave_up = false;
  const double start = clock.Now();
  StartTimer(start + kGiveUpSeconds, [&] {
    gave_up = true;
    EndProgram();
  });
  operation.run(Arguments(arguments));
  result.seconds = clock.Now() - start;

  if (gave_up) {
    result.findings.push_back("did not end within " + Seconds(kGiveUpSeconds) + " s");
  }
  const double send_timeout = world.desktop().send_timeout();
  for (const WaitEnd& end : audit.ends()) {
    // A send to a hung client inside the wait's last look may carry it past the bound by up to
    // the send timeout; beyond that the bound did not hold.
    if (!end.ready && end.limit > 0 && end.spent > end.limit + send_timeout + 1e-9) {
      result.findings.push_back("a wait ran out having waited " + Seconds(end.spent) +
                                " s, bound " + Seconds(end.limit));
    }
  }
  const std::vector<std::string> sent = audit.SentAfterRunningOut();
  if (!gave_up && !sent.empty()) {
    result.findings.push_back("after a wait ran out at " + Seconds(audit.ran_out()->ended) +
                              " s: " + sent.front() + (sent.size() > 1 ? " and more" : ""));
  }
  return result;
}

}  // namespace idle::soak
