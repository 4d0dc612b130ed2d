#include "idle/aol/core/window_ops.h"

#include <cmath>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/screen.h"

namespace idle {

void Pause(int seconds) {
  Clock& clock = ProgramClock();
  // nearbyint rounds in the default mode, to nearest with a half to even.
  const double start = std::nearbyint(clock.Now());
  // True only for a count of zero or less, as the clock is at most 0.5 past the rounded start; no
  // events run then.
  if (clock.Now() - start >= seconds) return;
  for (;;) {
    DoEvents();
    // Once the program ends no time passes: the pause is over for its handler to unwind.
    if (clock.Now() - start >= seconds || ProgramEnding()) return;
    // The end is fixed from the rounded start: Pause(3) at 10.4 ends at 13, at 10.6 at 14. Waking
    // early only leads to another pass.
    WaitUntil(start + seconds);
  }
}

void ShowWin(Hwnd hwnd) { ShowWindow(hwnd, SW_SHOW); }
void HideWin(Hwnd hwnd) { ShowWindow(hwnd, SW_HIDE); }
void CloseWin(Hwnd hwnd) { PostMessageA(hwnd, WM_CLOSE, 0, 0); }

void SetControlText(Hwnd hwnd, const std::string& text) {
  SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ClickIcon(Hwnd hwnd) {
  SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

void PressSpace(Hwnd hwnd) {
  SendMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(hwnd, WM_KEYUP, VK_SPACE, 0);
}

// For another process's window, GetWindowTextA gives the stored caption without asking the window;
// GetControlText sends messages and so reads a control's contents.
std::string GetWindowCaption(Hwnd hwnd) {
  const int n = GetWindowTextLengthA(hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, '\0');
  const int copied = GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  // The count copied sets the length, not n, since the text may have become shorter between the
  // two calls.
  return std::string(buffer.data(), copied < 0 ? 0 : copied);
}

std::string GetControlText(Hwnd hwnd) {
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::vector<char> buffer(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, '\0');
  const LRESULT copied =
      SendMessageA(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data(), copied < 0 ? 0 : copied);
}

std::string GetFirstListItemText(Hwnd hwnd) {
  const LRESULT n = SendMessageA(hwnd, LB_GETTEXTLEN, 0, 0);
  if (n == LB_ERR || n <= 0) return {};  // an empty list, or no list at all
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
  const LRESULT copied = SendMessageA(hwnd, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == LB_ERR || copied <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

void SetOnTop(const Form& form) {
  // The two flags make the call ignore the zero position and size, so only the stacking order
  // changes.
  SetWindowPos(form.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SetNotOnTop(const Form& form) {
  SetWindowPos(form.hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void DragForm(const Form& form) {
  // The form holds the mouse capture while a button is pressed on it, and the system's move needs
  // it free.
  ReleaseCapture();
  SendMessageA(form.hWnd(), WM_SYSCOMMAND, SC_MOVE | 2, 0);
}

// Each slide steps at least once and tests after the step; there is no timer between steps.
void SlideOffDown(Form& form) {
  // From 6900 the steps give 7200, which is not yet past the limit, then 7500, where it stops.
  do {
    DoEvents();
    form.SetTop(std::floor(form.Top()) + 300);
  } while (!(form.Top() > 7200));
}

void SlideOffLeft(Form& form) {
  do {
    DoEvents();
    // Rounding down first keeps each position a whole number of twips, also for negative values.
    form.SetLeft(std::floor(form.Left()) - 300);
  } while (!(form.Left() < -form.Width()));
}

void SlideOffUp(Form& form) {
  do {
    DoEvents();
    form.SetTop(std::floor(form.Top()) - 300);
  } while (!(form.Top() < -form.Height()));
}

void SlideOffRight(Form& form) {
  do {
    DoEvents();
    form.SetLeft(std::floor(form.Left()) + 300);
  } while (!(form.Left() > ScreenWidthTwips()));
}

}  // namespace idle
