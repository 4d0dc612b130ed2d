#pragma once
// General steps on any window, the client's or another program's, as the peers of this library
// offer them: wait for a window to come, read every item of a list or combo box, read a
// button's check, select a list item by its text. They look up nothing but what they are
// given; a handle of 0 (or of a window gone) gives the empty result.

#include <string>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// Waits until a window of `class_name` and `caption` is there, under `parent` or, for 0, at the
// top of the desktop, and gives it; an empty class or caption stands for any. 0 when none came
// within the operation's bound (wait.h).
Hwnd WaitForWindow(Hwnd parent, const std::string& class_name, const std::string& caption);

// Every item of a list box, or of a combo box's list (a window whose class holds "combo", in
// any letter case), in order.
std::vector<std::string> GetListItems(Hwnd hwnd);

// BM_GETCHECK of a button: 0 unchecked, 1 checked, 2 indeterminate (0 for a push button).
int GetCheckState(Hwnd hwnd);

// Selects the first item of a list or combo box whose text is `text`, or else the first that
// is `text` in another letter case, and gives its index; -1, and the selection left as it
// was, when there is none. It selects as LB_SETCURSEL and CB_SETCURSEL do, without telling
// the list's owner: a click or key press after it acts on the item.
int SelectListItem(Hwnd hwnd, const std::string& text);

}  // namespace idle
