#pragma once
// The window table of the simulated desktop: every window's record (class, text and name,
// parent, children in z-order topmost first, visibility, place, owning process, style,
// procedure and standard control), messages sent at once, the keyboard focus of each process,
// and the window calls that look windows up, show, move and destroy them. Handles are 32-bit,
// never 0 for a live window, never reused. Each change of a window calls `changed` once, after
// the change.
//
// Handlers run inside SendMessageA and may nest, send, create and destroy windows, their own
// included: a record may be gone after any message it sends.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/host.h"

namespace idle {

class SimControl;

// One window. Texts are in the code page.
struct SimWindow {
  Hwnd hwnd = 0;
  std::string class_name;
  std::string text;  // what WM_GETTEXT gives by default
  // The window's name as the system keeps it: its caption at creation, changed where the
  // default handling of WM_SETTEXT keeps the text. FindWindowA compares it, and another
  // process's GetWindowTextA reads it without a message. A control that keeps its text itself
  // (an edit box) has none: empty from its creation on.
  std::string name;
  std::string tooltip;
  Hwnd parent = 0;
  // Topmost first. A list, and each window's place in its siblings' list, so that a window is
  // moved, removed and looked up after in the same time however many siblings it has.
  std::list<Hwnd> children;
  std::list<Hwnd>::iterator entry;
  bool visible = true;
  bool topmost = false;
  bool destroying = false;
  DWORD process_id = 0;
  WindowRect place;
  int id = 0;
  DWORD style = 0;
  // Shared, so that they outlive a message that destroys their window.
  std::shared_ptr<WindowHandler> handler;
  std::shared_ptr<SimControl> control;  // null for a plain window
};

class SimWindowTable {
 public:
  explicit SimWindowTable(std::function<void()> changed);
  ~SimWindowTable();
  SimWindowTable(const SimWindowTable&) = delete;
  SimWindowTable& operator=(const SimWindowTable&) = delete;

  // The live window of that handle, or null (0 and gone handles included).
  SimWindow* Find(Hwnd hwnd);
  const SimWindow* Find(Hwnd hwnd) const;
  const std::list<Hwnd>& TopLevel() const { return top_level_; }

  // A new window owned by `process_id`, as Host::NewWindow makes it.
  Hwnd NewWindow(DWORD process_id, const WindowSpec& spec);
  BOOL DestroyWindow(Hwnd hwnd);
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void SetText(Hwnd hwnd, std::string_view text);
  void AppendText(Hwnd hwnd, std::string_view text);
  std::string Text(Hwnd hwnd) const;
  // Sends WM_COMMAND with the window's id and `code` to its parent, as a control tells of what
  // happened to it. Nothing for a top-level or gone window.
  void NotifyParent(Hwnd hwnd, WPARAM code);
  // Counts a change that a control made to its own state.
  void Changed() { changed_(); }
  // Gives the keyboard focus of the window's process to the window, as a control takes it when
  // pressed: the window that had it hears WM_KILLFOCUS, then this one WM_SETFOCUS. Each process
  // has a focus of its own (one thread each, as Windows keeps it a thread); nothing for a
  // window that has it already, or is gone. When the window with the focus, or one of its
  // parents, is destroyed, the focus goes to the parent of the one destroyed (to no window for
  // a top-level one), before any WM_DESTROY.
  void TakeFocus(Hwnd hwnd);

  Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                     const char* window_name) const;
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // As called by a window of `caller`: for its own windows a WM_GETTEXT or WM_GETTEXTLENGTH
  // sent to the window, for another process's windows their name.
  int GetWindowTextA(DWORD caller, Hwnd hwnd, char* buffer, int max_count);
  int GetWindowTextLengthA(DWORD caller, Hwnd hwnd);
  DWORD GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) const;
  BOOL IsWindow(Hwnd hwnd) const { return Find(hwnd) != nullptr ? 1 : 0; }
  BOOL IsWindowVisible(Hwnd hwnd) const;
  BOOL ShowWindow(Hwnd hwnd, int cmd_show);
  // As Windows: after a window that is no sibling it does nothing and succeeds; a top-level
  // window that it activates (no SWP_NOACTIVATE) ends on top of its group.
  BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, UINT flags);

 private:
  std::list<Hwnd>* Siblings(const SimWindow& window);
  // The first of `siblings` that is not topmost, `except` aside.
  std::list<Hwnd>::iterator FirstPlain(std::list<Hwnd>& siblings, Hwnd except);
  // Moves the window in its siblings' z-order as `insert_after` says (a sibling of it or an
  // HWND_ value), into the group of topmost windows or out of it.
  void PlaceInZOrder(SimWindow& window, Hwnd insert_after);
  // Moves the focus of `process` to `to` (0: no window), telling both windows.
  void MoveFocus(DWORD process, Hwnd to);
  // As the live window `hwnd` is destroyed: the focus leaves it and its children.
  void FocusLeaves(Hwnd hwnd);

  std::function<void()> changed_;
  std::unordered_map<Hwnd, std::unique_ptr<SimWindow>> windows_;
  std::list<Hwnd> top_level_;             // topmost first
  std::unordered_map<DWORD, Hwnd> focus_;  // by process
  Hwnd next_hwnd_ = 0x10;
};

// Copies at most `size` - 1 bytes of `text` and a NUL, as the text calls do; gives the count
// copied, 0 for no buffer.
int CopyText(std::string_view text, char* buffer, long long size);

}  // namespace idle
