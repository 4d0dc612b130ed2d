// The edit box of the standard controls: a single caret, no selection.

#include <string>

#include "idle/platform/sim/sim_controls.h"

namespace idle {
namespace {

void TellChanged(SimWindowTable& windows, Hwnd hwnd) {
  windows.NotifyParent(hwnd, EN_UPDATE);
  windows.NotifyParent(hwnd, EN_CHANGE);  // nothing when the first one's handler destroyed it
}

}  // namespace

std::optional<LRESULT> SimEdit::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                        WPARAM wparam, LPARAM lparam) {
  const Hwnd hwnd = window.hwnd;
  switch (msg) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lparam);
      window.text = text == nullptr ? std::string() : std::string(text);
      caret_ = 0;
      windows.Changed();
      if ((style_ & ES_MULTILINE) == 0) TellChanged(windows, hwnd);
      return 1;
    }
    case WM_CHAR:
      if (wparam == 8) {
        if (caret_ == 0) return 1;
        window.text.erase(--caret_, 1);
      } else if (wparam >= 32 && wparam <= 255) {
        window.text.insert(caret_++, 1, static_cast<char>(wparam));
      } else {
        return 1;  // Enter, Tab and the other control characters type nothing
      }
      windows.Changed();
      TellChanged(windows, hwnd);
      return 1;
    case WM_LBUTTONDOWN:
      windows.TakeFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      windows.NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      windows.NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace idle
