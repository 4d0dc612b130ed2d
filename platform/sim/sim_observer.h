#pragma once
// The observer face of the simulated desktop: the windows as a viewer sees them, and the count
// of changes with listeners that hear of each one. Every change of a window (created,
// destroyed, text, visibility, z-order, place, items, check, menus, a popup menu's highlight)
// counts once and calls the listeners afterwards; a listener may read the desktop but should
// change nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/host.h"

namespace idle {

class SimMenus;
class SimWindowTable;

// A menu item as an observer sees it: its text ("&" before the mnemonic, "&&" for an "&", a
// Tab before any shortcut text), the command its WM_COMMAND carries, and the items of the
// submenu it opens. A separator has no text; an item that opens a submenu has no command.
struct SimMenuItemView {
  std::string text;
  UINT id = 0;
  bool separator = false;
  bool opens_submenu = false;
  std::vector<SimMenuItemView> submenu;

  friend bool operator==(const SimMenuItemView&, const SimMenuItemView&) = default;
};

// A window as an observer sees it. Texts are UTF-8.
struct SimWindowView {
  Hwnd hwnd = 0;
  std::string class_name;
  std::string text;
  std::string tooltip;   // what the window does, in a word or two ("" for none)
  bool visible = false;  // its own flag; IsWindowVisible also asks its ancestors
  bool topmost = false;
  DWORD process_id = 0;
  WindowRect place;
  std::vector<std::string> items;  // a list box's items, or a popup menu's texts
  // A button's check state, as the system's button keeps it; a check box whose owner keeps
  // its state answers BM_GETCHECK itself, and shows unchecked here.
  LRESULT check = BST_UNCHECKED;
  // A top-level window's menu bar, or the menu that a popup menu's "#32768" window shows.
  std::vector<SimMenuItemView> menu;
  int highlighted = -1;                 // a popup menu's highlighted item, -1 for none
  std::vector<SimWindowView> children;  // in z-order, topmost first
};

class SimObserver {
 public:
  using ChangeListener = std::function<void()>;

  // Reads the windows and the menu bars (whose menus need not exist yet).
  SimObserver(const SimWindowTable& windows, const SimMenus& menus)
      : windows_(windows), menus_(menus) {}

  // The top-level windows in z-order with their trees.
  std::vector<SimWindowView> Windows() const;
  std::optional<SimWindowView> View(Hwnd hwnd) const;

  std::uint64_t ChangeCount() const { return change_count_; }
  int AddChangeListener(ChangeListener listener);
  void RemoveChangeListener(int id);
  // Counts one change and tells the listeners.
  void Changed();

 private:
  SimWindowView ViewOf(Hwnd hwnd) const;

  const SimWindowTable& windows_;
  const SimMenus& menus_;
  std::uint64_t change_count_ = 0;
  std::map<int, ChangeListener> listeners_;
  int next_listener_ = 1;
};

}  // namespace idle
