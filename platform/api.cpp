// The call layer: each function converts its texts between UTF-8 and the ANSI code page,
// forwards to the installed backend, and writes one trace record.

#include "platform/api.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/desktop.h"
#include "platform/trace.h"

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

// A NUL-terminated ANSI text that the backend copies into a buffer of `size` bytes, in one call.
// It gets the size of the caller's UTF-8 buffer: one sized by a length call holds the text in
// the code page as well.
template <typename CopyFn>
std::string CopyAnsi(long long size, CopyFn copy) {
  if (size <= 0) return {};
  const int n = static_cast<int>(std::min<long long>(size, std::numeric_limits<int>::max() - 1));
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
  const long long copied = copy(buffer.data(), n);
  if (copied <= 0) return {};
  return std::string(buffer.data(), std::min<std::size_t>(copied, std::strlen(buffer.data())));
}

// A length the backend gives in the code page's bytes, as a bound on the UTF-8 length: Windows,
// too, lets a length call give more than the text's length. Errors (negative) pass unchanged.
long long Utf8LengthBound(long long ansi_length) {
  return ansi_length > 0 ? ansi_length * kMaxUtf8BytesPerAnsiByte : ansi_length;
}

// Copies as much of `utf8` as fits into `size` bytes with a NUL, never cutting a character.
int CopyOut(const std::string& utf8, char* buffer, long long size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::size_t n = std::min<std::size_t>(utf8.size(), static_cast<std::size_t>(size - 1));
  while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, utf8.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// What a list box wrote for LB_GETTEXT of `count` characters into `buffer` (zeroed before), in
// the code page. An ANSI caller gets the code page from Windows; Wine, asked across processes,
// writes UTF-16 (two bytes a character, then two zero bytes) and gives the count of characters.
// The reply is read as UTF-16 when its bytes hold `count` units without a zero unit and a zero
// unit after them, and converted as the A call would have given it. Text in the code page of
// two bytes or more never reads so: in the zeroed buffer, a zero unit follows its NUL. Text of
// one byte can, and is taken as the code page's (the two agree but for 0x80-0x9F, which UTF-16
// text never holds).
std::string ListReplyAnsi(const std::vector<char>& buffer, std::size_t count) {
  const auto bytes =
      static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin());
  if (bytes == count && count <= 1) return std::string(buffer.data(), bytes);
  if (2 * (count + 1) <= buffer.size()) {
    std::u16string units(count + 1, u'\0');
    for (std::size_t i = 0; i <= count; ++i) {
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(buffer[2 * i]) |
                                       static_cast<unsigned char>(buffer[2 * i + 1]) << 8);
    }
    if (units.find(u'\0') == count) {
      units.pop_back();
      return Utf16ToAnsi(units);
    }
  }
  return std::string(buffer.data(), std::min(bytes, count));
}

// The UTF-8 text of list item `index`, or false when the backend answers LB_ERR. Whatever the
// backend writes, the buffer holds it: it has room for the item as UTF-16 (see ListReplyAnsi)
// and a zeroed guard beyond that, which stays out of the reply.
bool ListItemUtf8(Desktop* d, Hwnd hwnd, WPARAM index, std::string* out) {
  constexpr std::size_t kGuard = 64;
  const LRESULT n = d->SendMessageA(hwnd, LB_GETTEXTLEN, index, 0);
  if (n == LB_ERR) return false;
  const std::size_t length = static_cast<std::size_t>(n < 0 ? 0 : n);
  std::vector<char> buffer(2 * (length + 1) + kGuard, '\0');
  const LRESULT copied =
      d->SendMessageA(hwnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == LB_ERR) return false;
  buffer.resize(buffer.size() - kGuard);
  const std::size_t count = static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, n < 0 ? 0 : n));
  *out = AnsiToUtf8(ListReplyAnsi(buffer, count));
  return true;
}

