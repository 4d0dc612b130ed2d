#include "idle/panel/panel_window.h"

#include <cmath>

namespace idle {
namespace {

int Pixels(Twips twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixelAt96Dpi)); }

}  // namespace

PanelWindow::PanelWindow(Host& host, Form2& form, PanelToolkit& toolkit)
    : host_(host), toolkit_(toolkit) {
  WindowSpec spec;
  spec.class_name = kPanelWindowClass;
  spec.caption = form.Caption();
  spec.handler = [this](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return Handle(hwnd, msg, wparam, lparam);
  };
  spec.place = {Pixels(form.Left()), Pixels(form.Top()), Pixels(form.Width()),
                Pixels(form.Height())};
  spec.visible = true;
  hwnd_ = host_.NewWindow(spec);
  form.AttachWindow(hwnd_);
}

PanelWindow::~PanelWindow() {
  if (hwnd_ != 0) host_.DestroyWindow(hwnd_);
}

LRESULT PanelWindow::Handle(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // SC_MOVE carries in its low four bits how the move was started; 2 is by the caption.
  if (msg == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_MOVE) {
    toolkit_.MovePanelByMouse();
    return 0;
  }
  // SetOnTop and SetNotOnTop put this window above the others or take it back among them; the
  // toolkit's window follows. A move behind another window is not one the panel makes.
  if (msg == WM_WINDOWPOSCHANGED && lparam != 0) {
    const auto& changed = *reinterpret_cast<const WINDOWPOS*>(lparam);
    if ((changed.flags & SWP_NOZORDER) == 0) {
      if (changed.hwndInsertAfter == HWND_TOPMOST) toolkit_.SetPanelOnTop(true);
      if (changed.hwndInsertAfter == HWND_NOTOPMOST || changed.hwndInsertAfter == HWND_BOTTOM) {
        toolkit_.SetPanelOnTop(false);
      }
    }
  }
  if (msg == WM_DESTROY) hwnd_ = 0;
  return host_.DefaultHandler(hwnd, msg, wparam, lparam);
}

}  // namespace idle
