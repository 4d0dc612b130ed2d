#include "platform/sim/sim_menus.h"

namespace idle {

HMENU SimMenus::GetMenu(Hwnd hwnd) const { return 0; }
HMENU SimMenus::GetSubMenu(HMENU menu, int position) const { return 0; }
int SimMenus::GetMenuItemCount(HMENU menu) const { return -1; }
UINT SimMenus::GetMenuItemID(HMENU menu, int position) const { return 0xFFFFFFFFu; }

int SimMenus::GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) const {
  if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
  return 0;
}

}  // namespace idle
