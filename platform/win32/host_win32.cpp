// Every window of the host has the window property kWindowProperty, which leads to what the host
// keeps of it: the handler, and the procedure below it (the base). A window of a registered
// class meets the host's procedure with its first message, before CreateWindowExA returns; it
// is bound to what NewWindow made for it then. A window of a system class is subclassed once it
// exists, and its creation messages go to the system's procedure alone.

#include "idle/platform/win32/host_win32.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "idle/platform/ascii.h"
#include "idle/platform/clock.h"
#include "idle/platform/win32/convert_win32.h"

namespace idle {

struct Win32Host::Window {
  Win32Host* host = nullptr;
  bool placed_here = false;  // made without a place, and not placed by the program since
  std::shared_ptr<WindowHandler> handler;  // none: the base alone
  WNDPROC base = nullptr;                  // DefWindowProcA, or the control's procedure
  bool subclassed = false;                 // a window of a system class, the handler in front
  bool destroying = false;                 // WM_DESTROY has come
  bool edit = false;                       // an edit control, or based on one
  std::string tooltip;                     // what an icon does, drawn on it
};

namespace {

using win32::FromHwnd;
using win32::ToHwnd;

constexpr char kWindowProperty[] = "idle.Win32Host.window";
constexpr char kTimerClass[] = "idle.Win32Host.timers";
constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;

// The host whose NewWindow is making a window on this thread.
thread_local Win32Host* making = nullptr;

// The standard control a window is based on, spelt as Windows does, or "" for none.
std::string StandardBase(const WindowSpec& spec) {
  const std::string& base = spec.base_class.empty() ? spec.class_name : spec.base_class;
  for (const char* control : {"ListBox", "Button", "Edit", "Static"}) {
    if (ascii::EqualsNoCase(base, control)) return control;
  }
  return "";
}

bool IsDialogClass(const std::string& class_name) { return class_name == "#32770"; }

// A window's text as it stands.
std::string TextOf(HWND hwnd) {
  const int n = ::GetWindowTextLengthA(hwnd);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(hwnd, text.data(), n + 1)));
  return text;
}

// `text` in the area, its lines broken at the area's width, Tabs as columns; where the lines do
// not fit, the last ones show, as a view that keeps its newest line in sight does.
void DrawTextShowingTheEnd(HDC dc, const std::string& text, RECT area) {
  constexpr UINT kFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  RECT needed = area;
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &needed, kFormat | DT_CALCRECT);
  const LONG over = (needed.bottom - needed.top) - (area.bottom - area.top);
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  if (over > 0) area.top -= over;
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, kFormat);
  ::RestoreDC(dc, saved);
}

// An icon: a button's face with what it does written across it, in as many lines as it takes.
void DrawIcon(HDC dc, const std::string& tooltip, RECT area) {
  ::DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH);
  ::InflateRect(&area, -1, -2);
  RECT needed = area;
  constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  ::DrawTextA(dc, tooltip.c_str(), static_cast<int>(tooltip.size()), &needed,
              kFormat | DT_CALCRECT);
  const LONG spare = (area.bottom - area.top) - (needed.bottom - needed.top);
  if (spare > 0) area.top += spare / 2;
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::DrawTextA(dc, tooltip.c_str(), static_cast<int>(tooltip.size()), &area, kFormat);
}

// The style that makes a window of this base behave as the simulated desktop's controls do: a
// list box tells its parent of clicks (and shows its items' Tabs as columns), a single-line
// edit box takes text beyond its width.
DWORD Style(const WindowSpec& spec, const std::string& base) {
  DWORD style = spec.style;
  if (spec.visible) style |= WS_VISIBLE;
  if (spec.parent == 0) {
    return style | (IsDialogClass(spec.class_name) ? WS_POPUP | WS_CAPTION | WS_SYSMENU
                                                   : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  }
  style |= WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
  if (base == "ListBox") style |= LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL;
  if (base == "Edit") {
    style |= (style & ES_MULTILINE) != 0 ? ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
  }
  return style;
}

}  // namespace

