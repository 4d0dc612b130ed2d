// The call layer: each function converts its texts between UTF-8 and the ANSI code page and
// forwards to the installed backend. While the calls are watched (call_watch.h) it goes through
// the tracing backend, which writes the record and tells the observers.

#include "idle/platform/api.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "idle/platform/call_watch.h"
#include "idle/platform/codepage.h"
#include "idle/platform/desktop.h"
#include "idle/platform/traced_desktop.h"

namespace idle {
namespace {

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
// and a zeroed guard beyond that, which stays out of the reply. A combo box's item is read the
// same way, with CB_GETLBTEXTLEN and CB_GETLBTEXT (`combo`).
bool ListItemUtf8(Desktop* d, Hwnd hwnd, WPARAM index, std::string* out, bool combo = false) {
  constexpr std::size_t kGuard = 64;
  const LRESULT n = d->SendMessageA(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
  if (n == LB_ERR) return false;
  const std::size_t length = static_cast<std::size_t>(n < 0 ? 0 : n);
  std::vector<char> buffer(2 * (length + 1) + kGuard, '\0');
  const LRESULT copied = d->SendMessageA(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, index,
                                         reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == LB_ERR) return false;
  buffer.resize(buffer.size() - kGuard);
  const std::size_t count = static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, n < 0 ? 0 : n));
  *out = AnsiToUtf8(ListReplyAnsi(buffer, count));
  return true;
}

LRESULT ForwardMessage(Desktop* d, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SETTEXT:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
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
      return CopyOut(text, reinterpret_cast<char*>(lparam), static_cast<long long>(wparam));
    }
    case WM_GETTEXTLENGTH:
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN:
      return static_cast<LRESULT>(Utf8LengthBound(d->SendMessageA(hwnd, msg, wparam, lparam)));
    case LB_GETTEXT:
    case CB_GETLBTEXT: {
      // The caller sized the buffer with LB_GETTEXTLEN, as Windows expects: it holds the item in
      // the code page, and in UTF-8 too. The backend writes into a buffer of the call layer's.
      std::string item;
      if (!ListItemUtf8(d, hwnd, wparam, &item, msg == CB_GETLBTEXT)) return LB_ERR;
      char* buffer = reinterpret_cast<char*>(lparam);
      if (buffer == nullptr) return LB_ERR;
      std::memcpy(buffer, item.c_str(), item.size() + 1);
      return static_cast<LRESULT>(item.size());
    }
    default:
      return d->SendMessageA(hwnd, msg, wparam, lparam);
  }
}

// A text argument in the code page, or null where the caller gave none.
class AnsiArg {
 public:
  explicit AnsiArg(const char* utf8) : null_(utf8 == nullptr) {
    if (!null_) text_ = Utf8ToAnsi(utf8);
  }
  const char* get() const { return null_ ? nullptr : text_.c_str(); }

 private:
  bool null_;
  std::string text_;
};

