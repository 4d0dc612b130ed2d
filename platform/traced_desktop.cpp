// Each call forwards first and formats its record only while the trace is active; the observers
// are told either way (TellObservers is a plain loop when none is registered).

#include "idle/platform/traced_desktop.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/trace.h"

namespace idle {
namespace {

std::string MessageName(UINT msg) {
  switch (msg) {
#define IDLE_MESSAGE(name) \
  case name:               \
    return #name;
    IDLE_MESSAGE(WM_DESTROY)
    IDLE_MESSAGE(WM_SETTEXT)
    IDLE_MESSAGE(WM_GETTEXT)
    IDLE_MESSAGE(WM_GETTEXTLENGTH)
    IDLE_MESSAGE(WM_CLOSE)
    IDLE_MESSAGE(WM_WINDOWPOSCHANGED)
    IDLE_MESSAGE(WM_KEYDOWN)
    IDLE_MESSAGE(WM_KEYUP)
    IDLE_MESSAGE(WM_CHAR)
    IDLE_MESSAGE(WM_COMMAND)
    IDLE_MESSAGE(WM_SYSCOMMAND)
    IDLE_MESSAGE(WM_LBUTTONDOWN)
    IDLE_MESSAGE(WM_LBUTTONUP)
    IDLE_MESSAGE(WM_LBUTTONDBLCLK)
    IDLE_MESSAGE(BM_GETCHECK)
    IDLE_MESSAGE(BM_SETCHECK)
    IDLE_MESSAGE(LB_ADDSTRING)
    IDLE_MESSAGE(LB_INSERTSTRING)
    IDLE_MESSAGE(LB_DELETESTRING)
    IDLE_MESSAGE(LB_RESETCONTENT)
    IDLE_MESSAGE(LB_SETSEL)
    IDLE_MESSAGE(LB_SETCURSEL)
    IDLE_MESSAGE(LB_GETSEL)
    IDLE_MESSAGE(LB_GETCURSEL)
    IDLE_MESSAGE(LB_GETTEXT)
    IDLE_MESSAGE(LB_GETTEXTLEN)
    IDLE_MESSAGE(LB_GETCOUNT)
    IDLE_MESSAGE(LB_GETITEMDATA)
    IDLE_MESSAGE(LB_SETITEMDATA)
    IDLE_MESSAGE(LB_GETITEMHEIGHT)
#undef IDLE_MESSAGE
    default:
      if (msg >= WM_USER) return "WM_USER+" + std::to_string(msg - WM_USER);
      return "0x" + [msg] {
        char hex[12];
        std::snprintf(hex, sizeof hex, "%04X", msg);
        return std::string(hex);
      }();
  }
}

std::string Number(long long value) { return std::to_string(value); }

bool CarriesText(UINT msg) {
  return msg == WM_SETTEXT || msg == LB_ADDSTRING || msg == LB_INSERTSTRING;
}

// The `count` bytes a call copied into the caller's buffer, or none.
std::string_view Copied(const char* buffer, long long count) {
  if (buffer == nullptr || count <= 0) return {};
  return std::string_view(buffer, static_cast<std::size_t>(count));
}

std::string MessageArguments(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                             const std::string& shown) {
  std::string args = TraceHandle(hwnd) + ", " + MessageName(msg) + ", " + Number(wparam) + ", ";
  if (CarriesText(msg)) return args + shown;
  return args + Number(lparam);
}

void Record(PlatformCall function, std::string arguments, std::string result) {
  TraceCall(CallName(function), std::move(arguments), std::move(result));
}

void Tell(PlatformCall function, std::uintptr_t handle, LRESULT result) {
  TellObservers(DesktopCall{.function = function, .handle = handle, .result = result});
}

}  // namespace

std::string TraceMessageArguments(const DesktopCall& call) {
  // A posted message carries no text (a pointer would outlive the caller's buffer).
  const std::string shown = call.function == PlatformCall::kSendMessageA && CarriesText(call.msg)
                                ? TraceText(reinterpret_cast<const char*>(call.lparam))
                                : std::string();
  return MessageArguments(static_cast<Hwnd>(call.handle), call.msg, call.wparam, call.lparam,
                          shown);
}

Hwnd TracedDesktop::FindWindowA(const char* class_name, const char* window_name) {
  const Hwnd result = inner_->FindWindowA(class_name, window_name);
  if (TraceActive()) {
    Record(PlatformCall::kFindWindowA, TraceText(class_name) + ", " + TraceText(window_name),
           TraceHandle(result));
  }
  Tell(PlatformCall::kFindWindowA, 0, result);
  return result;
}

Hwnd TracedDesktop::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                                  const char* window_name) {
  const Hwnd result = inner_->FindWindowExA(parent, child_after, class_name, window_name);
  if (TraceActive()) {
    Record(PlatformCall::kFindWindowExA,
           TraceHandle(parent) + ", " + TraceHandle(child_after) + ", " + TraceText(class_name) +
               ", " + TraceText(window_name),
           TraceHandle(result));
  }
  Tell(PlatformCall::kFindWindowExA, parent, result);
  return result;
}

