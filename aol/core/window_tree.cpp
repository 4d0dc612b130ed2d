// The walk asks each window only what its class answers: a message that means one thing to a
// list box may mean another to a window of the client's own, so the list, text and check
// messages go to the classes the library itself sends them to.

#include "idle/aol/core/window_tree.h"

#include <initializer_list>
#include <string_view>

#include "idle/aol/core/window_ops.h"
#include "idle/platform/ascii.h"

namespace idle {
namespace {

bool IsOneOf(std::string_view class_name, std::initializer_list<std::string_view> classes) {
  for (std::string_view c : classes) {
    if (ascii::EqualsNoCase(class_name, c)) return true;
  }
  return false;
}

std::string ClassName(Hwnd hwnd) {
  char buffer[256] = {};  // Windows keeps class names to 256 characters
  const int n = GetClassNameA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::vector<std::string> ListItems(Hwnd list) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto at = static_cast<WPARAM>(i);
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, at, 0);
    if (length == LB_ERR) break;  // gone since the count
    std::vector<char> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
    if (SendMessageA(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(buffer.data())) == LB_ERR) {
      break;
    }
    items.emplace_back(buffer.data());
  }
  return items;
}

}  // namespace

WindowNode ReadWindowTree(Hwnd hwnd) {
  WindowNode node;
  node.hwnd = hwnd;
  node.class_name = ClassName(hwnd);
  node.caption = GetWindowCaption(hwnd);
  GetWindowThreadProcessId(hwnd, &node.process_id);
  node.visible = IsWindowVisible(hwnd) != 0;
  const std::string_view cls = node.class_name;
  if (IsOneOf(cls, {"RICHCNTL", "_AOL_View", "_AOL_Edit", "_AOL_Static", "Edit", "Static"})) {
    node.text = GetControlText(hwnd);
  } else if (IsOneOf(cls, {"_AOL_Listbox", "_AOL_Tree", "ListBox"})) {
    node.items = ListItems(hwnd);
  } else if (ascii::EqualsNoCase(cls, "_AOL_Checkbox")) {
    node.check = SendMessageA(hwnd, BM_GETCHECK, 0, 0);
  }
  for (Hwnd child = FindWindowExA(hwnd, 0, nullptr, nullptr); child != 0;
       child = FindWindowExA(hwnd, child, nullptr, nullptr)) {
    node.children.push_back(ReadWindowTree(child));
  }
  return node;
}

DWORD ClientProcessId() {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  DWORD pid = 0;
  if (frame != 0) GetWindowThreadProcessId(frame, &pid);
  return pid;
}

std::vector<WindowNode> ReadTopLevelWindows(bool all) {
  const DWORD client = all ? 0 : ClientProcessId();
  std::vector<WindowNode> windows;
  if (!all && client == 0) return windows;
  for (Hwnd top = FindWindowExA(0, 0, nullptr, nullptr); top != 0;
       top = FindWindowExA(0, top, nullptr, nullptr)) {
    if (!all) {
      DWORD pid = 0;
      GetWindowThreadProcessId(top, &pid);
      if (pid != client) continue;
    }
    windows.push_back(ReadWindowTree(top));
  }
  return windows;
}

}  // namespace idle