// The installed desktop as the program speaks to it: texts in UTF-8, converted to and from the
// code page at each call. It holds nothing: each call finds the backend installed at the time,
// and without one finds nothing and does nothing.
class Utf8Desktop final : public Desktop {
 public:
  Hwnd FindWindowA(const char* class_name, const char* window_name) override {
    Desktop* d = Installed<Desktop>::Get();
    return d != nullptr ? d->FindWindowA(AnsiArg(class_name).get(), AnsiArg(window_name).get()) : 0;
  }

  Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                     const char* window_name) override {
    Desktop* d = Installed<Desktop>::Get();
    return d != nullptr ? d->FindWindowExA(parent, child_after, AnsiArg(class_name).get(),
                                           AnsiArg(window_name).get())
                        : 0;
  }

  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    Desktop* d = Installed<Desktop>::Get();
    return d != nullptr ? ForwardMessage(d, hwnd, msg, wparam, lparam) : 0;
  }

  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    // Posted messages carry no texts: a pointer would outlive the caller's buffer.
    Desktop* d = Installed<Desktop>::Get();
    return d != nullptr ? d->PostMessageA(hwnd, msg, wparam, lparam) : 0;
  }

  int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) override {
    Desktop* d = Installed<Desktop>::Get();
    std::string text;
    // Handle 0 names no window: Wine would answer with the desktop's text.
    if (d != nullptr && buffer != nullptr && hwnd != 0) {
      text = AnsiToUtf8(
          CopyAnsi(max_count, [&](char* b, int n) { return d->GetWindowTextA(hwnd, b, n); }));
    }
    return CopyOut(text, buffer, max_count);
  }

  int GetWindowTextLengthA(Hwnd hwnd) override {
    Desktop* d = Installed<Desktop>::Get();
    return d != nullptr ? static_cast<int>(Utf8LengthBound(d->GetWindowTextLengthA(hwnd))) : 0;
  }

  int GetClassNameA(Hwnd hwnd, char* buffer, int max_count) override {
    Desktop* d = Installed<Desktop>::Get();
    std::string name;
    if (d != nullptr && buffer != nullptr && hwnd != 0) {
      name = AnsiToUtf8(
          CopyAnsi(max_count, [&](char* b, int n) { return d->GetClassNameA(hwnd, b, n); }));
    }
    return CopyOut(name, buffer, max_count);
  }

  DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) override {
    Desktop* d = Installed<Desktop>::Get();
    DWORD pid = 0;
    const DWORD result = d != nullptr ? d->GetWindowThreadProcessId(hwnd, &pid) : 0;
    if (process_id != nullptr) *process_id = pid;
    return result;
  }

  BOOL GetCursorPos(POINT* point) override {
    Desktop* d = Installed<Desktop>::Get();
    POINT p;
    const BOOL result = d != nullptr ? d->GetCursorPos(&p) : 0;
    if (result && point != nullptr) *point = p;
    return result;
  }

  int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) override {
    Desktop* d = Installed<Desktop>::Get();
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
    if (buffer == nullptr || max_count <= 0) return static_cast<int>(text.size());
    return found ? CopyOut(text, buffer, max_count) : 0;
  }

  BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                         std::size_t size, std::size_t* bytes_read) override {
    Desktop* d = Installed<Desktop>::Get();
    std::size_t read = 0;
    const BOOL result =
        d != nullptr ? d->ReadProcessMemory(process, base_address, buffer, size, &read) : 0;
    if (bytes_read != nullptr) *bytes_read = read;
    return result;
  }

// The calls below carry no texts: they forward as they are.
#define IDLE_FORWARD(Result, Name, Params, Args)   \
  Result Name Params override {                    \
    Desktop* d = Installed<Desktop>::Get();        \
    return d != nullptr ? d->Name Args : Result(); \
  }
  IDLE_FORWARD(BOOL, IsWindow, (Hwnd hwnd), (hwnd))
  IDLE_FORWARD(BOOL, IsWindowVisible, (Hwnd hwnd), (hwnd))
  IDLE_FORWARD(BOOL, ShowWindow, (Hwnd hwnd, int cmd_show), (hwnd, cmd_show))
  IDLE_FORWARD(BOOL, SetWindowPos,
               (Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, UINT flags),
               (hwnd, insert_after, x, y, cx, cy, flags))
  IDLE_FORWARD(BOOL, ReleaseCapture, (), ())
  IDLE_FORWARD(BOOL, SetCursorPos, (int x, int y), (x, y))
  IDLE_FORWARD(int, GetSystemMetrics, (int index), (index))
  IDLE_FORWARD(HMENU, GetMenu, (Hwnd hwnd), (hwnd))
  IDLE_FORWARD(HMENU, GetSubMenu, (HMENU menu, int position), (menu, position))
  IDLE_FORWARD(int, GetMenuItemCount, (HMENU menu), (menu))
  IDLE_FORWARD(UINT, GetMenuItemID, (HMENU menu, int position), (menu, position))
  IDLE_FORWARD(HANDLE, OpenProcess, (DWORD desired_access, BOOL inherit_handle, DWORD process_id),
               (desired_access, inherit_handle, process_id))
  IDLE_FORWARD(BOOL, CloseHandle, (HANDLE handle), (handle))
#undef IDLE_FORWARD
};

