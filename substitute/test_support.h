#pragma once
// For the client's tests: a window driven from outside through the platform calls, as the
// library drives it (the installed desktop answers them).

#include <cstddef>
#include <string>

#include "platform/api.h"

namespace idle::from_outside {

// The `n`th child (from 1, topmost first) of `parent` of this class, or 0.
inline Hwnd Nth(Hwnd parent, const char* class_name, int n) {
  Hwnd child = 0;
  for (int i = 0; i < n; ++i) child = FindWindowExA(parent, child, class_name, nullptr);
  return child;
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

// The left button pressed and let go over the window.
inline void Click(Hwnd hwnd) {
  SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

}  // namespace idle::from_outside
