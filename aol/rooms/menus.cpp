#include "idle/aol/rooms/menus.h"

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/platform/screen.h"
#include "idle/text/text_utils.h"

namespace idle {
namespace {

constexpr int kSearchBuffer = 100;

Hwnd FindToolbar() {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd bar = FindChild(frame, 0, "AOL Toolbar", nullptr);
  return FindChild(bar, 0, "_AOL_Toolbar", nullptr);
}

}  // namespace

void RunMenuByIndex(int menu, int item) {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const HMENU sub = GetSubMenu(GetMenu(frame), menu);
  const UINT id = GetMenuItemID(sub, item);
  SendMessageA(frame, WM_COMMAND, id, 0);
}

void RunMenuByText(const std::string& text) {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const HMENU bar = GetMenu(frame);
  // GetMenuItemCount gives -1 where there is no menu, so without a menu bar, or for a bar entry
  // that opens none, the loop body does not run.
  const int menus = GetMenuItemCount(bar);
  for (int p = 0; p < menus; ++p) {
    const HMENU sub = GetSubMenu(bar, p);
    const int items = GetMenuItemCount(sub);
    for (int i = 0; i < items; ++i) {
      const UINT id = GetMenuItemID(sub, i);
      // Made anew for each item, so the end of a longer text cannot remain behind a shorter one
      // and match by accident.
      std::string buffer(kSearchBuffer, ' ');
      GetMenuStringA(sub, id, buffer.data(), kSearchBuffer, MF_BYCOMMAND);
      if (ContainsText(buffer, text)) {
        SendMessageA(frame, WM_COMMAND, id, 0);
        return;
      }
    }
  }
}

void PickToolbarMenu(int icon, const std::vector<WPARAM>& keys) {
  ClientOperation operation;
  const Hwnd button = NthChild(FindToolbar(), "_AOL_Icon", icon);
  POINT saved;
  GetCursorPos(&saved);
  // The screen's size in twips, taken as pixels: far beyond its bottom-right corner.
  SetCursorPos(static_cast<int>(ScreenWidthTwips()), static_cast<int>(ScreenHeightTwips()));
  PostMessageA(button, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(button, WM_LBUTTONUP, 0, 0);

  Hwnd popup = 0;
  const bool shown = WaitWithoutEvents({"#32768", "", "to show (the toolbar icon's menu)"}, [&] {
    popup = FindWindowA("#32768", nullptr);
    return IsWindowVisible(popup) == 1;
  });
  if (shown) {
    for (WPARAM key : keys) {
      PostMessageA(popup, WM_KEYDOWN, key, 0);
      PostMessageA(popup, WM_KEYUP, key, 0);
    }
  }
  SetCursorPos(saved.x, saved.y);
}

void PickToolbarMenuDown5() {
  PickToolbarMenu(3, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
}

void PickToolbarMenuDown4() { PickToolbarMenu(3, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); }

void PickToolbarMenuDown2() { PickToolbarMenu(3, {VK_DOWN, VK_DOWN, VK_RETURN}); }

void PickToolbarMenuUpRight() { PickToolbarMenu(3, {VK_UP, VK_RIGHT, VK_RETURN}); }

}  // namespace idle
