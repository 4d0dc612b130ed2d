#pragma once
// What the panel needs from a windowing toolkit: its one window shown, placed, kept on top and
// moved by the mouse, modal message boxes, and the end of the program. The Qt front end
// implements it for a person; HeadlessToolkit for tests and rehearsals.

#include <string>

#include "platform/types.h"

namespace idle {

class PanelToolkit {
 public:
  virtual ~PanelToolkit() = default;

  // Shows the panel's window at the form's place.
  virtual void ShowPanel() = 0;
  // Puts the window at `left`, `top` (twips), as the program moved the form.
  virtual void PlacePanel(Twips left, Twips top) = 0;
  // Keeps the window above every other window (or no longer).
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
