#pragma once
// What the panel needs from a windowing toolkit: its one window shown, placed, kept on top and
// moved by the mouse, modal message boxes, and the end of the program. The Qt front end
// implements it for a person; HeadlessToolkit for tests and rehearsals.
//
// The window operations of the library (SetOnTop, SetNotOnTop, DragForm) act on the form's
// window handle. Where the toolkit's window is not a window of the desktop those calls reach (Qt
// beside the simulated desktop), a PanelWindow stands for it there and passes on what lands on
// it: SetPanelOnTop and MovePanelByMouse. A front end whose own window is a window of that
// desktop (a native Windows one) gives its handle to the form (Form2::AttachWindow) instead, and
// the calls reach its window directly; it implements these two for its own use.

#include <string>

#include "idle/platform/types.h"

namespace idle {

class PanelToolkit {
 public:
  virtual ~PanelToolkit() = default;

  // Shows the panel's window at the form's place.
  virtual void ShowPanel() = 0;
  // Puts the window at `left`, `top` (twips), as the program moved the form.
  virtual void PlacePanel(Twips left, Twips top) = 0;
  // Keeps the window above every other window (or no longer): what SetOnTop (SetNotOnTop) of
  // the form asks.
  virtual void SetPanelOnTop(bool on_top) = 0;
  // The system's move by the mouse: the window follows the mouse until the next click. Returns
  // when the move ends, events running meanwhile; reports the new place through
  // Form2::WindowMoved.
  virtual void MovePanelByMouse() = 0;
  // A modal message box with `text`, titled `title`, an OK button only and no icon. Returns
  // when it is answered.
  virtual void ShowMessageBox(const std::string& text, const std::string& title) = 0;
  // The panel is unloaded: its window goes away and, with it, the program.
  virtual void UnloadPanel() = 0;
};

}  // namespace idle
