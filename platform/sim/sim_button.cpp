// The button of the standard controls: push buttons, check boxes, 3-state boxes and radio
// buttons.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

#include "idle/platform/sim/sim_controls.h"

namespace idle {
namespace {

// Whether a mouse message's place lies in the window (its client area is all of it here).
bool OverWindow(const SimWindow& window, LPARAM lparam) {
  const auto x = static_cast<std::int16_t>(lparam & 0xFFFF);
  const auto y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
  return x >= 0 && y >= 0 && x < window.place.width && y < window.place.height;
}

}  // namespace

LRESULT SimButton::HighestCheck() const {
  switch (kind_) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
      return BST_INDETERMINATE;
    default:
      return BST_UNCHECKED;
  }
}

std::optional<LRESULT> SimButton::CheckAfterClick() const {
  switch (kind_) {
    case BS_AUTOCHECKBOX:
      return check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    case BS_AUTO3STATE:
      return (check_ + 1) % 3;
    case BS_AUTORADIOBUTTON:
      return BST_CHECKED;
    default:
      return std::nullopt;
  }
}

void SimButton::ClearGroup(SimWindowTable& windows, const SimWindow& window) {
  const SimWindow* parent = windows.Find(window.parent);
  if (parent == nullptr) return;
  const std::list<Hwnd>& siblings = parent->children;
  const auto self = std::find(siblings.begin(), siblings.end(), window.hwnd);
  if (self == siblings.end()) return;
  auto first = self;
  while (first != siblings.begin() && (windows.Find(*first)->style & WS_GROUP) == 0) --first;
  auto last = std::next(self);
  while (last != siblings.end() && (windows.Find(*last)->style & WS_GROUP) == 0) ++last;
  // Sent, the messages may change the siblings: take the group first.
  const std::vector<Hwnd> group(first, last);
  for (Hwnd sibling : group) {
    const SimWindow* other = windows.Find(sibling);
    if (sibling == window.hwnd || other == nullptr) continue;
    const auto* button = dynamic_cast<const SimButton*>(other->control.get());
    if (button != nullptr && button->kind() == BS_AUTORADIOBUTTON && button->check_ != 0) {
      windows.SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

std::optional<LRESULT> SimButton::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                          WPARAM wparam, LPARAM lparam) {
  const Hwnd hwnd = window.hwnd;
  switch (msg) {
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      // Compared unsigned, as Windows does: -1 is above every state.
      check_ = static_cast<LRESULT>(std::min<WPARAM>(wparam, HighestCheck()));
      windows.Changed();
      if (kind_ == BS_AUTORADIOBUTTON && check_ == BST_CHECKED) ClearGroup(windows, window);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      windows.TakeFocus(hwnd);  // silently: a button tells of the focus only with BS_NOTIFY
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) pressed_ = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_KEYUP: {
      if (msg == WM_KEYUP && wparam != VK_SPACE) return 0;
      if (!pressed_) return 0;  // a release without its press clicks nothing
      pressed_ = false;
      if (msg == WM_LBUTTONUP && !OverWindow(window, lparam)) return 0;  // let go elsewhere
      if (const auto check = CheckAfterClick()) {
        windows.SendMessageA(hwnd, BM_SETCHECK, static_cast<WPARAM>(*check), 0);
      }
      windows.NotifyParent(hwnd, BN_CLICKED);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void SimButton::Show(SimWindowView& view) const { view.check = check_; }

}  // namespace idle
