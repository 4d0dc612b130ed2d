#pragma once
// The conformance table's windows on the simulated desktop, made through its host face: the
// desktop's first process runs the table, a process of NewProcess is the second one.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "idle/apps/conformance/window_maker.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/sim/sim_desktop.h"

namespace idle::conformance {

class SimMaker : public WindowMaker {
 public:
  // Makes windows with `host`, a process of `desktop`.
  SimMaker(SimDesktop& desktop, Host& host) : desktop_(desktop), host_(host) {}
  explicit SimMaker(SimDesktop& desktop) : SimMaker(desktop, desktop) {}

  Hwnd Make(const WindowRequest& request) override;
  void Destroy(Hwnd hwnd) override { host_.DestroyWindow(hwnd); }
  bool SetMenuBar(Hwnd hwnd, const std::vector<MenuRequest>& menus) override;
  std::vector<Notification> TakeHeard(Hwnd hwnd) override;
  void Pump() override;
  DWORD ProcessId() override { return host_.ProcessId(); }
  std::uint64_t Allocate(std::string_view bytes) override;
  const OtherScene& Other() override;

 private:
  SimDesktop& desktop_;
  Host& host_;
  std::map<Hwnd, std::vector<Notification>> heard_;
  std::unique_ptr<SimMaker> other_maker_;
  std::optional<OtherScene> other_;
};

// A fresh simulated desktop, installed for its lifetime with a pump and a virtual clock of its
// own, and the maker of the table's windows on it.
struct SimTableDesktop {
  EventPump pump;
  ScopedPump pump_installed{&pump};
  VirtualClock clock;
  ScopedClock clock_installed{&clock};
  SimDesktop desktop;
  ScopedDesktop desktop_installed{&desktop};
  SimMaker maker{desktop};
};

}  // namespace idle::conformance