LRESULT ForwardMessage(Desktop* d, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                       std::string* shown) {
  switch (msg) {
    case WM_SETTEXT:
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lparam);
      if (text == nullptr) return d->SendMessageA(hwnd, msg, wparam, 0);
      const std::string ansi = Utf8ToAnsi(text);
      return d->SendMessageA(hwnd, msg, wparam, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    case WM_GETTEXT: {
      const std::string text =
          AnsiToUtf8(CopyAnsi(static_cast<long long>(wparam), [&](char* b, int n) {
            return d->SendMessageA(hwnd, WM_GETTEXT, n, reinterpret_cast<LPARAM>(b));
          }));
      const int copied =
          CopyOut(text, reinterpret_cast<char*>(lparam), static_cast<long long>(wparam));
      if (shown != nullptr) *shown = TraceText(text.substr(0, copied));
      return copied;
    }
    case WM_GETTEXTLENGTH:
    case LB_GETTEXTLEN:
      return static_cast<LRESULT>(Utf8LengthBound(d->SendMessageA(hwnd, msg, wparam, lparam)));
    case LB_GETTEXT: {
      // The caller sized the buffer with LB_GETTEXTLEN, as Windows expects: it holds the item in
      // the code page, and in UTF-8 too. The backend writes into a buffer of the call layer's.
      std::string item;
      if (!ListItemUtf8(d, hwnd, wparam, &item)) return LB_ERR;
      if (shown != nullptr) *shown = TraceText(item);
      char* buffer = reinterpret_cast<char*>(lparam);
      if (buffer == nullptr) return LB_ERR;
      std::memcpy(buffer, item.c_str(), item.size() + 1);
      return static_cast<LRESULT>(item.size());
    }
    default:
      return d->SendMessageA(hwnd, msg, wparam, lparam);
  }
}

std::string MessageArguments(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                             const std::string& shown) {
  std::string args = TraceHandle(hwnd) + ", " + MessageName(msg) + ", " + Number(wparam) + ", ";
  if (msg == WM_SETTEXT || msg == LB_ADDSTRING || msg == LB_INSERTSTRING) return args + shown;
  return args + Number(lparam);
}

// The installed desktop, for a call to forward to. Without one every window call finds nothing
// and does nothing, as an empty desktop would; the first such call of the process says why on
// standard error, so that a program that installed none is not left guessing.
Desktop* CallDesktop() {
  Desktop* desktop = Installed<Desktop>::Get();
  static std::atomic<bool> said{false};
  if (desktop == nullptr && !said.exchange(true)) {
    std::fputs(
        "idle: no desktop is installed, so the window calls find nothing: make an "
        "idle::SimulatedClient (<idle/testing.h>, idle::testing) or install a desktop\n",
        stderr);
  }
  return desktop;
}

}  // namespace

Desktop* InstalledDesktop() { return Installed<Desktop>::Get(); }

Hwnd FindWindowA(const char* class_name, const char* window_name) {
  Desktop* d = CallDesktop();
  Hwnd result = 0;
  if (d != nullptr) {
    const std::string cls = class_name ? Utf8ToAnsi(class_name) : std::string();
    const std::string name = window_name ? Utf8ToAnsi(window_name) : std::string();
    result =
        d->FindWindowA(class_name ? cls.c_str() : nullptr, window_name ? name.c_str() : nullptr);
  }
  if (TraceActive()) {
    TraceCall("FindWindowA", TraceText(class_name) + ", " + TraceText(window_name),
              TraceHandle(result));
  }
  return result;
}

Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name, const char* window_name) {
  Desktop* d = CallDesktop();
  Hwnd result = 0;
  if (d != nullptr) {
    const std::string cls = class_name ? Utf8ToAnsi(class_name) : std::string();
    const std::string name = window_name ? Utf8ToAnsi(window_name) : std::string();
    result = d->FindWindowExA(parent, child_after, class_name ? cls.c_str() : nullptr,
                              window_name ? name.c_str() : nullptr);
  }
  if (TraceActive()) {
    TraceCall("FindWindowExA",
              TraceHandle(parent) + ", " + TraceHandle(child_after) + ", " + TraceText(class_name) +
                  ", " + TraceText(window_name),
              TraceHandle(result));
  }
  return result;
}

LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Desktop* d = CallDesktop();
  std::string shown;
  const bool trace = TraceActive();
  if (trace && (msg == WM_SETTEXT || msg == LB_ADDSTRING || msg == LB_INSERTSTRING)) {
    shown = TraceText(reinterpret_cast<const char*>(lparam));
  }
  const LRESULT result =
      d != nullptr ? ForwardMessage(d, hwnd, msg, wparam, lparam, trace ? &shown : nullptr) : 0;
  if (trace) {
    std::string text = Number(result);
    if ((msg == WM_GETTEXT || msg == LB_GETTEXT) && !shown.empty()) text += " " + shown;
    TraceCall("SendMessageA", MessageArguments(hwnd, msg, wparam, lparam, shown), text);
  }
  return result;
}

BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Posted messages carry no texts: a pointer would outlive the caller's buffer.
  Desktop* d = CallDesktop();
  const BOOL result = d != nullptr ? d->PostMessageA(hwnd, msg, wparam, lparam) : 0;
  if (TraceActive()) {
    TraceCall("PostMessageA", MessageArguments(hwnd, msg, wparam, lparam, ""), Number(result));
  }
  return result;
}

int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) {
  Desktop* d = CallDesktop();
  std::string text;
  // Handle 0 names no window: Wine would answer with the desktop's text.
  if (d != nullptr && buffer != nullptr && hwnd != 0) {
    text = AnsiToUtf8(
        CopyAnsi(max_count, [&](char* b, int n) { return d->GetWindowTextA(hwnd, b, n); }));
  }
  const int copied = CopyOut(text, buffer, max_count);
  if (TraceActive()) {
    TraceCall("GetWindowTextA", TraceHandle(hwnd) + ", " + Number(max_count),
              Number(copied) + " " + TraceText(text.substr(0, copied)));
  }
  return copied;
}

int GetWindowTextLengthA(Hwnd hwnd) {
  Desktop* d = CallDesktop();
  const int result =
      d != nullptr ? static_cast<int>(Utf8LengthBound(d->GetWindowTextLengthA(hwnd))) : 0;
  if (TraceActive()) TraceCall("GetWindowTextLengthA", TraceHandle(hwnd), Number(result));
  return result;
}

int GetClassNameA(Hwnd hwnd, char* buffer, int max_count) {
  Desktop* d = CallDesktop();
  std::string name;
  if (d != nullptr && buffer != nullptr && hwnd != 0) {
    name = AnsiToUtf8(
        CopyAnsi(max_count, [&](char* b, int n) { return d->GetClassNameA(hwnd, b, n); }));
  }
  const int copied = CopyOut(name, buffer, max_count);
  if (TraceActive()) {
    TraceCall("GetClassNameA", TraceHandle(hwnd) + ", " + Number(max_count),
              Number(copied) + " " + TraceText(name.substr(0, copied)));
  }
  return copied;
}

DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) {
  Desktop* d = CallDesktop();
  DWORD pid = 0;
  const DWORD result = d != nullptr ? d->GetWindowThreadProcessId(hwnd, &pid) : 0;
  if (process_id != nullptr) *process_id = pid;
  if (TraceActive()) {
    TraceCall("GetWindowThreadProcessId", TraceHandle(hwnd),
              Number(result) + " pid " + Number(pid));
  }
  return result;
}

