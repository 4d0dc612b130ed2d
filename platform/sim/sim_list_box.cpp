// The list box of the standard controls.

#include <cstdint>
#include <cstring>

#include "platform/codepage.h"
#include "platform/sim/sim_controls.h"

namespace idle {

std::optional<LRESULT> SimListBox::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                           WPARAM wparam, LPARAM lparam) {
  const auto count = static_cast<long long>(items_.size());
  const auto index = static_cast<long long>(static_cast<std::intptr_t>(wparam));
  const bool valid = index >= 0 && index < count;
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lparam);
      if (text == nullptr) return LB_ERR;
      long long at = count;
      if (msg == LB_INSERTSTRING && index != -1) {
        if (index < 0 || index > count) return LB_ERR;
        at = index;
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
        current_ = -1;
        windows.Changed();
        return LB_ERR;  // as Windows: -1 clears the selection and answers LB_ERR
      }
      if (!valid) return LB_ERR;
      current_ = static_cast<int>(index);
      windows.Changed();
      return static_cast<LRESULT>(index);
    case LB_GETCURSEL:
      return current_ >= 0 ? current_ : LB_ERR;
    case LB_GETSEL:
      if (!valid) return LB_ERR;
      return current_ == index ? 1 : 0;
    case LB_GETITEMDATA:
      return valid ? items_[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      items_[index].data = lparam;
      return 0;
    case LB_SETSEL:
      return LB_ERR;  // single selection only
    case WM_LBUTTONDBLCLK:
      windows.NotifyParent(window.hwnd, LBN_DBLCLK);
      return 0;
    default:
      return std::nullopt;
  }
}

void SimListBox::Show(SimWindowView& view) const {
  for (const Item& item : items_) view.items.push_back(AnsiToUtf8(item.text));
}

}  // namespace idle
