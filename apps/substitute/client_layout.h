#pragma once
// The substitute client's windows laid out on the real desktop as a person expects to see a
// client: the frame over the screen's work area above the pane of what it received, its
// toolbar across the top with the icons and the keyword box, the MDI area below with the chat
// room on the left (its view, its input, its people list and its buttons) and the other
// windows cascading from the right as they open, each window's controls in rows with its
// buttons along the bottom, and the dialogs near the top of the screen. It knows the client's
// classes; it changes places, sizes and the styles of frames, never a window's class,
// caption, parent or z-order, so that the library finds the same windows as anywhere else.

#include <set>
#include <vector>

#include "idle/platform/host.h"
#include "idle/platform/win32/host_win32.h"

namespace idle {

// The screen's work area shared out: the frame above, the pane of what it received below.
struct ScreenShares {
  WindowRect frame;
  WindowRect pane;
};
ScreenShares ShareTheScreen();

class ClientLayout final : public Win32Layout {
 public:
  // Puts the frame in its share of the screen; its windows are laid out as its size changes.
  void FitFrame(Hwnd frame);

  void Arrange(Hwnd parent, const std::vector<Hwnd>& unplaced) override;

 private:
  void ArrangeMdiArea(Hwnd area, const std::vector<Hwnd>& unplaced);

  // The windows of the MDI area that have their place by what they are (once captioned), and
  // how many of those that are not rooms have opened, for the cascade.
  std::set<Hwnd> settled_;
  int cascade_ = 0;
  int rooms_ = 0;
  int area_width_ = 0;
  int area_height_ = 0;
};

}  // namespace idle