LRESULT TracedDesktop::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The text sent is shown as it was before the target's handler ran.
  const bool trace = TraceActive();
  const std::string shown =
      trace && CarriesText(msg) ? TraceText(reinterpret_cast<const char*>(lparam)) : std::string();
  const LRESULT result = inner_->SendMessageA(hwnd, msg, wparam, lparam);
  if (trace) {
    std::string text = Number(result);
    if (msg == WM_GETTEXT || (msg == LB_GETTEXT && result != LB_ERR)) {
      text += " " + TraceText(Copied(reinterpret_cast<const char*>(lparam), result));
    }
    Record(PlatformCall::kSendMessageA, MessageArguments(hwnd, msg, wparam, lparam, shown),
           std::move(text));
  }
  TellObservers(DesktopCall{PlatformCall::kSendMessageA, hwnd, msg, wparam, lparam, result});
  return result;
}

BOOL TracedDesktop::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const BOOL result = inner_->PostMessageA(hwnd, msg, wparam, lparam);
  const DesktopCall call{PlatformCall::kPostMessageA, hwnd, msg, wparam, lparam, result};
  if (TraceActive()) Record(call.function, TraceMessageArguments(call), Number(result));
  TellObservers(call);
  return result;
}

int TracedDesktop::GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) {
  const int copied = inner_->GetWindowTextA(hwnd, buffer, max_count);
  if (TraceActive()) {
    Record(PlatformCall::kGetWindowTextA, TraceHandle(hwnd) + ", " + Number(max_count),
           Number(copied) + " " + TraceText(Copied(buffer, copied)));
  }
  Tell(PlatformCall::kGetWindowTextA, hwnd, copied);
  return copied;
}

int TracedDesktop::GetWindowTextLengthA(Hwnd hwnd) {
  const int result = inner_->GetWindowTextLengthA(hwnd);
  if (TraceActive()) Record(PlatformCall::kGetWindowTextLengthA, TraceHandle(hwnd), Number(result));
  Tell(PlatformCall::kGetWindowTextLengthA, hwnd, result);
  return result;
}

int TracedDesktop::GetClassNameA(Hwnd hwnd, char* buffer, int max_count) {
  const int copied = inner_->GetClassNameA(hwnd, buffer, max_count);
  if (TraceActive()) {
    Record(PlatformCall::kGetClassNameA, TraceHandle(hwnd) + ", " + Number(max_count),
           Number(copied) + " " + TraceText(Copied(buffer, copied)));
  }
  Tell(PlatformCall::kGetClassNameA, hwnd, copied);
  return copied;
}

