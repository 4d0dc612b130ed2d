#include "idle/aol/mail/mail_list.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/text/utf8.h"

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

// What the list should answer at `index` if it still holds `items`.
ListState Expected(const std::vector<std::string>& items, int index) {
  const auto count = static_cast<int>(items.size());
  return {count, index < count ? std::optional<std::string>(items[index]) : std::nullopt};
}

// ... and once the client has removed the item at `index`: the next one moved up to it.
ListState ExpectedAfterRemoving(const std::vector<std::string>& items, int index) {
  const auto count = static_cast<int>(items.size());
  return {count - 1,
          index + 1 < count ? std::optional<std::string>(items[index + 1]) : std::nullopt};
}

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

MailList::Removal MailList::RemoveAt(const Scan& scan, int index) const {
  SendMessageA(scan.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  DoEvents();
  const ListState before = StateOf(scan.list, index);
  // What the scan read may no longer stand there: the events that ran (or mail that came)
  // changed the list. Pressing now could remove another item, so the list is read again.
  if (before != Expected(scan.items, index)) return Removal::kChanged;
  ClickIcon(scan.icon);
  // The items after it move up once the client has removed it: until then the same position
  // would read the same item, and pressing again would not make the client any faster.
  ListState after = before;
  if (!WaitFor({"_AOL_Listbox", "", "to lose the item removed"},
               [&] { return (after = StateOf(scan.list, index)) != before; })) {
    return Removal::kRanOut;
  }
  return after == ExpectedAfterRemoving(scan.items, index) ? Removal::kRemoved : Removal::kChanged;
}

MailList::Scan MailList::ReadScan() const {
  Scan scan;
  const Hwnd window = find_window_();
  if (window == 0) return scan;
  scan.list = list_in_(window);
  scan.icon = NthChild(window, "_AOL_Icon", remove_icon_);
  const int count = ItemCount(scan.list);
  for (int i = 0; i < count; ++i) {
    std::optional<std::string> item = ReadItem(scan.list, i);
    if (!item) break;  // the list shrank while it was read: what stands before is the list
    scan.items.push_back(std::move(*item));
  }
  return scan;
}

void MailList::RemoveByField2(const std::string& text, bool matching) const {
  ClientOperation operation;
  if (find_window_() == 0) return;
  Scan scan = ReadScan();
  for (int i = 0; i < static_cast<int>(scan.items.size());) {
    const std::string field = MailField2(scan.items[i]).value_or("");
    if (!matching && field.empty()) return;
    if (EqualIgnoringCase(text, field) != matching) {
      ++i;
      continue;
    }
    switch (RemoveAt(scan, i)) {
      case Removal::kRemoved:
        scan.items.erase(scan.items.begin() + i);
        break;  // examine the same position again: the next item moved up to it
      case Removal::kChanged:
        scan = ReadScan();
        break;
      case Removal::kRanOut:
        return;
    }
  }
}

void MailList::RemoveDuplicates(Form& form, bool show_progress) const {
  ClientOperation operation;
  const std::string saved = form.Caption();
  if (find_window_() == 0) return;
  Scan scan = ReadScan();
  // The count the scan began with bounds it, as it bounds the positions its progress names.
  const int count = static_cast<int>(scan.items.size());
  if (count < min_duplicate_count_) return;
  // What makes two items the same: field 2 (which holds no Tab) and field 3, as one text.
  std::vector<std::string> keys;
  std::unordered_map<std::string, int> left;  // how many items of each key the list holds
  const auto index = [&] {
    keys.clear();
    left.clear();
    for (const std::string& item : scan.items) {
      keys.push_back(MailField2(item).value_or("") + '\t' + MailField3(item));
      ++left[keys.back()];
    }
  };
  index();
  // Every item before position i is kept and of a key of its own: each removed the later
  // items of its key when its turn came. So item i's later duplicates are all that is left of
  // its key but itself, and the search for them ends once they are found.
  for (int i = 0; i <= count - 2 && i < static_cast<int>(scan.items.size()); ++i) {
    DoEvents();
    if (MailField2(scan.items[i]).value_or("").empty()) break;
    if (show_progress) {
      form.SetCaption(progress_.checking + std::to_string(i) + progress_.with +
                      std::to_string(count - 1));
    }
    const std::string key = keys[i];
    for (int j = i + 1; left[key] > 1 && j < static_cast<int>(scan.items.size());) {
      if (keys[j] != key) {
        ++j;
        continue;
      }
      const Removal removal = RemoveAt(scan, j);
      if (removal == Removal::kRanOut) {
        form.SetCaption(saved);
        return;
      }
      if (removal == Removal::kRemoved) {
        scan.items.erase(scan.items.begin() + j);
        keys.erase(keys.begin() + j);
        --left[key];
        continue;  // the next item moved up to j
      }
      // The list changed under the scan: read it again and take item i's turn anew.
      scan = ReadScan();
      index();
      if (i >= static_cast<int>(scan.items.size()) || keys[i] != key) {
        --i;  // another item stands at i now: it has its turn next
        break;
      }
      j = i + 1;
    }
  }
  form.SetCaption(saved);
}

}  // namespace idle
