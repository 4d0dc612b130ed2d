#include "idle/platform/call_watch.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace idle {
namespace {

std::vector<CallObserver*>& Observers() {
  static auto* observers = new std::vector<CallObserver*>;
  return *observers;
}

// The observers registered when the call returned, in the order they were registered; one that
// a callback registers is told from the next call on, one whose scope a callback ends is told no
// more.
template <typename Tell>
void TellEach(const Tell& tell) {
  const std::vector<CallObserver*>& observers = Observers();
  const std::size_t count = observers.size();
  for (std::size_t i = 0; i < count && i < observers.size(); ++i) tell(*observers[i]);
}

}  // namespace

namespace watch_internal {
constinit int watchers = 0;
}  // namespace watch_internal

std::string_view CallName(PlatformCall function) {
  switch (function) {
#define IDLE_CALL_NAME(name)  \
  case PlatformCall::k##name: \
    return #name;
    IDLE_CALL_NAME(FindWindowA)
    IDLE_CALL_NAME(FindWindowExA)
    IDLE_CALL_NAME(SendMessageA)
    IDLE_CALL_NAME(PostMessageA)
    IDLE_CALL_NAME(GetWindowTextA)
    IDLE_CALL_NAME(GetWindowTextLengthA)
    IDLE_CALL_NAME(GetClassNameA)
    IDLE_CALL_NAME(GetWindowThreadProcessId)
    IDLE_CALL_NAME(IsWindow)
    IDLE_CALL_NAME(IsWindowVisible)
    IDLE_CALL_NAME(ShowWindow)
    IDLE_CALL_NAME(SetWindowPos)
    IDLE_CALL_NAME(ReleaseCapture)
    IDLE_CALL_NAME(GetCursorPos)
    IDLE_CALL_NAME(SetCursorPos)
    IDLE_CALL_NAME(GetSystemMetrics)
    IDLE_CALL_NAME(GetMenu)
    IDLE_CALL_NAME(GetSubMenu)
    IDLE_CALL_NAME(GetMenuItemCount)
    IDLE_CALL_NAME(GetMenuItemID)
    IDLE_CALL_NAME(GetMenuStringA)
    IDLE_CALL_NAME(OpenProcess)
    IDLE_CALL_NAME(ReadProcessMemory)
    IDLE_CALL_NAME(CloseHandle)
    IDLE_CALL_NAME(FindFirstFileA)
    IDLE_CALL_NAME(FindNextFileA)
    IDLE_CALL_NAME(FindClose)
    IDLE_CALL_NAME(GetFileAttributesA)
    IDLE_CALL_NAME(SetFileAttributesA)
    IDLE_CALL_NAME(ReadWholeFileA)
    IDLE_CALL_NAME(ReplaceWholeFileA)
    IDLE_CALL_NAME(GetPrivateProfileStringA)
    IDLE_CALL_NAME(WritePrivateProfileStringA)
#undef IDLE_CALL_NAME
    case PlatformCall::kSndPlaySoundA:
      return "sndPlaySoundA";
    case PlatformCall::kMciSendStringA:
      return "mciSendStringA";
  }
  return "?";
}

ScopedCallObserver::ScopedCallObserver(CallObserver* observer) : observer_(observer) {
  Observers().push_back(observer);
  ++watch_internal::watchers;
}

ScopedCallObserver::~ScopedCallObserver() {
  std::vector<CallObserver*>& observers = Observers();
  if (observers.empty() || observers.back() != observer_) {
    std::fputs("idle: call observers' scopes ended out of order\n", stderr);
    std::abort();
  }
  observers.pop_back();
  --watch_internal::watchers;
}

void TellObservers(const DesktopCall& call) {
  TellEach([&](CallObserver& observer) { observer.OnDesktopCall(call); });
}

void TellObservers(const SystemCall& call) {
  TellEach([&](CallObserver& observer) { observer.OnSystemCall(call); });
}

}  // namespace idle
