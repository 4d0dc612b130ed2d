#pragma once
// The Win32 subset the library calls, shaped as the Windows functions: the same names, argument
// order and meaning of 0 and -1. Texts are the program's UTF-8; each call converts them to and
// from the ANSI code page and forwards to the installed backend (desktop.h, system.h), one call
// to the backend for each call here. Lengths that text calls give (GetWindowTextLengthA,
// WM_GETTEXTLENGTH, LB_GETTEXTLEN) are, as Windows allows, a bound: the length in the code page
// times kMaxUtf8BytesPerAnsiByte, so that a buffer of that length plus one always holds the
// UTF-8 text; the calls that copy a text give the bytes they copied. Each call makes one trace
// record while the trace is active, and the call observers are told of it (traced_desktop.h).

#include <cstddef>
#include <cstdint>

#include "idle/platform/types.h"

namespace idle {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using HANDLE = std::uintptr_t;  // a kernel handle (a process); 0 is none
using HMENU = std::uint32_t;    // 0 is none
using UINT_PTR = std::uintptr_t;
using DWORD = std::uint32_t;

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Window messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;   // wParam: the window that lost the focus, or 0
constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that takes it, or 0
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;  // lParam: the WINDOWPOS of the change
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_USER = 0x0400;

// The place of a mouse message (WM_LBUTTONDOWN, ...) in client coordinates, as MAKELPARAM puts
// it: x in the low word, y in the high word, each a signed 16-bit value.
constexpr LPARAM MakePointLparam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}

// Window styles.
constexpr DWORD WS_GROUP = 0x00020000;  // the first control of a group of radio buttons

// Edit box styles.
constexpr DWORD ES_MULTILINE = 0x0004;

// Buttons. The low four bits of a button's style are its kind.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr LRESULT BST_UNCHECKED = 0;
constexpr LRESULT BST_CHECKED = 1;
constexpr LRESULT BST_INDETERMINATE = 2;

// List boxes.
constexpr DWORD LBS_NOTIFY = 0x0001;  // tells the parent of clicks and double clicks
constexpr DWORD LBS_SORT = 0x0002;    // LB_ADDSTRING keeps the items sorted
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr LRESULT LB_ERR = -1;

// Combo boxes: the items of their list part, and the one selected.
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr LRESULT CB_ERR = -1;

// Virtual keys.
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
constexpr Hwnd HWND_TOP = 0;
constexpr Hwnd HWND_BOTTOM = 1;
constexpr Hwnd HWND_TOPMOST = 0xFFFFFFFFu;    // (HWND)-1
constexpr Hwnd HWND_NOTOPMOST = 0xFFFFFFFEu;  // (HWND)-2
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// What SetWindowPos changed, as WM_WINDOWPOSCHANGED tells the window: the arguments of the call.
struct WINDOWPOS {
  Hwnd hwnd = 0;
  Hwnd hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// System commands.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_CLOSE = 0xF060;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Menus: how an item is named (MF_BYCOMMAND, MF_BYPOSITION) and what an appended item is.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
// TrackPopupMenu: the menu's top left corner at the point given.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;

// Processes.
constexpr DWORD STANDARD_RIGHTS_REQUIRED = 0x000F0000;
constexpr DWORD PROCESS_VM_READ = 0x0010;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;

// Sound.
constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;

// user32
Hwnd FindWindowA(const char* class_name, const char* window_name);
Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name, const char* window_name);
LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count);
int GetWindowTextLengthA(Hwnd hwnd);
// The window's class name, cut to fit `max_count` bytes with the NUL; the count copied without
// the NUL, 0 for a gone window, handle 0 or no room.
int GetClassNameA(Hwnd hwnd, char* buffer, int max_count);
DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id);
BOOL IsWindow(Hwnd hwnd);
BOOL IsWindowVisible(Hwnd hwnd);
BOOL ShowWindow(Hwnd hwnd, int cmd_show);
BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL ReleaseCapture();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
int GetSystemMetrics(int index);
HMENU GetMenu(Hwnd hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags);

// kernel32
HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id);
BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer, std::size_t size,
                       std::size_t* bytes_read);
BOOL CloseHandle(HANDLE handle);

}  // namespace idle