// The window procedures, with the host's private parts at hand.
class Win32HostProcedures {
 public:
  // The behaviour of a plain window: DefWindowProcA's, but that a child shows its text (on
  // white, in a frame when it has a border, or as a label on its parent's grey without one), an
  // icon its tool tip, and any other its class's background; a child without a caption of its
  // own takes the keyboard focus when clicked, so that what is typed goes to it.
  static LRESULT CALLBACK Plain(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE);
    const bool child = (style & WS_CHILD) != 0;
    if (child && msg == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      RECT area;
      ::GetClientRect(hwnd, &area);
      const auto* window = static_cast<Win32Host::Window*>(::GetPropA(hwnd, kWindowProperty));
      const std::string text = (style & WS_CAPTION) == WS_CAPTION ? "" : TextOf(hwnd);
      ::SetBkMode(dc, TRANSPARENT);
      ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
      if (text.empty() && window != nullptr && !window->tooltip.empty()) {
        DrawIcon(dc, window->tooltip, area);
      } else if (!text.empty()) {
        const bool framed = (style & WS_BORDER) != 0;
        ::FillRect(dc, &area, ::GetSysColorBrush(framed ? COLOR_WINDOW : COLOR_BTNFACE));
        ::InflateRect(&area, -2, -1);
        DrawTextShowingTheEnd(dc, text, area);
      } else {
        auto brush = reinterpret_cast<HBRUSH>(::GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
        ::FillRect(dc, &area, brush != nullptr ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
      }
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    if (child && msg == WM_ERASEBKGND) return 1;  // WM_PAINT fills it all
    if (child && msg == WM_LBUTTONDOWN && (style & WS_CAPTION) != WS_CAPTION) ::SetFocus(hwnd);
    const LRESULT result = ::DefWindowProcA(hwnd, msg, wparam, lparam);
    if (child && msg == WM_SETTEXT) ::InvalidateRect(hwnd, nullptr, TRUE);
    return result;
  }

  static LRESULT CALLBACK Window(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* window = static_cast<Win32Host::Window*>(::GetPropA(hwnd, kWindowProperty));
    if (window == nullptr) {
      if (making == nullptr || !making->pending_)
        return ::DefWindowProcA(hwnd, msg, wparam, lparam);
      window = making->Bind(hwnd);
    }
    if (msg == WM_DESTROY) window->destroying = true;
    // A window made without a place that gets its first caption may tell a layout where it
    // goes.
    const bool captioning = msg == WM_SETTEXT && window->placed_here &&
                            window->host->layout_ != nullptr && ::GetWindowTextLengthA(hwnd) == 0;
    LRESULT result;
    if (window->handler) {
      // The handler may destroy its window: hold it for the call.
      const std::shared_ptr<WindowHandler> handler = window->handler;
      result = (*handler)(FromHwnd(hwnd), msg, wparam, lparam);
    } else {
      result = ::CallWindowProcA(window->base, hwnd, msg, wparam, lparam);
    }
    if (msg == WM_SIZE) window->host->PlaceChildren(FromHwnd(hwnd));
    if (captioning && ::GetWindowTextLengthA(hwnd) > 0) {
      window->host->PlaceChildren(FromHwnd(::GetParent(hwnd)));
    }
    if (msg == WM_NCDESTROY) {
      ::RemovePropA(hwnd, kWindowProperty);
      window->host->Forget(FromHwnd(hwnd));
    }
    return result;
  }

  static LRESULT CALLBACK Timers(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER) {
      auto* host = reinterpret_cast<Win32Host*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      if (host != nullptr) host->RunTimer(static_cast<TimerId>(wparam));
      return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wparam, lparam);
  }
};

Win32Host::Win32Host() : instance_(::GetModuleHandleA(nullptr)), timer_window_(nullptr) {
  WNDCLASSEXA timers{};
  timers.cbSize = sizeof timers;
  timers.lpfnWndProc = &Win32HostProcedures::Timers;
  timers.hInstance = static_cast<HINSTANCE>(instance_);
  timers.lpszClassName = kTimerClass;
  ::RegisterClassExA(&timers);  // a second host finds it registered
  HWND window = ::CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  static_cast<HINSTANCE>(instance_), nullptr);
  if (window != nullptr)
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  timer_window_ = window;
}

Win32Host::~Win32Host() {
  // The newest first, as the client closes its own.
  const std::vector<Hwnd> windows(top_level_.rbegin(), top_level_.rend());
  for (Hwnd hwnd : windows) ::DestroyWindow(ToHwnd(hwnd));
  // What is left has a parent that is not the host's and goes with it: it must not lead back
  // into a host that is gone.
  for (const auto& [hwnd, window] : windows_) {
    ::RemovePropA(ToHwnd(hwnd), kWindowProperty);
    if (window->subclassed) {
      ::SetWindowLongPtrA(ToHwnd(hwnd), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window->base));
    }
  }
  for (const auto& [id, timer] : timers_) ::KillTimer(static_cast<HWND>(timer_window_), id);
  if (timer_window_ != nullptr) ::DestroyWindow(static_cast<HWND>(timer_window_));
  for (const auto& [address, size] : regions_) {
    ::VirtualFree(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), 0, MEM_RELEASE);
  }
}