DWORD TracedDesktop::GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) {
  // The record shows the id even when the caller asked for none.
  DWORD pid = 0;
  const DWORD result = inner_->GetWindowThreadProcessId(hwnd, &pid);
  if (process_id != nullptr) *process_id = pid;
  if (TraceActive()) {
    Record(PlatformCall::kGetWindowThreadProcessId, TraceHandle(hwnd),
           Number(result) + " pid " + Number(pid));
  }
  Tell(PlatformCall::kGetWindowThreadProcessId, hwnd, result);
  return result;
}

BOOL TracedDesktop::IsWindow(Hwnd hwnd) {
  const BOOL result = inner_->IsWindow(hwnd);
  if (TraceActive()) Record(PlatformCall::kIsWindow, TraceHandle(hwnd), Number(result));
  Tell(PlatformCall::kIsWindow, hwnd, result);
  return result;
}

BOOL TracedDesktop::IsWindowVisible(Hwnd hwnd) {
  const BOOL result = inner_->IsWindowVisible(hwnd);
  if (TraceActive()) Record(PlatformCall::kIsWindowVisible, TraceHandle(hwnd), Number(result));
  Tell(PlatformCall::kIsWindowVisible, hwnd, result);
  return result;
}

BOOL TracedDesktop::ShowWindow(Hwnd hwnd, int cmd_show) {
  const BOOL result = inner_->ShowWindow(hwnd, cmd_show);
  if (TraceActive()) {
    Record(PlatformCall::kShowWindow,
           TraceHandle(hwnd) + ", " +
               (cmd_show == SW_HIDE   ? std::string("SW_HIDE")
                : cmd_show == SW_SHOW ? std::string("SW_SHOW")
                                      : Number(cmd_show)),
           Number(result));
  }
  Tell(PlatformCall::kShowWindow, hwnd, result);
  return result;
}

BOOL TracedDesktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                 UINT flags) {
  const BOOL result = inner_->SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
  if (TraceActive()) {
    Record(PlatformCall::kSetWindowPos,
           TraceHandle(hwnd) + ", " +
               (insert_after == HWND_TOPMOST     ? std::string("HWND_TOPMOST")
                : insert_after == HWND_NOTOPMOST ? std::string("HWND_NOTOPMOST")
                                                 : TraceHandle(insert_after)) +
               ", " + Number(x) + ", " + Number(y) + ", " + Number(cx) + ", " + Number(cy) + ", " +
               Number(flags),
           Number(result));
  }
  Tell(PlatformCall::kSetWindowPos, hwnd, result);
  return result;
}

BOOL TracedDesktop::ReleaseCapture() {
  const BOOL result = inner_->ReleaseCapture();
  if (TraceActive()) Record(PlatformCall::kReleaseCapture, "", Number(result));
  Tell(PlatformCall::kReleaseCapture, 0, result);
  return result;
}

BOOL TracedDesktop::GetCursorPos(POINT* point) {
  // The record shows the place even when the caller asked for none.
  POINT p;
  const BOOL result = inner_->GetCursorPos(&p);
  if (result && point != nullptr) *point = p;
  if (TraceActive()) {
    Record(PlatformCall::kGetCursorPos, "", Number(result) + " " + Number(p.x) + "," + Number(p.y));
  }
  Tell(PlatformCall::kGetCursorPos, 0, result);
  return result;
}

BOOL TracedDesktop::SetCursorPos(int x, int y) {
  const BOOL result = inner_->SetCursorPos(x, y);
  if (TraceActive())
    Record(PlatformCall::kSetCursorPos, Number(x) + ", " + Number(y), Number(result));
  Tell(PlatformCall::kSetCursorPos, 0, result);
  return result;
}

int TracedDesktop::GetSystemMetrics(int index) {
  const int result = inner_->GetSystemMetrics(index);
  if (TraceActive()) {
    Record(PlatformCall::kGetSystemMetrics,
           index == SM_CXSCREEN   ? std::string("SM_CXSCREEN")
           : index == SM_CYSCREEN ? std::string("SM_CYSCREEN")
                                  : Number(index),
           Number(result));
  }
  Tell(PlatformCall::kGetSystemMetrics, 0, result);
  return result;
}

