// The list box of the standard controls. Where Windows documents nothing (LB_SETSEL on a
// single-selection list, the notifications of a click: LBN_SETFOCUS as the press takes the
// focus, then one LBN_SELCHANGE, when the press is let go), it answers as Wine's user32 does.

#include <cstdint>
#include <cstring>

#include "idle/platform/codepage.h"
#include "idle/platform/sim/sim_controls.h"
#include "idle/platform/sim/sim_letter_case.h"

namespace idle {

long long SimListBox::AddPosition(std::string_view text) const {
  const auto count = static_cast<long long>(items_.size());
  if ((style_ & LBS_SORT) == 0 || count == 0) return count;
  // A binary search that stops at an equal item, as Windows', so that equal items land alike.
  long long low = 0;
  long long high = count - 1;
  while (low <= high) {
    const long long middle = (low + high) / 2;
    const int order = ansi_case::CompareNoCase(items_[middle].text, text);
    if (order == 0) return middle;
    if (order > 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

bool SimListBox::Select(SimWindowTable& windows, long long index) {
  if (current_ == index) return false;
  current_ = static_cast<int>(index);
  windows.Changed();
  return true;
}

std::optional<LRESULT> SimListBox::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                           WPARAM wparam, LPARAM lparam) {
  const auto count = static_cast<long long>(items_.size());
  const auto index = static_cast<long long>(static_cast<std::intptr_t>(wparam));
  const bool valid = index >= 0 && index < count;
  const bool notify = (style_ & LBS_NOTIFY) != 0;
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* given = reinterpret_cast<const char*>(lparam);
      const std::string text = given == nullptr ? std::string() : std::string(given);
      long long at = AddPosition(text);
      if (msg == LB_INSERTSTRING) {
        if (index < -1 || index > count) return LB_ERR;
        at = index == -1 ? count : index;
      }
      items_.insert(items_.begin() + at, Item{text, 0});
      if (current_ >= at) ++current_;
      windows.Changed();
      return static_cast<LRESULT>(at);
    }
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      items_.erase(items_.begin() + index);
      if (current_ == index) {
        current_ = -1;
      } else if (current_ > index) {
        --current_;
      }
      windows.Changed();
      return static_cast<LRESULT>(items_.size());
    case LB_RESETCONTENT:
      items_.clear();
      current_ = -1;
      windows.Changed();
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(count);
    case LB_GETTEXTLEN:
      return valid ? static_cast<LRESULT>(items_[index].text.size()) : LB_ERR;
    case LB_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lparam);
      if (!valid || buffer == nullptr) return LB_ERR;
      // The caller sized the buffer with LB_GETTEXTLEN, as Windows expects.
      std::memcpy(buffer, items_[index].text.c_str(), items_[index].text.size() + 1);
      return static_cast<LRESULT>(items_[index].text.size());
    }
    case LB_SETCURSEL:
      if (index == -1) {
        Select(windows, -1);
        return LB_ERR;  // as Windows: -1 clears the selection and answers LB_ERR
      }
      if (!valid) return LB_ERR;
      Select(windows, index);
      return static_cast<LRESULT>(index);
    case LB_GETCURSEL:
      return current_ >= 0 ? current_ : LB_ERR;
    case LB_SETSEL: {
      // Meant for lists of several selections; this one selects the item, whatever wParam.
      const auto item = static_cast<long long>(lparam);
      if (item < -1 || item >= count) return LB_ERR;
      Select(windows, item);
      return 0;
    }
    case LB_GETSEL:
      if (!valid) return LB_ERR;
      return current_ == index ? 1 : 0;
    case LB_GETITEMDATA:
      return valid ? items_[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      items_[index].data = lparam;
      return 1;  // not the documented LB_OKAY (0): Windows answers TRUE
    case LB_GETITEMHEIGHT:
      return kItemHeight;
    case WM_LBUTTONDOWN: {
      // The focus first, wherever the press lands. What the parent does on hearing of it may
      // destroy the window or change the items: `window` and `count` are not used after it.
      const Hwnd hwnd = window.hwnd;
      windows.TakeFocus(hwnd);
      if (windows.Find(hwnd) == nullptr || items_.empty()) return 0;
      const auto y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
      const long long item = y < 0 ? 0 : y / kItemHeight;
      if (item >= static_cast<long long>(items_.size())) return 0;  // below the items
      pressed_ = true;
      Select(windows, item);  // told when let go
      return 0;
    }
    case WM_SETFOCUS:
      windows.NotifyParent(window.hwnd, LBN_SETFOCUS);  // with LBS_NOTIFY or without
      return 0;
    case WM_KILLFOCUS:
      windows.NotifyParent(window.hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONUP:
      if (!pressed_) return 0;
      pressed_ = false;
      if (notify && count > 0) windows.NotifyParent(window.hwnd, LBN_SELCHANGE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) windows.NotifyParent(window.hwnd, LBN_DBLCLK);
      return 0;
    default:
      return std::nullopt;
  }
}

void SimListBox::Show(SimWindowView& view) const {
  for (const Item& item : items_) view.items.push_back(AnsiToUtf8(item.text));
}

}  // namespace idle