bool Win32Host::RegisterClassFor(const std::string& class_name, const std::string& base) {
  const std::string key = ascii::Lower(class_name);
  if (class_bases_.count(key) != 0) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  WNDPROC base_procedure = &Win32HostProcedures::Plain;
  if (!base.empty()) {
    // A superclass: the control's class as it is, but for its name, module and procedure.
    if (!::GetClassInfoExA(nullptr, base.c_str(), &wc)) return false;
    wc.cbSize = sizeof wc;
    base_procedure = wc.lpfnWndProc;
    wc.style &= ~CS_GLOBALCLASS;
  } else {
    wc.style = CS_DBLCLKS;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  }
  wc.lpfnWndProc = &Win32HostProcedures::Window;
  wc.hInstance = static_cast<HINSTANCE>(instance_);
  wc.lpszClassName = class_name.c_str();
  wc.lpszMenuName = nullptr;
  if (::RegisterClassExA(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  class_bases_[key] = reinterpret_cast<void*>(base_procedure);
  return true;
}

Hwnd Win32Host::NewWindow(const WindowSpec& spec) {
  HWND parent = spec.parent == 0 ? nullptr : ToHwnd(spec.parent);
  if (parent != nullptr && !::IsWindow(parent)) return 0;
  const std::string base = StandardBase(spec);
  // The system's own class: the dialog class, or a standard control's.
  const bool system_class = IsDialogClass(spec.class_name) ||
                            (!base.empty() && ascii::EqualsNoCase(spec.class_name, base));
  if (!system_class && !RegisterClassFor(spec.class_name, base)) return 0;

  auto window = std::make_unique<Window>();
  window->host = this;
  window->subclassed = system_class;
  window->edit = ascii::EqualsNoCase(base, "Edit");
  window->tooltip = spec.tooltip;
  if (spec.handler) window->handler = std::make_shared<WindowHandler>(spec.handler);
  if (!system_class) {
    window->base = reinterpret_cast<WNDPROC>(class_bases_[ascii::Lower(spec.class_name)]);
  }

  const WindowRect& place = spec.place;
  const bool sized = place.width > 0 && place.height > 0;
  window->placed_here = !sized && spec.parent != 0;
  int x = place.x, y = place.y, width = place.width, height = place.height;
  if (spec.parent == 0 && !sized) {
    x = y = CW_USEDEFAULT;
    width = IsDialogClass(spec.class_name) ? 360 : 480;
    height = IsDialogClass(spec.class_name) ? 160 : 360;
  }
  const DWORD ex_style = IsDialogClass(spec.class_name) ? WS_EX_DLGMODALFRAME : 0;
  // A child's id goes where a top-level window's menu would.
  ::HMENU menu_or_id =
      spec.parent == 0 ? nullptr : reinterpret_cast<::HMENU>(static_cast<std::intptr_t>(spec.id));

  Window* made = window.get();
  if (!system_class) pending_ = std::move(window);
  Win32Host* outer = making;
  making = this;
  HWND hwnd = ::CreateWindowExA(ex_style, spec.class_name.c_str(), spec.caption.c_str(),
                                Style(spec, base), x, y, width, height, parent, menu_or_id,
                                static_cast<HINSTANCE>(instance_), nullptr);
  making = outer;
  if (!system_class) {
    const bool bound = !pending_;
    pending_.reset();
    if (hwnd == nullptr || !bound) return 0;
  } else {
    if (hwnd == nullptr) return 0;
    windows_[FromHwnd(hwnd)] = std::move(window);
    ::SetPropA(hwnd, kWindowProperty, made);
    made->base = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32HostProcedures::Window)));
  }
  // The standard controls write in the font of the system's own dialogs, as the plain windows
  // do, not in the bold one they start with.
  if (!base.empty() || system_class) {
    ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<::WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                   FALSE);
  }
  if (spec.parent == 0) top_level_.insert(FromHwnd(hwnd));
  if (made->placed_here) PlaceChildren(spec.parent);
  if (spec.parent == 0 && !sized && layout_ != nullptr) layout_->Arrange(0, {FromHwnd(hwnd)});
  return FromHwnd(hwnd);
}

