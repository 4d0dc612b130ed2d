#pragma once
// The one algorithm behind every mail list of the client: the mailbox's pages and the
// "Incoming/Saved Mail" list. A MailList says where its list stands (looked up afresh on every
// call, never kept) and which icon of its window removes the selected item; the operations of
// mailbox.h and saved_mail.h are these members applied to their list.
//
// Items count from 0. An item's text is cut at Tab characters: field 2 lies between the first
// and the second Tab, field 3 is everything after the second Tab (further Tabs included). An
// item with fewer than two Tabs has no field 2 and its field 3 is its whole text.
//
// The scans (RemoveMatching, RemoveNonMatching, RemoveDuplicates) are client operations with
// one bound (aol/core/wait.h): after each press of the remove icon they wait, with events
// running, until the list has changed; a client that does not remove the item ends the scan at
// the bound with nothing more pressed.
//
// A scan reads the list once and decides in memory which items go, so its window calls grow
// with the list, not with its pairs. Before each press it checks that the item it means still
// stands where it read it, and after it that the client removed just that one; where the list
// changed otherwise (mail came, the user removed some), it reads the list again and goes on
// from the same position with what the list now holds. A list that goes (its window closed)
// reads as empty and ends the scan.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// Field 2 of an item's text, or nullopt for an item with fewer than two Tabs.
std::optional<std::string> MailField2(std::string_view item);
// Field 3 of an item's text: the whole text for an item with fewer than two Tabs.
std::string MailField3(std::string_view item);

class MailList {
 public:
  // The progress caption of the duplicate scan: `checking`, i, `with`, j.
  struct ProgressTexts {
    const char* checking;
    const char* with;
  };

  // `find_window` gives the window that holds the list, 0 when it is not open; `list_in` the
  // list inside that window; the remove icon is the window's `remove_icon`-th "_AOL_Icon".
  // `min_duplicate_count` is the fewest items with which the duplicate scan begins.
  MailList(std::function<Hwnd()> find_window, std::function<Hwnd(Hwnd window)> list_in,
           int remove_icon, ProgressTexts progress, int min_duplicate_count);

  Hwnd FindListWindow() const { return find_window_(); }
  // The list's window handle; 0 without its window.
  Hwnd FindList() const;

  // The item count as the list answers it; 0 without the list.
  int Count() const;
  // Selects item `index` and posts Enter to the list (key down, key up); nothing waits for the
  // mail to open. Nothing for an index outside the list.
  void Open(int index) const;
  // Appends field 3 of every item to `out`, letting events run before each item.
  void List(ListControl& out) const;
  // Every item's whole text, in list order, the list found once; none without the list. An
  // item that goes during the reading is left out.
  std::vector<std::string> Items() const;
  // Field 2 or 3 of item `index`; nullopt without the item (outside the list, or no list) or,
  // for field 2, when the item has fewer than two Tabs.
  std::optional<std::string> Field(int index, int field) const;
  // Selects item `index` and presses the remove icon; nothing waits for the item to go.
  void Remove(int index) const;

  // Removes every item whose field 2 equals `text` apart from letter case (`matching`), or
  // every item whose field 2 differs from it, stopping at the first item whose field 2 is empty
  // (not `matching`). The scan ends at the list's current end.
  void RemoveByField2(const std::string& text, bool matching) const;
  // Removes every later item whose fields 2 and 3 equal, with case, those of an earlier one,
  // stopping at the first item whose field 2 is empty. With `show_progress` the form's caption
  // names each item as its turn comes, with the last position it is compared with; the
  // caption is put back once the scan has begun.
  void RemoveDuplicates(Form& form, bool show_progress) const;

 private:
  // The list as a scan read it: its handle, the remove icon and the items, in order, kept as
  // the scan's removals change them.
  struct Scan {
    Hwnd list = 0;
    Hwnd icon = 0;
    std::vector<std::string> items;
  };
  enum class Removal {
    kRemoved,  // the client removed the item, and only it
    kChanged,  // the list is not as the scan knows it: read it again
    kRanOut,   // the operation's bound ran out waiting for the client
  };

  // The text of item `index` of the list found afresh; nullopt without the item.
  std::optional<std::string> Item(int index) const;
  // The list found afresh and read whole; no items without it.
  Scan ReadScan() const;
  // Selects item `index`, checks that the scan's item stands there, presses the remove icon
  // and waits until the list has changed.
  Removal RemoveAt(const Scan& scan, int index) const;

  std::function<Hwnd()> find_window_;
  std::function<Hwnd(Hwnd)> list_in_;
  int remove_icon_;
  ProgressTexts progress_;
  int min_duplicate_count_;
};

}  // namespace idle