// Without a desktop every window call finds nothing and does nothing, as an empty desktop
// would; the first such call of the process says why on standard error, so that a program that
// installed none is not left guessing.
void SayOnceThatNoDesktopIsInstalled() {
  static std::atomic<bool> said{false};
  if (said.exchange(true)) return;
  std::fputs(
      "idle: no desktop is installed, so the window calls find nothing: make an "
      "idle::SimulatedClient (<idle/testing.h>, idle::testing) or install a desktop\n",
      stderr);
}

// Makes `call` on the converting face of the installed desktop, through the tracing backend while
// the calls are watched. Both are made for the call, since neither holds more than the way down;
// unwatched, the converting face is called directly, not through its table of functions.
template <typename Call>
auto Forward(const Call& call) {
  if (Installed<Desktop>::Get() == nullptr) SayOnceThatNoDesktopIsInstalled();
  Utf8Desktop converting;
  if (!CallsWatched()) return call(converting);
  TracedDesktop traced(&converting);
  return call(traced);
}

}  // namespace

Desktop* InstalledDesktop() { return Installed<Desktop>::Get(); }

// Each call below hands its arguments on as they are.
#define IDLE_CALL(Result, Name, Params, Args)             \
  Result Name Params {                                    \
    return Forward([&](auto& d) { return d.Name Args; }); \
  }
IDLE_CALL(Hwnd, FindWindowA, (const char* class_name, const char* window_name),
          (class_name, window_name))
IDLE_CALL(Hwnd, FindWindowExA,
          (Hwnd parent, Hwnd child_after, const char* class_name, const char* window_name),
          (parent, child_after, class_name, window_name))
IDLE_CALL(LRESULT, SendMessageA, (Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam),
          (hwnd, msg, wparam, lparam))
IDLE_CALL(BOOL, PostMessageA, (Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam),
          (hwnd, msg, wparam, lparam))
IDLE_CALL(int, GetWindowTextA, (Hwnd hwnd, char* buffer, int max_count), (hwnd, buffer, max_count))
IDLE_CALL(int, GetWindowTextLengthA, (Hwnd hwnd), (hwnd))
IDLE_CALL(int, GetClassNameA, (Hwnd hwnd, char* buffer, int max_count), (hwnd, buffer, max_count))
IDLE_CALL(DWORD, GetWindowThreadProcessId, (Hwnd hwnd, DWORD* process_id), (hwnd, process_id))
IDLE_CALL(BOOL, IsWindow, (Hwnd hwnd), (hwnd))
IDLE_CALL(BOOL, IsWindowVisible, (Hwnd hwnd), (hwnd))
IDLE_CALL(BOOL, ShowWindow, (Hwnd hwnd, int cmd_show), (hwnd, cmd_show))
IDLE_CALL(BOOL, SetWindowPos,
          (Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, UINT flags),
          (hwnd, insert_after, x, y, cx, cy, flags))
IDLE_CALL(BOOL, ReleaseCapture, (), ())
IDLE_CALL(BOOL, SetCursorPos, (int x, int y), (x, y))
IDLE_CALL(int, GetSystemMetrics, (int index), (index))
IDLE_CALL(HMENU, GetMenu, (Hwnd hwnd), (hwnd))
IDLE_CALL(HMENU, GetSubMenu, (HMENU menu, int position), (menu, position))
IDLE_CALL(int, GetMenuItemCount, (HMENU menu), (menu))
IDLE_CALL(UINT, GetMenuItemID, (HMENU menu, int position), (menu, position))
IDLE_CALL(int, GetMenuStringA, (HMENU menu, UINT item, char* buffer, int max_count, UINT flags),
          (menu, item, buffer, max_count, flags))
IDLE_CALL(HANDLE, OpenProcess, (DWORD desired_access, BOOL inherit_handle, DWORD process_id),
          (desired_access, inherit_handle, process_id))
IDLE_CALL(BOOL, ReadProcessMemory,
          (HANDLE process, std::uintptr_t base_address, void* buffer, std::size_t size,
           std::size_t* bytes_read),
          (process, base_address, buffer, size, bytes_read))
IDLE_CALL(BOOL, CloseHandle, (HANDLE handle), (handle))
#undef IDLE_CALL

BOOL GetCursorPos(POINT* point) {
  return Forward([&](auto& d) { return d.GetCursorPos(point); });
}

}  // namespace idle