void Win32Host::PlaceChildren(Hwnd parent) {
  std::vector<HWND> unplaced;
  for (HWND child = ::GetWindow(ToHwnd(parent), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    auto it = windows_.find(FromHwnd(child));
    if (it != windows_.end() && it->second->placed_here) unplaced.push_back(child);
  }
  if (unplaced.empty()) return;
  if (layout_ != nullptr) {
    std::vector<Hwnd> windows;
    for (HWND child : unplaced) windows.push_back(FromHwnd(child));
    layout_->Arrange(parent, windows);
    return;
  }
  int columns = 1;
  while (columns * columns < static_cast<int>(unplaced.size())) ++columns;
  const int rows = (static_cast<int>(unplaced.size()) + columns - 1) / columns;
  RECT area;
  ::GetClientRect(ToHwnd(parent), &area);
  const int width = std::max<int>(1, (area.right - area.left) / columns);
  const int height = std::max<int>(1, (area.bottom - area.top) / rows);
  for (std::size_t i = 0; i < unplaced.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    ::SetWindowPos(unplaced[i], nullptr, column * width, row * height, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Win32Host::Window* Win32Host::Bind(void* handle) {
  HWND hwnd = static_cast<HWND>(handle);
  Window* window = pending_.get();
  windows_[FromHwnd(hwnd)] = std::move(pending_);
  ::SetPropA(hwnd, kWindowProperty, window);
  return window;
}

void Win32Host::Forget(Hwnd hwnd) {
  windows_.erase(hwnd);
  top_level_.erase(hwnd);
}

BOOL Win32Host::DestroyWindow(Hwnd hwnd) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end() && it->second->destroying) return FALSE;
  return ::DestroyWindow(ToHwnd(hwnd));
}

LRESULT Win32Host::DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || it->second->base == nullptr) {
    return ::DefWindowProcA(ToHwnd(hwnd), msg, wparam, lparam);
  }
  return ::CallWindowProcA(it->second->base, ToHwnd(hwnd), msg, wparam, lparam);
}

LRESULT Win32Host::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == 0) return 0;  // never a broadcast
  return ::SendMessageA(ToHwnd(hwnd), msg, wparam, lparam);
}

BOOL Win32Host::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == 0) return FALSE;  // never the thread's own queue
  return ::PostMessageA(ToHwnd(hwnd), msg, wparam, lparam);
}

void Win32Host::SetText(Hwnd hwnd, std::string_view text) {
  ::SetWindowTextA(ToHwnd(hwnd), std::string(text).c_str());
}

// An edit control takes the text at its end (the caret moved there, then the selection replaced),
// so that what it holds is not copied; any other window has its text set anew.
void Win32Host::AppendText(Hwnd hwnd, std::string_view text) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end() && it->second->edit) {
    HWND h = ToHwnd(hwnd);
    const LRESULT end = ::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageA(h, EM_SETSEL, static_cast<::WPARAM>(end), static_cast<::LPARAM>(end));
    ::SendMessageA(h, EM_REPLACESEL, FALSE, reinterpret_cast<::LPARAM>(std::string(text).c_str()));
    return;
  }
  SetText(hwnd, Text(hwnd) + std::string(text));
}

std::string Win32Host::Text(Hwnd hwnd) { return TextOf(ToHwnd(hwnd)); }

BOOL Win32Host::IsWindow(Hwnd hwnd) { return hwnd != 0 && ::IsWindow(ToHwnd(hwnd)); }

BOOL Win32Host::ShowWindow(Hwnd hwnd, int cmd_show) { return ::ShowWindow(ToHwnd(hwnd), cmd_show); }

BOOL Win32Host::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                             UINT flags) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end() && (flags & SWP_NOSIZE) == 0) it->second->placed_here = false;
  return ::SetWindowPos(ToHwnd(hwnd), ToHwnd(insert_after), x, y, cx, cy, flags);
}

DWORD Win32Host::ProcessId() { return ::GetCurrentProcessId(); }

