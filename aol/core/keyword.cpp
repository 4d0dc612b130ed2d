#include "idle/aol/core/keyword.h"

#include "idle/aol/core/client_tree.h"
#include "idle/platform/api.h"

namespace idle {

void RunKeyword(const std::string& keyword) {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd bar = FindChild(frame, 0, "AOL Toolbar", nullptr);
  const Hwnd tools = FindChild(bar, 0, "_AOL_Toolbar", nullptr);
  const Hwnd combo = FindChild(tools, 0, "_AOL_Combobox", nullptr);
  const Hwnd box = FindChild(combo, 0, "Edit", nullptr);
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(keyword.c_str()));
  SendMessageA(box, WM_CHAR, 32, 0);
  SendMessageA(box, WM_CHAR, 13, 0);
}

}  // namespace idle
