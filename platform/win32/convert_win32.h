#pragma once
// Handles and times as the program keeps them, and as Windows takes them. A window or menu
// handle means the same in 32 bits in every process, and Windows widens one to a pointer with
// sign extension ((HWND)(intptr_t)(int32_t)h), so that -1 and -2 (HWND_TOPMOST,
// HWND_NOTOPMOST) and handles with the high bit set keep their meaning. Include after our own
// headers: <windows.h> defines many of our names as macros.

#include <windows.h>

#include <cstdint>

#include "idle/platform/types.h"

namespace idle::win32 {

inline HWND ToHwnd(Hwnd h) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(h)));
}
inline Hwnd FromHwnd(HWND h) {
  return static_cast<Hwnd>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)));
}
inline ::HMENU ToHmenu(std::uint32_t h) {
  return reinterpret_cast<::HMENU>(static_cast<std::intptr_t>(static_cast<std::int32_t>(h)));
}
inline std::uint32_t FromHmenu(::HMENU h) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

// Seconds as the milliseconds of a wait or a timeout: rounded, 0 for none or less, and at most
// `most` (one below INFINITE, so that a long wait never becomes one without end).
inline DWORD Milliseconds(double seconds, DWORD most = INFINITE - 1) {
  if (!(seconds > 0)) return 0;
  const double ms = seconds * 1000 + 0.5;
  return ms >= static_cast<double>(most) ? most : static_cast<DWORD>(ms);
}

}  // namespace idle::win32
