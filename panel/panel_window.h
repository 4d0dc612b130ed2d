#pragma once
// The panel's own top-level window on the desktop, made through the host face, so that the
// window operations reach it, and through it the toolkit's window: SetOnTop and SetNotOnTop
// land on it as on any window and make the toolkit keep the panel on top or not
// (SetPanelOnTop), and the system's move (WM_SYSCOMMAND SC_MOVE) makes the toolkit move the
// panel by the mouse. The window carries the form's caption and place (in pixels at 15 twips a
// pixel) and is destroyed with this object.

#include "idle/panel/form2.h"
#include "idle/panel/toolkit.h"
#include "idle/platform/host.h"

namespace idle {

// The class of the panel's window, as FindWindowA sees it.
inline constexpr char kPanelWindowClass[] = "idle panel";

class PanelWindow {
 public:
  // Makes the window and attaches it to `form`.
  PanelWindow(Host& host, Form2& form, PanelToolkit& toolkit);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;

  Hwnd hwnd() const { return hwnd_; }

 private:
  LRESULT Handle(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  Host& host_;
  PanelToolkit& toolkit_;
  Hwnd hwnd_ = 0;
};

}  // namespace idle
