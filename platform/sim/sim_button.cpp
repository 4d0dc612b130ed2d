#include "platform/sim/sim_controls.h"

namespace idle {

std::optional<LRESULT> SimButton::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                          WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      check_ = static_cast<LRESULT>(wparam);
      windows.Changed();
      return 0;
    case WM_LBUTTONDOWN:
      mouse_down_ = true;
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) space_down_ = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_KEYUP: {
      bool& down = msg == WM_LBUTTONUP ? mouse_down_ : space_down_;
      if (msg == WM_KEYUP && wparam != VK_SPACE) return 0;
      if (!down) return 0;  // a release without its press clicks nothing
      down = false;
      windows.NotifyParent(window.hwnd, BN_CLICKED);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void SimButton::Show(SimWindowView& view) const { view.check = check_; }

}  // namespace idle
