#pragma once
// The menus of the simulated desktop: menu bars of top-level windows and popup menus, made by
// the windows' owners (the host face's menu calls) and read by others (the menu calls of
// Desktop), with Windows' results: -1 from GetMenuItemID for an item that opens a submenu or a
// position past the end, -1 from GetMenuItemCount for no menu, 0 from GetSubMenu for an item
// that opens none, and GetMenuStringA copying at most the buffer less one and a NUL.
//
// A popup menu shown with TrackPopupMenu is the system's: a visible topmost "#32768" window of
// the owner's process near the point given, whose key handling is the desktop's, as a Windows
// popup menu's. Nothing is highlighted when it opens; Down highlights the next item and Up the
// one before (from nothing, the first and the last), both wrap and skip separators; Right, or
// Return, on an item that opens a submenu opens it beside the item as a further "#32768"
// window and highlights its first item; Return on another item closes the whole menu and posts
// WM_COMMAND with its id to the owner; Left and Escape close the innermost submenu, Escape the
// menu itself when none is open. The menu ends when its owner is destroyed. Keys sent or posted to
// any window of the menu act on the innermost one, as they reach the menu's loop on Windows. One
// popup menu is open at a time: a new one ends the one before. A menu's windows go when it closes.
//
// Menu handles come from a range of their own and are never a window's handle.
//
// An observer sees a top-level window's menu bar, and a popup menu's window shows its menu's
// items and the highlighted one (sim_observer.h).

#include <string>
#include <unordered_map>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/sim/sim_observer.h"

namespace idle {

class SimMessageQueue;
class SimScreen;
class SimWindowTable;

class SimMenus {
 public:
  SimMenus(SimWindowTable& windows, SimMessageQueue& queue, const SimScreen& screen);
  SimMenus(const SimMenus&) = delete;
  SimMenus& operator=(const SimMenus&) = delete;

  // The menu calls of Desktop, ANSI.
  HMENU GetMenu(Hwnd hwnd);
  HMENU GetSubMenu(HMENU menu, int position);
  int GetMenuItemCount(HMENU menu);
  UINT GetMenuItemID(HMENU menu, int position);
  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags);

  // The owner's calls of the host face.
  HMENU CreateMenu();
  HMENU CreatePopupMenu();
  BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text);
  BOOL SetMenu(Hwnd hwnd, HMENU menu);
  BOOL DestroyMenu(HMENU menu);
  BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner);

  // The menu bar of the window as an observer sees it, with its submenus; none for a window
  // without one.
  std::vector<SimMenuItemView> MenuBarView(Hwnd hwnd) const;

  // Hears of every change of the desktop's windows: a popup menu whose owner is gone ends.
  void WindowsChanged();

 private:
  class MenuWindow;
  struct Item {
    UINT flags = MF_STRING;
    UINT id = 0;
    HMENU submenu = 0;
    std::string text;
  };
  struct Menu {
    bool popup = false;
    std::vector<Item> items;
    HMENU parent = 0;  // the menu it was appended to as a submenu
    Hwnd window = 0;   // the window whose menu bar it is
  };
  // One menu of an open popup and its window.
  struct Level {
    HMENU menu = 0;
    Hwnd window = 0;
    int highlighted = -1;
  };

  // The live menu of that handle, or null. A menu bar whose window is gone is destroyed here,
  // with its submenus, as Windows destroys it with the window.
  Menu* Live(HMENU menu);
  void Destroy(HMENU menu);
  // The first item named by command `id` in `menu` and its submenus, depth first, or null.
  const Item* FindByCommand(HMENU menu, UINT id);

  // The items of the menu and its submenus as an observer sees them.
  std::vector<SimMenuItemView> ItemsView(HMENU menu) const;
  // Whether the window shows a menu of the open popup, and that level of it (null for none).
  bool Shows(Hwnd hwnd) const;
  const Level* LevelOf(Hwnd hwnd) const;
  // The popup's keys, acting on its innermost menu.
  void Key(WPARAM key);
  void Move(int step);
  void OpenSubmenu();
  // A new window for a popup level, of the owner's process, shown topmost at (x, y) on the
  // screen.
  Hwnd ShowLevel(HMENU menu, int x, int y);
  void CloseInnermost();
  void EndPopup();
  void WindowGone(Hwnd hwnd);

  SimWindowTable& windows_;
  SimMessageQueue& queue_;
  const SimScreen& screen_;
  std::unordered_map<HMENU, Menu> menus_;
  HMENU next_menu_;
  std::vector<Level> open_;  // the popup shown first, then each submenu opened from it
  Hwnd owner_ = 0;
  bool ending_ = false;  // EndPopup is closing the menu's windows
};

}  // namespace idle