HMENU TracedDesktop::GetMenu(Hwnd hwnd) {
  const HMENU result = inner_->GetMenu(hwnd);
  if (TraceActive()) Record(PlatformCall::kGetMenu, TraceHandle(hwnd), TraceHandle(result));
  Tell(PlatformCall::kGetMenu, hwnd, result);
  return result;
}

HMENU TracedDesktop::GetSubMenu(HMENU menu, int position) {
  const HMENU result = inner_->GetSubMenu(menu, position);
  if (TraceActive()) {
    Record(PlatformCall::kGetSubMenu, TraceHandle(menu) + ", " + Number(position),
           TraceHandle(result));
  }
  Tell(PlatformCall::kGetSubMenu, menu, result);
  return result;
}

int TracedDesktop::GetMenuItemCount(HMENU menu) {
  const int result = inner_->GetMenuItemCount(menu);
  if (TraceActive()) Record(PlatformCall::kGetMenuItemCount, TraceHandle(menu), Number(result));
  Tell(PlatformCall::kGetMenuItemCount, menu, result);
  return result;
}

UINT TracedDesktop::GetMenuItemID(HMENU menu, int position) {
  const UINT result = inner_->GetMenuItemID(menu, position);
  if (TraceActive()) {
    Record(PlatformCall::kGetMenuItemID, TraceHandle(menu) + ", " + Number(position),
           Number(result));
  }
  Tell(PlatformCall::kGetMenuItemID, menu, result);
  return result;
}

int TracedDesktop::GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  const int result = inner_->GetMenuStringA(menu, item, buffer, max_count, flags);
  if (TraceActive()) {
    std::string text;
    if (buffer != nullptr && max_count > 0) {
      text = Copied(buffer, result);
    } else if (result > 0) {
      std::vector<char> read(static_cast<std::size_t>(result) + 1, '\0');
      text =
          Copied(read.data(), inner_->GetMenuStringA(menu, item, read.data(), result + 1, flags));
    }
    Record(PlatformCall::kGetMenuStringA,
           TraceHandle(menu) + ", " + Number(item) + ", " + Number(max_count) + ", " +
               (flags & MF_BYPOSITION ? "MF_BYPOSITION" : "MF_BYCOMMAND"),
           Number(result) + " " + TraceText(text));
  }
  Tell(PlatformCall::kGetMenuStringA, menu, result);
  return result;
}

HANDLE TracedDesktop::OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) {
  const HANDLE result = inner_->OpenProcess(desired_access, inherit_handle, process_id);
  if (TraceActive()) {
    Record(PlatformCall::kOpenProcess,
           Number(desired_access) + ", " + Number(inherit_handle) + ", " + Number(process_id),
           Number(static_cast<long long>(result)));
  }
  Tell(PlatformCall::kOpenProcess, 0, static_cast<LRESULT>(result));
  return result;
}

BOOL TracedDesktop::ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                                      std::size_t size, std::size_t* bytes_read) {
  // The record shows the count even when the caller asked for none.
  std::size_t read = 0;
  const BOOL result = inner_->ReadProcessMemory(process, base_address, buffer, size, &read);
  if (bytes_read != nullptr) *bytes_read = read;
  if (TraceActive()) {
    char address[24];
    std::snprintf(address, sizeof address, "0x%08llX",
                  static_cast<unsigned long long>(base_address));
    Record(PlatformCall::kReadProcessMemory,
           Number(static_cast<long long>(process)) + ", " + address + ", " + Number(size),
           Number(result) + " read " + Number(read));
  }
  Tell(PlatformCall::kReadProcessMemory, process, result);
  return result;
}

BOOL TracedDesktop::CloseHandle(HANDLE handle) {
  const BOOL result = inner_->CloseHandle(handle);
  if (TraceActive()) {
    Record(PlatformCall::kCloseHandle, Number(static_cast<long long>(handle)), Number(result));
  }
  Tell(PlatformCall::kCloseHandle, handle, result);
  return result;
}

}  // namespace idle
