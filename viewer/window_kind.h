#pragma once
// What stands for a window of the client in the view, by its class and its place in the tree:
// the client's frame, its MDI area and the windows that open in it, containers of other windows,
// the controls (a chat view, an input, a list, a button, a check box, a text) and a popup menu.

#include <optional>

#include "idle/platform/sim/sim_observer.h"

namespace idle {

enum class WindowKind {
  kFrame,      // the client's frame: its menu bar, toolbar and MDI area
  kMdi,        // the frame's MDI area, where the client's windows open
  kChild,      // a window of the client in the MDI area (a room, a message, a dialog)
  kContainer,  // a window that holds others, inside a window of the client
  kView,       // a view of chat lines, as the client renders them
  kInput,      // a box a person types into
  kList,       // a list box, combo box or tree
  kButton,     // an icon or a button
  kCheck,      // a check box
  kPopupMenu,  // the system's popup menu, floating over the client's windows
  kStatic,     // a text
  kOther       // anything else, shown by its class and its text
};

// True when the window or one of its descendants is an MDI area: it is the client's frame.
bool HasMdiArea(const SimWindowView& view);

// The kind of `view`. `parent` is its parent's kind, or none for a top-level window;
// `index_among_class` counts its elder siblings of its class (a window's first rich text box
// is its view of the chat lines, the next its input); `mdi_shown` says whether the frame's MDI
// area is shown already, where the client's other top-level windows (its dialogs) then open.
WindowKind KindOf(const SimWindowView& view, std::optional<WindowKind> parent,
                  int index_among_class, bool mdi_shown);

}  // namespace idle
