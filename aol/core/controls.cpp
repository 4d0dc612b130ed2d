#include "idle/aol/core/controls.h"

#include <vector>

#include "idle/aol/core/wait.h"
#include "idle/platform/api.h"
#include "idle/platform/ascii.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

// The messages of the kind of list a window is.
struct ListMessages {
  UINT count, text_length, text, select;
  LRESULT error;
};
constexpr ListMessages kListBox{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_SETCURSEL, LB_ERR};
constexpr ListMessages kComboBox{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SETCURSEL, CB_ERR};

const ListMessages& MessagesOf(Hwnd hwnd) {
  char name[256] = "";
  const int n = GetClassNameA(hwnd, name, sizeof name);
  const std::string lowered = ascii::Lower(std::string_view(name, n > 0 ? n : 0));
  return lowered.find("combo") != std::string::npos ? kComboBox : kListBox;
}

}  // namespace

Hwnd WaitForWindow(Hwnd parent, const std::string& class_name, const std::string& caption) {
  ClientOperation operation;
  const char* cls = class_name.empty() ? nullptr : class_name.c_str();
  const char* name = caption.empty() ? nullptr : caption.c_str();
  Hwnd found = 0;
  WaitFor({class_name, caption}, [&] {
    found = parent == 0 ? FindWindowA(cls, name) : FindWindowExA(parent, 0, cls, name);
    return found != 0;
  });
  return found;
}

std::vector<std::string> GetListItems(Hwnd hwnd) {
  std::vector<std::string> items;
  if (hwnd == 0) return items;
  const ListMessages& m = MessagesOf(hwnd);
  const LRESULT count = SendMessageA(hwnd, m.count, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto index = static_cast<WPARAM>(i);
    const LRESULT length = SendMessageA(hwnd, m.text_length, index, 0);
    if (length == m.error || length < 0) break;  // the list shrank while it was read
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(hwnd, m.text, index, reinterpret_cast<LPARAM>(buffer.data()));
    if (copied == m.error || copied < 0) break;
    items.emplace_back(buffer.data(), static_cast<std::size_t>(copied) < buffer.size()
                                          ? static_cast<std::size_t>(copied)
                                          : buffer.size() - 1);
  }
  return items;
}

int GetCheckState(Hwnd hwnd) { return static_cast<int>(SendMessageA(hwnd, BM_GETCHECK, 0, 0)); }

int SelectListItem(Hwnd hwnd, const std::string& text) {
  const std::vector<std::string> items = GetListItems(hwnd);
  int index = -1;
  for (std::size_t i = 0; i < items.size() && index < 0; ++i) {
    if (items[i] == text) index = static_cast<int>(i);
  }
  const std::vector<std::uint32_t> lowered = utf8::LoweredChars(text);
  for (std::size_t i = 0; i < items.size() && index < 0; ++i) {
    if (utf8::LoweredChars(items[i]) == lowered) index = static_cast<int>(i);
  }
  if (index < 0) return -1;
  const LRESULT selected = SendMessageA(hwnd, MessagesOf(hwnd).select, index, 0);
  return selected == LB_ERR ? -1 : index;
}

}  // namespace idle
