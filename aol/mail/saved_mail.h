#pragma once
// The client's "Incoming/Saved Mail" window: the first "AOL Child" of its MDI area captioned
// exactly so, with its mail list (its first "_AOL_Tree", directly in the window). The list is
// worked as the mailbox's page 1 is (mailbox.h), with the window's fourth "_AOL_Icon" as its
// remove icon. Without the window the count is 0, the readers give "", the rest does nothing.

#include <string>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// The window, or 0 when it is not open.
Hwnd FindSavedMail();
int CountSavedMail();
// Every item's whole text, in list order; none without the window.
std::vector<std::string> ReadSavedMailItems();
// Selects item `index` and posts Enter to the list; nothing for an index outside it.
void OpenSavedMail(int index);
// Appends field 3 of every item to `list`, letting events run before each item.
void ListSavedMail(ListControl& list);
// Field 2 or 3 of item `index`; "" for an index outside the list, and field 2 is "" for an
// item with fewer than two Tabs.
std::string GetSavedMailField2(int index);
std::string GetSavedMailField3(int index);
// Selects item `index` and presses the window's remove icon.
void RemoveSavedMail(int index);
// Removes every item whose fields 2 and 3 equal, with case, those of an earlier item. With
// fewer than two items (or without the window) nothing happens and the caption stays as it
// was; otherwise, with `show_progress`, the caption reads "Checking #I with #J" for each pair
// compared and is put back at the end.
void RemoveDuplicateSavedMail(Form& form, bool show_progress);

}  // namespace idle
