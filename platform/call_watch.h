#pragma once
// Watching the platform's calls. An observer registered for a scope (ScopedCallObserver) is told
// of every call made through api.h and system_api.h as it returns: the function, the handle and
// message or the path it named, and its result as the caller got it, with no text formatted for
// it. The trace (trace.h) is written at the same place: while a trace or an observer is active,
// the call layer sends each call through the tracing backend (traced_desktop.h,
// traced_system.h) around the installed one.

#include <cstdint>
#include <string_view>

#include "idle/platform/api.h"

namespace idle {

enum class PlatformCall : std::uint8_t {
  // Windows, menus and processes (desktop.h).
  kFindWindowA,
  kFindWindowExA,
  kSendMessageA,
  kPostMessageA,
  kGetWindowTextA,
  kGetWindowTextLengthA,
  kGetClassNameA,
  kGetWindowThreadProcessId,
  kIsWindow,
  kIsWindowVisible,
  kShowWindow,
  kSetWindowPos,
  kReleaseCapture,
  kGetCursorPos,
  kSetCursorPos,
  kGetSystemMetrics,
  kGetMenu,
  kGetSubMenu,
  kGetMenuItemCount,
  kGetMenuItemID,
  kGetMenuStringA,
  kOpenProcess,
  kReadProcessMemory,
  kCloseHandle,
  // Files, profiles and sound (system.h).
  kFindFirstFileA,
  kFindNextFileA,
  kFindClose,
  kGetFileAttributesA,
  kSetFileAttributesA,
  kReadWholeFileA,
  kReplaceWholeFileA,
  kGetPrivateProfileStringA,
  kWritePrivateProfileStringA,
  kSndPlaySoundA,
  kMciSendStringA,
};

// The function's name as the program calls it and the trace writes it: "SendMessageA".
std::string_view CallName(PlatformCall function);

// A window, menu or process call as it returned.
struct DesktopCall {
  PlatformCall function;
  // What the call named: the window of a window call, the target of a message, the parent of
  // FindWindowExA, the menu of a menu call (the window of GetMenu), the process of
  // ReadProcessMemory and CloseHandle; 0 where it names none.
  std::uintptr_t handle = 0;
  // SendMessageA and PostMessageA: the message and its parameters; 0 for the other calls.
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  // What the caller got: a handle, a count, TRUE or FALSE.
  LRESULT result = 0;
};

// A file, profile or sound call as it returned.
struct SystemCall {
  PlatformCall function;
  // The path the call names, in UTF-8 as the caller gave it: the file, folder search, profile
  // file or sound; the command of mciSendStringA. Empty for FindNextFileA and FindClose, and
  // where the caller gave none.
  std::string_view path;
  // The call gave its failure value: FALSE, INVALID_HANDLE_VALUE, INVALID_FILE_ATTRIBUTES or an
  // MCI error. A search that finds nothing more and the attributes of a missing path count, as
  // the functions count them; GetPrivateProfileStringA never fails (it gives the default).
  bool failed = false;
};

// Told of each call after it returns, in the order the calls return (a call made by a handler
// inside a SendMessageA is told before the SendMessageA). A callback may make platform calls of
// its own; they are told too.
class CallObserver {
 public:
  virtual ~CallObserver() = default;
  virtual void OnDesktopCall(const DesktopCall&) {}
  virtual void OnSystemCall(const SystemCall&) {}
};

// Registers `observer` for its lifetime: every observer registered is told of every call.
// Scopes end in the reverse order of their start.
class ScopedCallObserver {
 public:
  explicit ScopedCallObserver(CallObserver* observer);
  ~ScopedCallObserver();
  ScopedCallObserver(const ScopedCallObserver&) = delete;
  ScopedCallObserver& operator=(const ScopedCallObserver&) = delete;

 private:
  CallObserver* observer_;
};

namespace watch_internal {
// Read at every platform call, so kept in plain words (one thread makes the calls): how many
// trace captures and call observers are active, and what IDLE_TRACE asks for (1 the trace,
// 0 none, -1 not read yet; kept with the trace, in trace.cpp). ReadTraceSetting reads it once
// and gives whether it asks for the trace.
extern int watchers;
extern signed char trace_setting;
bool ReadTraceSetting();
}  // namespace watch_internal

// True while the trace is active (trace.h) or an observer is registered: the call layer then
// sends its calls through the tracing backends.
inline bool CallsWatched() {
  using watch_internal::trace_setting;
  return watch_internal::watchers > 0 || trace_setting > 0 ||
         (trace_setting < 0 && watch_internal::ReadTraceSetting());
}

// For the tracing backends: tells every registered observer of `call`.
void TellObservers(const DesktopCall& call);
void TellObservers(const SystemCall& call);

}  // namespace idle
