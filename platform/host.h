#pragma once
// The host face: what the owner of windows uses. A program that shows windows to others (the
// substitute client) creates them here with a message handler, changes and destroys them, runs
// timers on the program's clock, and owns a process id and memory that other processes read
// with OpenProcess and ReadProcessMemory. It speaks the ANSI code page, as Desktop does.
//
// Every call could be made by a real Windows program: a window's handler is its window
// procedure, DefaultHandler is DefWindowProc (with the behaviour of the standard class that the
// window is based on), memory is memory of the own process below 4 GiB. Install one with
// ScopedHost; the simulated desktop is one (platform/sim).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/installed.h"

namespace idle {

// A window procedure. It answers the messages sent or posted to its window and passes those it
// does not handle to Host::DefaultHandler.
using WindowHandler = std::function<LRESULT(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam)>;

// Place and size of a window in pixels; a child's place is relative to its parent.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The notification codes of a standard control, in the high word of WM_COMMAND's wParam.
constexpr WPARAM BN_CLICKED = 0;
constexpr WPARAM LBN_SELCHANGE = 1;
constexpr WPARAM LBN_DBLCLK = 2;
constexpr WPARAM LBN_SETFOCUS = 4;
constexpr WPARAM LBN_KILLFOCUS = 5;
constexpr WPARAM EN_SETFOCUS = 0x0100;
constexpr WPARAM EN_KILLFOCUS = 0x0200;
constexpr WPARAM EN_CHANGE = 0x0300;
constexpr WPARAM EN_UPDATE = 0x0400;
constexpr WPARAM MakeCommandWparam(int id, WPARAM code) {
  return (static_cast<WPARAM>(id) & 0xFFFF) | ((code & 0xFFFF) << 16);
}

// What a new window is.
struct WindowSpec {
  std::string class_name = {};  // its class, as FindWindowA sees it
  std::string caption = {};     // its caption or text
  // A short text saying what the window does, as a tool tip beside an icon shows it (a Win32
  // host writes it across the icon). It is no part of the caption: lookups do not see it.
  std::string tooltip = {};
  Hwnd parent = 0;  // 0: a top-level window
  // Its procedure; none: the default behaviour only.
  WindowHandler handler = {};
  // The standard control whose default behaviour DefaultHandler gives the window (a superclass
  // of it): "ListBox" (the LB_ messages), "Button" (BM_ messages, a click sends WM_COMMAND
  // BN_CLICKED to the parent), "Edit" (WM_CHAR types), "Static". Empty: the class itself when
  // it names one of these, else a plain window.
  std::string base_class = {};
  // Its Windows style: WS_GROUP and the style bits of its standard control (BS_ for a button,
  // LBS_ for a list box, ES_ for an edit box), with Windows' values and meaning. 0: the
  // control's default kind (a push button, an unsorted list box that tells its parent nothing,
  // a single-line edit box).
  DWORD style = 0;
  int id = 0;  // the control id that notifications to the parent carry
  WindowRect place = {};
  bool visible = true;
};

class Host {
 public:
  virtual ~Host() = default;

  // Windows. A top-level window goes on top of the z-order (under the topmost ones), a child
  // below its siblings, as CreateWindow places them. Gives 0 when the parent is gone.
  virtual Hwnd NewWindow(const WindowSpec& spec) = 0;
  // Sends WM_DESTROY to the window and then to its children, and removes them all. FALSE for a
  // window that is gone or already being destroyed.
  virtual BOOL DestroyWindow(Hwnd hwnd) = 0;
  // The behaviour of a window that its handler does not give itself (DefWindowProc).
  virtual LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  virtual LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  virtual BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  // Sets the window's caption or text with WM_SETTEXT, as SetWindowText does.
  virtual void SetText(Hwnd hwnd, std::string_view text) = 0;
  // Adds `text` at the end of the window's text, as the owner of an edit control adds a line to
  // it (EM_SETSEL to the end, then EM_REPLACESEL): what the text already holds is neither read
  // nor copied, so that the cost stays that of `text`.
  virtual void AppendText(Hwnd hwnd, std::string_view text) = 0;
  // The window's caption or text as stored (empty for a gone window).
  virtual std::string Text(Hwnd hwnd) = 0;
  virtual BOOL IsWindow(Hwnd hwnd) = 0;
  virtual BOOL ShowWindow(Hwnd hwnd, int cmd_show) = 0;
  // Moves the window in the z-order of its siblings, and places and sizes it (SWP_ flags).
  virtual BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                            UINT flags) = 0;
  // Puts the window on top of its siblings.
  void BringToTop(Hwnd hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

  // Menus, made as with the Windows calls of these names. CreateMenu makes a menu bar, which
  // SetMenu puts on a top-level window (0 takes it off; the menu it had is not destroyed);
  // CreatePopupMenu makes a menu to show as a popup or to append as a submenu. AppendMenuA adds
  // an item at the end: MF_STRING with its command id and text ("&" before the mnemonic, a Tab
  // before the shortcut text), MF_POPUP with the submenu's handle in place of an id, or
  // MF_SEPARATOR. DestroyMenu destroys a menu with its submenus; a window's menu bar goes with
  // the window. An item chosen reaches the window as WM_COMMAND with its id in the low word.
  virtual HMENU CreateMenu() = 0;
  virtual HMENU CreatePopupMenu() = 0;
  virtual BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) = 0;
  virtual BOOL SetMenu(Hwnd hwnd, HMENU menu) = 0;
  virtual BOOL DestroyMenu(HMENU menu) = 0;
  // Shows `menu` as a popup with its top left corner at (x, y) on the screen (TPM_ flags), for
  // `owner`, which hears the item chosen as WM_COMMAND. The popup is the system's top-level
  // "#32768" window, which takes the keys as a Windows popup menu does. On Windows the call
  // returns when the menu has closed; on the simulated desktop it returns at once and the menu
  // stays open until an item is chosen or it is dismissed: an owner relies on neither.
  virtual BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) = 0;

  // The own process and its memory. AllocateMemory gives the address of a new zeroed region
  // below 4 GiB, 0 when there is no room; WriteMemory fails (false) unless the whole range lies
  // in one region.
  virtual DWORD ProcessId() = 0;
  virtual std::uint32_t AllocateMemory(std::size_t size) = 0;
  virtual bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) = 0;
  virtual void FreeMemory(std::uint32_t address) = 0;

  // Time and timers on the program's clock. A timer runs inside the event pump's DoEvents once
  // `delay` seconds have passed, and again every `interval` seconds when that is above 0.
  virtual double Now() = 0;
  virtual TimerId StartTimer(double delay, std::function<void()> callback, double interval = 0) = 0;
  virtual void StopTimer(TimerId id) = 0;
};

// The installed host, or null.
Host* InstalledHost();

// Installs `host` for its lifetime and puts the one before back afterwards.
class ScopedHost : public ScopedInstall<Host> {
 public:
  using ScopedInstall::ScopedInstall;
};

}  // namespace idle
