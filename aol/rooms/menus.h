#pragma once
// The client's menu commands from outside: a command of the frame's menu bar chosen by the
// positions of its menu and item or by the text of its item, and an item of a toolbar icon's
// popup menu chosen by key presses posted to the menu.

#include <string>
#include <vector>

#include "idle/platform/api.h"

namespace idle {

// Sends WM_COMMAND with the id of item `item` (from 0) of menu `menu` (from 0) of the frame's
// menu bar, and returns when the frame has handled it. Neither position is tested: for one
// that names no item, or an item that opens a submenu, the id is -1 and WM_COMMAND carries
// 0xFFFFFFFF (the -1 of a 32-bit id) as its wParam.
void RunMenuByIndex(int menu, int item);

// Runs the first item, menu by menu of the bar (left to right) and item by item (top to
// bottom), in whose text `text` occurs without regard to letter case, as the search goes:
// each item's text is copied into a buffer of 100 spaces (with its "&" marks and its Tab and
// shortcut text, then a NUL), and the whole buffer is searched. The empty text and a text of
// spaces therefore run the first item of the first menu; a text found in no item sends
// nothing. Items of deeper submenus are not searched. The buffer holds 100 bytes of the text
// as the program keeps it (UTF-8): a longer item's text is searched as far as it fits.
void RunMenuByText(const std::string& text);

// Clicks toolbar icon `icon` (from 1) with posted messages, waits until the client shows its
// popup menu (the first "#32768" window, visible), and posts each key of `keys` to it as a
// press (WM_KEYDOWN, then WM_KEYUP). Meanwhile the mouse cursor stands in the screen's
// bottom-right corner, where nothing lies under it; it goes back where it stood on every way
// out. The wait lets none of the program's own events run: only the client, another process,
// handles what was posted to it. It ends at the process-wide bound, one budget with the
// caller's operation (aol/core/wait.h); a menu that never shows gets no keys. Nothing waits for
// the client to handle the keys.
void PickToolbarMenu(int icon, const std::vector<WPARAM>& keys);

// The four fixed uses, all on the toolbar's third icon.
void PickToolbarMenuDown5();    // Down five times, then Return
void PickToolbarMenuDown4();    // Down four times, then Return
void PickToolbarMenuDown2();    // Down twice, then Return
void PickToolbarMenuUpRight();  // Up, Right, Return

}  // namespace idle
