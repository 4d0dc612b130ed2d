#pragma once
// The client's mailbox: an "AOL Child" whose first "_AOL_TabControl" holds one "_AOL_TabPage"
// per tab, each with its mail list ("_AOL_Tree", answering the LB_ messages). Pages are known by
// their order only (1, 2, 3). Items count from 0; their texts are cut into fields at Tab
// characters as mail_list.h says. The readers and the removers work on page 1; the remove icon
// is the mailbox's own seventh "_AOL_Icon".
//
// Nothing is kept between calls: every operation, and every field read inside a scan, finds the
// mailbox and its list afresh. Without a mailbox the counts give 0, the readers "", and the rest
// does nothing.

#include <string>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// The first "AOL Child" of the client's MDI area whose first "_AOL_TabControl" has an
// "_AOL_TabPage"; 0 when there is none.
Hwnd FindMailbox();

// The item count of page 1, 2 or 3.
int CountMailPage1();
int CountMailPage2();
int CountMailPage3();

// Every item's whole text on page 1, 2 or 3, in list order; none for another page or without
// the mailbox.
std::vector<std::string> ReadMailPageItems(int page);

// Selects item `index` of the page and posts Enter to its list, upon which the client opens
// the mail in a window of its own; returns at once. Nothing for an index outside the list.
void OpenMailPage1(int index);
void OpenMailPage2(int index);
void OpenMailPage3(int index);

// Appends field 3 (the subject) of every item of the page to `list`, letting events run before
// each item. The list is not cleared first.
void ListMailPage1(ListControl& list);
void ListMailPage2(ListControl& list);
void ListMailPage3(ListControl& list);

// Field 2 (the sender) or field 3 (the subject) of item `index` of page 1; "" for an index
// outside the list, and field 2 is "" for an item with fewer than two Tabs.
std::string GetMailField2(int index);
std::string GetMailField3(int index);

// Selects item `index` of page 1 and presses the remove icon; nothing waits for it to go.
void RemoveMail(int index);

// Removes from page 1 every item whose field 2 equals `text` without regard to letter case.
// The empty text removes the items whose field 2 is empty (or missing). The scan ends at the
// list's current end.
void RemoveMatchingMail(const std::string& text);

// Removes from page 1 every item whose field 2 differs from `text` (letter case aside), up to
// the first item whose field 2 is empty: that item and those after it stay.
void RemoveNonMatchingMail(const std::string& text);

// Removes from page 1 every item whose fields 2 and 3 equal, with case, those of an earlier
// item: the first of equal items stays. With `show_progress` the form's caption reads
// "Now checking #I for match with #J" for each pair compared; the caption is put back at the
// end. The scan stops at the first item whose field 2 is empty.
void RemoveDuplicateMail(Form& form, bool show_progress);

}  // namespace idle
