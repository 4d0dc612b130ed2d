#include "aol/mail/mail_list.h"

#include <utility>
#include <vector>

#include "aol/core/client_tree.h"
#include "aol/core/wait.h"
#include "aol/core/window_ops.h"
#include "platform/api.h"
#include "platform/event_pump.h"
#include "text/utf8.h"

namespace idle {
namespace {

int ItemCount(Hwnd list) {
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

// The item's text up to its NUL, as LB_GETTEXTLEN and LB_GETTEXT give it; nullopt when the
// list answers LB_ERR (no such item, or no list).
std::optional<std::string> ReadItem(Hwnd list, int index) {
  const auto at = static_cast<WPARAM>(index);
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, at, 0);
  if (length == LB_ERR) return std::nullopt;
  std::vector<char> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
  if (SendMessageA(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(buffer.data())) == LB_ERR) {
    return std::nullopt;
  }
  return std::string(buffer.data());
}

// What the scans compare to tell that the client has removed an item: the count, and the
// text that stands at the position.
struct ListState {
  int count;
  std::optional<std::string> item;
  bool operator==(const ListState&) const = default;
};

ListState StateOf(Hwnd list, int index) { return {ItemCount(list), ReadItem(list, index)}; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return utf8::LoweredChars(a) == utf8::LoweredChars(b);
}

}  // namespace

std::optional<std::string> MailField2(std::string_view item) {
  const std::size_t first = item.find('\t');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = item.find('\t', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  return std::string(item.substr(first + 1, second - first - 1));
}

std::string MailField3(std::string_view item) {
  const std::size_t first = item.find('\t');
  const std::size_t second = first == std::string_view::npos ? first : item.find('\t', first + 1);
  if (second == std::string_view::npos) return std::string(item);
  return std::string(item.substr(second + 1));
}

MailList::MailList(std::function<Hwnd()> find_window, std::function<Hwnd(Hwnd window)> list_in,
                   int remove_icon, ProgressTexts progress, int min_duplicate_count)
    : find_window_(std::move(find_window)),
      list_in_(std::move(list_in)),
      remove_icon_(remove_icon),
      progress_(progress),
      min_duplicate_count_(min_duplicate_count) {}

Hwnd MailList::FindList() const {
  const Hwnd window = find_window_();
  return window == 0 ? 0 : list_in_(window);
}

int MailList::Count() const { return ItemCount(FindList()); }

std::vector<std::string> MailList::Items() const {
  const Hwnd list = FindList();
  std::vector<std::string> items;
  const int count = ItemCount(list);
  for (int i = 0; i < count; ++i) {
    if (std::optional<std::string> item = ReadItem(list, i)) items.push_back(std::move(*item));
  }
  return items;
}

void MailList::Open(int index) const {
  const Hwnd list = FindList();
  if (index < 0 || index > ItemCount(list) - 1) return;
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(list, WM_KEYUP, VK_RETURN, 0);
}

void MailList::List(ListControl& out) const {
  const Hwnd list = FindList();
  const int count = ItemCount(list);
  for (int i = 0; i < count; ++i) {
    DoEvents();
    // An item gone while events ran reads as the empty text, and still makes an entry.
    out.AddItem(MailField3(ReadItem(list, i).value_or("")));
  }
}

std::optional<std::string> MailList::Item(int index) const {
  const Hwnd list = FindList();
  const int count = ItemCount(list);
  if (count == 0 || index < 0 || index > count - 1) return std::nullopt;
  return ReadItem(list, index);
}

std::optional<std::string> MailList::Field(int index, int field) const {
  const std::optional<std::string> item = Item(index);
  if (!item) return std::nullopt;
  return field == 2 ? MailField2(*item) : MailField3(*item);
}

void MailList::Remove(int index) const {
  const Hwnd window = find_window_();
  const Hwnd list = window == 0 ? 0 : list_in_(window);
  if (index < 0 || index > ItemCount(list) - 1) return;
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ClickIcon(NthChild(window, "_AOL_Icon", remove_icon_));
}

bool MailList::RemoveAndWait(Hwnd list, Hwnd icon, int index) const {
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  DoEvents();
  const ListState before = StateOf(list, index);
  ClickIcon(icon);
  // The items after it move up once the client has removed it: until then the same position
  // would read the same item, and pressing again would not make the client any faster.
  return WaitFor([&] { return StateOf(list, index) != before; });
}

void MailList::RemoveByField2(const std::string& text, bool matching) const {
  ClientOperation operation;
  const Hwnd window = find_window_();
  if (window == 0) return;
  const Hwnd list = list_in_(window);
  const Hwnd icon = NthChild(window, "_AOL_Icon", remove_icon_);
  const int count = ItemCount(list);
  for (int i = 0; i <= count - 1;) {
    // Past the list's current end there is nothing left to examine. (Every position there
    // would read as "", which the empty text matches and which ends RemoveNonMatching anyway.)
    const std::optional<std::string> item = Item(i);
    if (!item) return;
    const std::string field = MailField2(*item).value_or("");
    if (!matching && field.empty()) return;
    if (EqualIgnoringCase(text, field) != matching) {
      ++i;
      continue;
    }
    if (!RemoveAndWait(list, icon, i)) return;  // examine the same position again
  }
}

void MailList::RemoveDuplicates(Form& form, bool show_progress) const {
  ClientOperation operation;
  const std::string saved = form.Caption();
  const Hwnd window = find_window_();
  if (window == 0) return;
  const Hwnd list = list_in_(window);
  const Hwnd icon = NthChild(window, "_AOL_Icon", remove_icon_);
  const int count = ItemCount(list);
  if (count < min_duplicate_count_) return;
  const auto field = [this](int index, int which) { return Field(index, which).value_or(""); };
  for (int i = 0; i <= count - 2; ++i) {
    DoEvents();
    const std::string a2 = field(i, 2);
    const std::string a3 = field(i, 3);
    if (a2.empty()) break;
    for (int j = i + 1; j <= count - 1;) {
      if (show_progress) {
        form.SetCaption(progress_.checking + std::to_string(i) + progress_.with +
                        std::to_string(j));
      }
      // Positions past the list's current end read as "", which never equals a2.
      if (field(j, 2) != a2 || field(j, 3) != a3) {
        ++j;
        continue;
      }
      if (!RemoveAndWait(list, icon, j)) {
        form.SetCaption(saved);
        return;
      }
    }
  }
  form.SetCaption(saved);
}

}  // namespace idle
