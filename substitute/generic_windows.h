#pragma once
// Windows of none of the client's families, made as a scenario describes them: a look-alike of
// one of the client's windows, a window of another version of the client, whatever has no
// family here. Each is a window of the client's with its class, caption and children; it
// behaves as the standard control it is based on (a list box, a button, an edit box) or as a
// plain window, and does nothing of its own. It is big enough that a click at (0, 0) lands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"

namespace idle {

// A window as a scenario gives it: its class and caption; where the control keeps a text of its
// own (an edit box), that text; a list's items; a check box's state; the standard control it
// behaves as ("ListBox", "Button", "Edit"; "" as its class says: BaseOf) with its style and id;
// whether it is hidden; and its children, topmost first.
struct WindowSetup {
  enum class Check { kNone, kUnchecked, kChecked, kIndeterminate };
  std::string class_name;
  std::string caption = "";
  std::optional<std::string> text = std::nullopt;  // none: the caption
  std::vector<std::string> items = {};
  Check check = Check::kNone;
  std::string base = "";
  std::uint32_t style = 0;
  int id = 0;
  bool hidden = false;
  std::vector<WindowSetup> children = {};
  // Where a window of a scenario's list of them stands (its children stand in it): "" in the
  // MDI area, "top" a top-level window of the client's, "frame" a child of the frame, or the
  // name of another window of the scenario's start (StartWindowNames), as its last child.
  std::string parent = "";
  bool operator==(const WindowSetup&) const = default;
};

// The standard control a window of this class behaves as unless told: "ListBox" for the list
// classes ("_AOL_Listbox", "_AOL_Tree", "ListBox"), "Button" for "Button" and "_AOL_Checkbox",
// "Edit" for "Edit" and "_AOL_Edit" and for any window with a text of its own; "" (a plain
// window) for the rest.
std::string BaseOf(const WindowSetup& setup);

class GenericWindows {
 public:
  explicit GenericWindows(ClientCore& core) : core_(core) {}
  GenericWindows(const GenericWindows&) = delete;
  GenericWindows& operator=(const GenericWindows&) = delete;

  // Makes the window and its children in `parent` (0: a top-level window), the window on top
  // of its siblings when it is top-level or in the MDI area `area`, else below them; gives it,
  // or 0 when the parent is gone.
  Hwnd Open(const WindowSetup& setup, Hwnd parent, Hwnd area);

 private:
  ClientCore& core_;
};

}  // namespace idle
