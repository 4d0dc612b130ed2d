#pragma once
// The client's window tree as the library sees it through the platform calls: each window's
// handle, class, caption, process and visibility, the text of the controls whose text the
// library reads, the items of the lists and the state of the check boxes, and the children in
// z-order (topmost first). It reads what any backend answers and changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "idle/platform/api.h"

namespace idle {

struct WindowNode {
  Hwnd hwnd = 0;
  std::string class_name;  // GetClassNameA
  std::string caption;     // GetWindowTextA
  DWORD process_id = 0;
  bool visible = false;  // IsWindowVisible: the window and every parent shown
  // WM_GETTEXT of an edit box, rich text view or label ("RICHCNTL", "_AOL_View", "_AOL_Edit",
  // "_AOL_Static", "Edit", "Static"): what GetControlText reads. Null for other classes.
  std::optional<std::string> text;
  // LB_GETTEXT of every item of a list ("_AOL_Listbox", "_AOL_Tree", "ListBox"), in order.
  // Null for other classes.
  std::optional<std::vector<std::string>> items;
  // BM_GETCHECK of the client's check boxes ("_AOL_Checkbox"): BST_UNCHECKED, BST_CHECKED or
  // BST_INDETERMINATE. Null for other classes (a "Button" may be a push button, which has no
  // check, and its style is not read).
  std::optional<LRESULT> check;
  std::vector<WindowNode> children;  // topmost first
};

// The window `hwnd` with its children, their children and so on; a window that goes while it
// is read ends its siblings' walk there.
WindowNode ReadWindowTree(Hwnd hwnd);

// The top-level windows in z-order with their trees: with `all`, every one; else those of the
// client's process (the process of its frame "AOL Frame25"), none when no client runs.
std::vector<WindowNode> ReadTopLevelWindows(bool all);

// The process of the client's frame, or 0 when no client runs.
DWORD ClientProcessId();

}  // namespace idle
