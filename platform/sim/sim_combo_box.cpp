// The combo box of the standard controls, its list part: what a program reads and selects.

#include <cstdint>
#include <cstring>

#include "idle/platform/codepage.h"
#include "idle/platform/sim/sim_controls.h"

namespace idle {

std::optional<LRESULT> SimComboBox::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                            WPARAM wparam, LPARAM lparam) {
  const auto count = static_cast<long long>(items_.size());
  // Taken as signed, so that a wparam of -1 stays -1 and fails `valid` instead of becoming a huge
  // index.
  const auto index = static_cast<long long>(static_cast<std::intptr_t>(wparam));
  const bool valid = index >= 0 && index < count;
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const char* given = reinterpret_cast<const char*>(lparam);
      long long at = count;
      if (msg == CB_INSERTSTRING) {
        // An index equal to the count is allowed and adds at the end, as -1 does.
        if (index < -1 || index > count) return CB_ERR;
        if (index != -1) at = index;
      }
      // The item is a copy of the caller's text; null gives an empty item.
      items_.insert(items_.begin() + at, given == nullptr ? std::string() : std::string(given));
      // Keeps the selection on its item: with item 1 selected, an insert at 0 or 1 makes it 2, and
      // one at 2 leaves it. With nothing selected, -1 is below every place.
      if (current_ >= at) ++current_;
      windows.Changed();
      return static_cast<LRESULT>(at);
    }
    case CB_DELETESTRING:
      if (!valid) return CB_ERR;
      items_.erase(items_.begin() + index);
      // With item 2 selected, deleting item 0 makes it 1, and deleting item 2 itself leaves
      // nothing selected.
      if (current_ == index) {
        current_ = -1;
      } else if (current_ > index) {
        --current_;
      }
      windows.Changed();
      return static_cast<LRESULT>(items_.size());
    case CB_RESETCONTENT:
      items_.clear();
      current_ = -1;
      windows.Changed();
      return 0;  // Windows documents CB_OKAY, which is 0
    case CB_GETCOUNT:
      return static_cast<LRESULT>(count);
    // The length leaves out the closing null, which CB_GETLBTEXT copies as well: a buffer needs
    // one byte more than this answer.
    case CB_GETLBTEXTLEN:
      return valid ? static_cast<LRESULT>(items_[index].size()) : CB_ERR;
    case CB_GETLBTEXT: {
      char* buffer = reinterpret_cast<char*>(lparam);
      if (!valid || buffer == nullptr) return CB_ERR;
      // The caller sized the buffer with CB_GETLBTEXTLEN, as Windows expects.
      std::memcpy(buffer, items_[index].c_str(), items_[index].size() + 1);
      return static_cast<LRESULT>(items_[index].size());
    }
    case CB_SETCURSEL:
      // -1 clears the selection and answers CB_ERR, as an index past the items does.
      if (!valid) {
        if (index == -1 && current_ != -1) {
          current_ = -1;
          windows.Changed();
        }
        return CB_ERR;
      }
      if (current_ != index) {
        current_ = static_cast<int>(index);
        windows.Changed();
      }
      return static_cast<LRESULT>(index);
    case CB_GETCURSEL:
      return current_ >= 0 ? current_ : CB_ERR;
    default:
      return std::nullopt;
  }
}

void SimComboBox::Show(SimWindowView& view) const {
  // The items are kept as the bytes the program sent and turned into UTF-8 for the observer alone.
  for (const std::string& item : items_) view.items.push_back(AnsiToUtf8(item));
}

}  // namespace idle
