#pragma once
// The client's menus: the frame's menu bar and the popup menus of toolbar icons 3 (mail), 6
// (settings) and 10 (people), which open just below their icon. Their items run the client's
// commands: every WM_COMMAND that reaches the frame from a menu is recorded with the command it
// names (none for an id that names none, such as the -1 of a position without an item), and
// the families add what their commands open. The same command may stand in the bar and in a
// popup menu.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"

namespace idle {

// A menu or an item as the client shows it: its text with "&" before the mnemonic and a Tab
// before any shortcut text, and the items of its submenu. No text and no items: a separator.
// An item runs `command`; 0 gives it a command of its own, which is recorded and does nothing
// more.
struct MenuSetup {
  std::string text;
  std::vector<MenuSetup> items = {};
  int command = 0;
  bool operator==(const MenuSetup&) const = default;
};

class ClientMenus {
 public:
  // The commands that the other families carry out.
  static constexpr int kGetProfile = 131;
  static constexpr int kPreferences = 133;
  static constexpr int kParentalControls = 134;
  // The toolbar icons that open a popup menu.
  static constexpr int kMailIcon = 3;
  static constexpr int kSettingsIcon = 6;
  static constexpr int kPeopleIcon = 10;

  // Puts the client's own menu bar on the frame and the popup menus on the toolbar.
  ClientMenus(ClientCore& core, ClientFrame& frame);
  ~ClientMenus();
  ClientMenus(const ClientMenus&) = delete;
  ClientMenus& operator=(const ClientMenus&) = delete;

  // Another menu bar in place of the one the frame has: each menu with its items.
  void SetMenuBar(const std::vector<MenuSetup>& menus);
  // `action` runs when `command` is chosen, after it is recorded.
  void OnCommand(int command, std::function<void()> action);

 private:
  HMENU Build(bool bar, const std::vector<MenuSetup>& items);
  void ShowPopup(int icon);
  void Run(WPARAM wparam);

  ClientCore& core_;
  ClientFrame& frame_;
  HMENU bar_ = 0;
  std::map<int, HMENU> popups_;  // by toolbar icon
  std::map<int, std::string> names_;
  std::map<int, std::function<void()>> actions_;
  int next_command_ = 1000;
};

}  // namespace idle
