#pragma once
// What the mail tests share: the pump and the virtual clock, a world started from a scenario,
// letting the client's timers run, counting presses of an icon, and a form that keeps every
// caption it was given.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/platform/types.h"
#include "idle/testing/from_outside.h"
#include "idle/testing/simulated_client.h"

namespace idle {

// A form that keeps the captions it is given, in order.
class CaptionLog : public MemoryForm {
 public:
  explicit CaptionLog(std::string caption) : MemoryForm(0x99, std::move(caption), 0, 0, 0, 0) {}
  void SetCaption(const std::string& caption) override {
    captions.push_back(caption);
    MemoryForm::SetCaption(caption);
  }
  std::vector<std::string> captions;
};

// The lines of the client's mail items (in the client's code page), as the program's text.
inline std::vector<std::string> LinesOf(const std::vector<MailItem>& items) {
  std::vector<std::string> lines;
  for (const MailItem& item : items) lines.push_back(AnsiToUtf8(item.line));
  return lines;
}

// Mail items of these lines, in the client's code page.
inline std::vector<MailItem> Items(const std::vector<std::string>& lines) {
  std::vector<MailItem> items;
  for (const std::string& line : lines) items.push_back({Utf8ToAnsi(line), "text of " + line});
  return items;
}

// How often the button was let go over `icon` (a press of it) in the trace.
inline int Presses(const TraceCapture& trace, Hwnd icon) {
  int presses = 0;
  const std::string up = TraceHandle(icon) + ", WM_LBUTTONUP";
  for (const TraceRecord& r : trace.Of("SendMessageA")) {
    if (r.arguments.rfind(up, 0) == 0) ++presses;
  }
  return presses;
}

class MailTest : public ::testing::Test {
 protected:
  // Starts a new world of this scenario in place of the one before.
  void Start(const Scenario& scenario) {
    world_.reset();
    world_ = std::make_unique<SimulatedClient>(scenario);
  }
  SimulatedClient& world() { return *world_; }
  // The client; only while it runs.
  SubstituteClient& client() { return world_->client(); }

  // Lets the program's clock run for `seconds`, with events running.
  void Settle(double seconds = 2) { from_outside::RunFor(seconds); }

  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  std::unique_ptr<SimulatedClient> world_;
};

}  // namespace idle