std::uint32_t Win32Host::AllocateMemory(std::size_t size) {
  if (size == 0) size = 1;
  if (size >= kFourGiB) return 0;
  const auto below_4_gib = [size](void* p) {
    return p != nullptr && reinterpret_cast<std::uintptr_t>(p) + size <= kFourGiB;
  };
  void* memory = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!below_4_gib(memory)) {
    if (memory != nullptr) ::VirtualFree(memory, 0, MEM_RELEASE);
    memory = nullptr;
    // Where the system placed it too high, ask for a free place below 4 GiB by address.
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const std::uintptr_t granularity = system.dwAllocationGranularity;
    std::uintptr_t at = granularity;
    MEMORY_BASIC_INFORMATION region{};
    while (memory == nullptr && at + size <= kFourGiB &&
           ::VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) != 0) {
      const auto start = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
      const std::uintptr_t end = start + region.RegionSize;
      const std::uintptr_t aligned = (start + granularity - 1) / granularity * granularity;
      if (region.State == MEM_FREE && aligned + size <= end) {
        memory = ::VirtualAlloc(reinterpret_cast<void*>(aligned), size, MEM_RESERVE | MEM_COMMIT,
                                PAGE_READWRITE);
        if (memory != nullptr && !below_4_gib(memory)) {
          ::VirtualFree(memory, 0, MEM_RELEASE);
          memory = nullptr;
        }
      }
      at = end;
    }
  }
  if (memory == nullptr) return 0;
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(memory));
  regions_[address] = size;
  return address;
}

bool Win32Host::WriteMemory(std::uint32_t address, const void* data, std::size_t size) {
  auto it = regions_.upper_bound(address);
  if (it == regions_.begin()) return false;
  --it;
  const std::uint64_t offset = address - it->first;
  if (offset + size > it->second) return false;
  std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), data, size);
  return true;
}

void Win32Host::FreeMemory(std::uint32_t address) {
  auto it = regions_.find(address);
  if (it == regions_.end()) return;
  ::VirtualFree(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), 0, MEM_RELEASE);
  regions_.erase(it);
}

double Win32Host::Now() { return ProgramClock().Now(); }

TimerId Win32Host::StartTimer(double delay, std::function<void()> callback, double interval) {
  const TimerId id = next_timer_++;
  timers_[id] = Timer{std::move(callback), interval, false};
  const DWORD ms =
      std::max<DWORD>(USER_TIMER_MINIMUM, win32::Milliseconds(delay, USER_TIMER_MAXIMUM));
  ::SetTimer(static_cast<HWND>(timer_window_), id, ms, nullptr);
  return id;
}

void Win32Host::StopTimer(TimerId id) {
  if (timers_.erase(id) != 0) ::KillTimer(static_cast<HWND>(timer_window_), id);
}

void Win32Host::RunTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  const std::function<void()> callback = it->second.callback;  // it may stop its own timer
  if (it->second.interval <= 0) {
    ::KillTimer(static_cast<HWND>(timer_window_), id);
    timers_.erase(it);
  } else if (!it->second.repeating) {
    it->second.repeating = true;
    const DWORD ms = std::max<DWORD>(USER_TIMER_MINIMUM,
                                     win32::Milliseconds(it->second.interval, USER_TIMER_MAXIMUM));
    ::SetTimer(static_cast<HWND>(timer_window_), id, ms, nullptr);  // the same timer, reset
  }
  callback();
}

idle::HMENU Win32Host::CreateMenu() { return win32::FromHmenu(::CreateMenu()); }
idle::HMENU Win32Host::CreatePopupMenu() { return win32::FromHmenu(::CreatePopupMenu()); }

BOOL Win32Host::AppendMenuA(idle::HMENU menu, idle::UINT flags, idle::UINT_PTR id_or_submenu,
                            const char* text) {
  // A submenu's handle stands where an item's id would, widened as Windows widens handles.
  const ::UINT_PTR item =
      (flags & MF_POPUP) != 0
          ? reinterpret_cast<::UINT_PTR>(win32::ToHmenu(static_cast<std::uint32_t>(id_or_submenu)))
          : static_cast<::UINT_PTR>(id_or_submenu);
  return ::AppendMenuA(win32::ToHmenu(menu), flags, item, text);
}

BOOL Win32Host::SetMenu(Hwnd hwnd, idle::HMENU menu) {
  return ::SetMenu(ToHwnd(hwnd), win32::ToHmenu(menu));
}

BOOL Win32Host::DestroyMenu(idle::HMENU menu) { return ::DestroyMenu(win32::ToHmenu(menu)); }

BOOL Win32Host::TrackPopupMenu(idle::HMENU menu, idle::UINT flags, int x, int y, Hwnd owner) {
  // The system's menu loop wants its owner in the foreground, or the menu does not close when
  // the user clicks elsewhere; the command reaches the owner as WM_COMMAND.
  ::SetForegroundWindow(ToHwnd(owner));
  return ::TrackPopupMenu(win32::ToHmenu(menu), flags, x, y, 0, ToHwnd(owner), nullptr);
}

}  // namespace idle
