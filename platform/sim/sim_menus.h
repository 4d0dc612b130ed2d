#pragma once
// The menus of the simulated desktop's windows, as the menu calls see them. No window has a
// menu yet: every call finds none and fails as Windows does for a window without a menu.

#include "platform/api.h"

namespace idle {

class SimMenus {
 public:
  HMENU GetMenu(Hwnd hwnd) const;
  HMENU GetSubMenu(HMENU menu, int position) const;
  int GetMenuItemCount(HMENU menu) const;
  UINT GetMenuItemID(HMENU menu, int position) const;
  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) const;
};

}  // namespace idle