// The calls below carry no texts: they forward and trace.
#define IDLE_FORWARD(Result, Name, Params, Args, Shown, Format)   \
  Result Name Params {                                            \
    Desktop* d = CallDesktop();                                   \
    const Result result = d != nullptr ? d->Name Args : Result(); \
    if (TraceActive()) TraceCall(#Name, Shown, Format);           \
    return result;                                                \
  }

IDLE_FORWARD(BOOL, IsWindow, (Hwnd hwnd), (hwnd), TraceHandle(hwnd), Number(result))
IDLE_FORWARD(BOOL, IsWindowVisible, (Hwnd hwnd), (hwnd), TraceHandle(hwnd), Number(result))
IDLE_FORWARD(BOOL, ShowWindow, (Hwnd hwnd, int cmd_show), (hwnd, cmd_show),
             TraceHandle(hwnd) + ", " +
                 (cmd_show == SW_HIDE   ? std::string("SW_HIDE")
                  : cmd_show == SW_SHOW ? std::string("SW_SHOW")
                                        : Number(cmd_show)),
             Number(result))
IDLE_FORWARD(BOOL, SetWindowPos,
             (Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, UINT flags),
             (hwnd, insert_after, x, y, cx, cy, flags),
             TraceHandle(hwnd) + ", " +
                 (insert_after == HWND_TOPMOST     ? std::string("HWND_TOPMOST")
                  : insert_after == HWND_NOTOPMOST ? std::string("HWND_NOTOPMOST")
                                                   : TraceHandle(insert_after)) +
                 ", " + Number(x) + ", " + Number(y) + ", " + Number(cx) + ", " + Number(cy) +
                 ", " + Number(flags),
             Number(result))
IDLE_FORWARD(BOOL, ReleaseCapture, (), (), "", Number(result))
IDLE_FORWARD(BOOL, SetCursorPos, (int x, int y), (x, y), Number(x) + ", " + Number(y),
             Number(result))
IDLE_FORWARD(int, GetSystemMetrics, (int index), (index),
             index == SM_CXSCREEN   ? std::string("SM_CXSCREEN")
             : index == SM_CYSCREEN ? std::string("SM_CYSCREEN")
                                    : Number(index),
             Number(result))
IDLE_FORWARD(HMENU, GetMenu, (Hwnd hwnd), (hwnd), TraceHandle(hwnd), TraceHandle(result))
IDLE_FORWARD(HMENU, GetSubMenu, (HMENU menu, int position), (menu, position),
             TraceHandle(menu) + ", " + Number(position), TraceHandle(result))
IDLE_FORWARD(int, GetMenuItemCount, (HMENU menu), (menu), TraceHandle(menu), Number(result))
IDLE_FORWARD(UINT, GetMenuItemID, (HMENU menu, int position), (menu, position),
             TraceHandle(menu) + ", " + Number(position), Number(result))
IDLE_FORWARD(HANDLE, OpenProcess, (DWORD desired_access, BOOL inherit_handle, DWORD process_id),
             (desired_access, inherit_handle, process_id),
             Number(desired_access) + ", " + Number(inherit_handle) + ", " + Number(process_id),
             Number(static_cast<long long>(result)))
IDLE_FORWARD(BOOL, CloseHandle, (HANDLE handle), (handle), Number(static_cast<long long>(handle)),
             Number(result))
#undef IDLE_FORWARD

BOOL GetCursorPos(POINT* point) {
  Desktop* d = CallDesktop();
  POINT p;
  const BOOL result = d != nullptr ? d->GetCursorPos(&p) : 0;
  if (result && point != nullptr) *point = p;
  if (TraceActive())
    TraceCall("GetCursorPos", "", Number(result) + " " + Number(p.x) + "," + Number(p.y));
  return result;
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  Desktop* d = CallDesktop();
  std::string text;
  bool found = false;
  if (d != nullptr) {
    const int n = d->GetMenuStringA(menu, item, nullptr, 0, flags);
    if (n > 0) {
      std::vector<char> ansi(static_cast<std::size_t>(n) + 1, '\0');
      const int copied = d->GetMenuStringA(menu, item, ansi.data(), n + 1, flags);
      found = copied > 0;
      text = AnsiToUtf8(std::string(
          ansi.data(), std::min<std::size_t>(found ? copied : 0, std::strlen(ansi.data()))));
    } else {
      // An item without text and no item at all both give 0; only the item copies its text,
      // a NUL, into the buffer.
      char probe = 1;
      d->GetMenuStringA(menu, item, &probe, 1, flags);
      found = probe == '\0';
    }
  }
  // Like Windows, a call without a buffer or room gives the length; a failed one leaves the
  // buffer as it was.
  int result = 0;
  if (buffer == nullptr || max_count <= 0) {
    result = static_cast<int>(text.size());
  } else if (found) {
    result = CopyOut(text, buffer, max_count);
  }
  if (TraceActive()) {
    TraceCall("GetMenuStringA",
              TraceHandle(menu) + ", " + Number(item) + ", " + Number(max_count) + ", " +
                  (flags & MF_BYPOSITION ? "MF_BYPOSITION" : "MF_BYCOMMAND"),
              Number(result) + " " + TraceText(text.substr(0, result)));
  }
  return result;
}

BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer, std::size_t size,
                       std::size_t* bytes_read) {
  Desktop* d = CallDesktop();
  std::size_t read = 0;
  const BOOL result =
      d != nullptr ? d->ReadProcessMemory(process, base_address, buffer, size, &read) : 0;
  if (bytes_read != nullptr) *bytes_read = read;
  if (TraceActive()) {
    char address[24];
    std::snprintf(address, sizeof address, "0x%08llX",
                  static_cast<unsigned long long>(base_address));
    TraceCall("ReadProcessMemory",
              Number(static_cast<long long>(process)) + ", " + address + ", " + Number(size),
              Number(result) + " read " + Number(read));
  }
  return result;
}

}  // namespace idle
