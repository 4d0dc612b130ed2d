#pragma once
// For the client's tests: a window driven from outside through the platform calls, as the
// library drives it (the installed desktop answers them), time let pass as a person waits,
// and what the client and the trace then tell.

#include <cstddef>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/substitute/client.h"

namespace idle::from_outside {

// The program's clock, virtual, from `start`, and an event pump of its own, installed for the
// lifetime: a test fixture's base, so that they stand before any desktop or world, which join
// the pump, and go after them.
class VirtualTime {
 public:
  explicit VirtualTime(double start = 0) : clock_(start) {}

 protected:
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
};

// The client's frame and its MDI area, or 0.
inline Hwnd Frame() { return FindWindowA("AOL Frame25", nullptr); }
inline Hwnd MdiArea() { return FindWindowExA(Frame(), 0, "MDIClient", nullptr); }

// The `n`th child (from 1, topmost first) of `parent` of this class, or 0.
inline Hwnd Nth(Hwnd parent, const char* class_name, int n) {
  Hwnd child = 0;
  for (int i = 0; i < n; ++i) child = FindWindowExA(parent, child, class_name, nullptr);
  return child;
}

// The `n`th icon (from 1) of the frame's toolbar, or 0.
inline Hwnd ToolbarIcon(int n) {
  const Hwnd bar = FindWindowExA(Frame(), 0, "AOL Toolbar", nullptr);
  return Nth(FindWindowExA(bar, 0, "_AOL_Toolbar", nullptr), "_AOL_Icon", n);
}

// The first window of the MDI area captioned so, or 0.
inline Hwnd MdiChild(const char* caption) {
  return FindWindowExA(MdiArea(), 0, "AOL Child", caption);
}

// A control's text, asked for with WM_GETTEXTLENGTH and WM_GETTEXT.
inline std::string ControlText(Hwnd hwnd) {
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  buffer.resize(static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(n + 1),
                                                      reinterpret_cast<LPARAM>(buffer.data()))));
  return buffer;
}

// A window's caption, as GetWindowTextA gives it.
inline std::string Caption(Hwnd hwnd) {
  std::string buffer(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  buffer.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, buffer.data(), buffer.size())));
  return buffer;
}

inline void SetText(Hwnd hwnd, const std::string& text) {
  SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Lets the program's clock run for `seconds`, with the events running.
inline void RunFor(double seconds) {
  const double until = ProgramClock().Now() + seconds;
  while (ProgramClock().Now() < until) {
    DoEvents();
    WaitUntil(until);
  }
  DoEvents();
}

// A key pressed on the window: key down, then key up, posted as a program posts them.
inline void PostKey(Hwnd hwnd, WPARAM key) {
  PostMessageA(hwnd, WM_KEYDOWN, key, 0);
  PostMessageA(hwnd, WM_KEYUP, key, 0);
}

// The left button pressed and let go over the window.
inline void Click(Hwnd hwnd) {
  SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

// The commands the client's menus ran, in order ("" for a WM_COMMAND that named none).
inline std::vector<std::string> Commands(const SubstituteClient& client) {
  std::vector<std::string> names;
  for (const MenuCommandRecord& record : client.menu_commands()) names.push_back(record.command);
  return names;
}

// The captions of the client's windows closed from outside, in order.
inline std::vector<std::string> Closed(const SubstituteClient& client) {
  std::vector<std::string> captions;
  for (const ClosedRecord& record : client.closed()) captions.push_back(record.caption);
  return captions;
}

// The traced calls of `function` (SendMessageA, PostMessageA) to `hwnd` with the message
// `msg` ("WM_KEYDOWN"), or with any message when it is empty.
inline std::vector<TraceRecord> MessagesTo(const TraceCapture& trace, const char* function,
                                           Hwnd hwnd, const std::string& msg = "") {
  std::vector<TraceRecord> found;
  const std::string to = TraceHandle(hwnd) + ", " + msg;
  for (const TraceRecord& record : trace.Of(function)) {
    if (record.arguments.rfind(to, 0) == 0) found.push_back(record);
  }
  return found;
}

}  // namespace idle::from_outside
