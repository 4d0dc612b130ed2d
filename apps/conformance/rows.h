#pragma once
// The words the conformance table is written in. A row names the windows it builds, the steps it
// takes on them (platform calls) and which of the steps' answers make its answer; a kind of row
// (Row, TypingRow, ButtonRow, ListClickRow) or a case written as code (Case) becomes a case of the
// table (MakeTable). A step's answer is what the call gave, as the call layer hands it to the
// library; a text read also says whether the call wrote past the buffer it was given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "idle/apps/conformance/cases.h"
#include "idle/apps/conformance/window_maker.h"

namespace idle::conformance {

// A number as the answers write it.
std::string Num(long long value);

// The window a step names: one that its row built, by its place in the row's list of windows (0
// the first, then the ones that Make steps build), or one of these.
constexpr int kNoWindow = -1;        // handle 0
constexpr int kDesktop = kNoWindow;  // as a parent: the top-level windows
constexpr int kOtherWindow = -2;     // the second process's windows (OtherScene)
constexpr int kOtherEdit = -3;
constexpr int kOtherButton = -4;
constexpr int kOtherLabel = -5;
constexpr int kOtherList = -6;

// A window to build: a top-level one, or a child of a window built before it.
struct Window {
  WindowRequest request;           // its parent is the handle of `parent`
  int parent = kNoWindow;          // kNoWindow: a top-level window
  std::vector<std::string> items;  // a list box's, added in order with LB_ADDSTRING
};

Window Top(std::string caption = "", std::string class_name = kWindowClass, bool visible = true);
Window Child(int parent, std::string class_name, std::string caption = "", DWORD style = 0,
             int id = 1, WindowRect place = {10, 10, 100, 20}, bool visible = true);
// A list box holding `items`.
Window List(int parent, DWORD style, std::vector<std::string> items, int id = 7,
            WindowRect place = {10, 10, 120, 150});

// The usual builds: a top-level parent (kParent) and one control of it (kControl).
constexpr int kParent = 0;
constexpr int kControl = 1;
std::vector<Window> EditBox(DWORD style = 0);                              // "edits", id 3
std::vector<Window> ButtonBox(DWORD style, std::string text = "Box");      // "buttons", id 5
std::vector<Window> ListBox(DWORD style, std::vector<std::string> items);  // "lists", List
// A top-level "parent" and static controls of it with these captions, made in order (1, 2, ...).
std::vector<Window> Statics(std::vector<std::string> captions);

// The windows of a row while it runs, and what its steps keep for the ones after them.
class Scene {
 public:
  // Builds `windows` in order; what their parents heard of it is dropped.
  Scene(WindowMaker& maker, const std::vector<Window>& windows);
  // Destroys the top-level windows, the last built first, and runs what they posted.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The window that `target` names (0 for kNoWindow). A target the row has not built is a
  // defect of the table: the program ends, naming it.
  Hwnd Get(int target);
  // Builds one more window, the next place of the list.
  void Make(const Window& window);
  WindowMaker& maker() { return maker_; }
  // The bytes that the last ReadMemory step read.
  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  WindowMaker& maker_;
  std::vector<Hwnd> windows_;
  std::vector<Hwnd> top_level_;
  std::vector<unsigned char> bytes_;
};

struct Step {
  std::function<std::string(Scene&)> run;  // takes the step and gives its answer
  bool read = false;                       // whether the row's answer holds that answer
};

// ---- acts: their answers are read only when asked ----
Step Ask(Step act);
// Texts given to steps are of static storage (literals, the table's constants) or null.
Step Send(int target, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);  // answers the result
Step SendText(int target, UINT msg, WPARAM wparam, const char* text);   // lparam: the text
// wparam `size`, lparam a buffer of `size` bytes: for WM_GETTEXT's count alone.
Step SendInto(int target, UINT msg, std::size_t size);
Step Post(int target, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
Step Pump();  // runs the posted messages of this process's windows
// A place in a window's client area: a point, or the middle of a list box's item (at x 20, by
// the item height that LB_GETITEMHEIGHT gives when the step runs).
struct Spot {
  int x = 0;
  int y = 0;
  int item = -1;
};
Spot At(int x, int y);
Spot OnItem(int index);
Step Press(int target, Spot spot);        // WM_LBUTTONDOWN, sent
Step Release(int target, Spot spot);      // WM_LBUTTONUP, sent
Step Click(int target, Spot spot);        // both, sent
Step PostedClick(int target, Spot spot);  // both, posted, then Pump
Step DoubleClick(int target, Spot spot);  // WM_LBUTTONDBLCLK, sent
Step SpaceKey(int target);                // WM_KEYDOWN and WM_KEYUP of the space bar
Step Type(int target, const char* keys);  // each byte as WM_CHAR
constexpr UINT kNoMoveSize = SWP_NOMOVE | SWP_NOSIZE;
Step SetPos(int target, Hwnd insert_after, UINT flags);  // SetWindowPos to 0, 0, 0 by 0
Step SetPosBehind(int target, int after, UINT flags);    // insert_after: a window of the row
Step Show(int target, int cmd_show);
Step Destroy(int target);  // as the maker destroys windows
Step Forget(int target);   // what the window heard so far is dropped
Step Make(Window window);
// ReadProcessMemory of the second process through a handle of `access`, `size` bytes from
// `offset` into its memory (ReadMemoryAt: from `address`): "opened|not opened ok N read N". The
// bytes read (0xAB where nothing was) are kept for FirstByte and RightBytes.
Step ReadMemory(std::uint64_t offset, std::size_t size, DWORD access = PROCESS_VM_READ);
Step ReadMemoryAt(std::uint64_t address, std::size_t size);

// ---- reads ----
Step Text(int target);                       // WM_GETTEXT: the text alone
Step Caption(int target);                    // GetWindowTextA: the text alone
Step WindowText(int target, int size);       // GetWindowTextA into `size` bytes: count, text
Step WindowTextCount(int target, int size);  // the same, its count alone
Step MessageText(int target, WPARAM size);   // WM_GETTEXT into `size` bytes: count, text
Step Length(int target);                     // GetWindowTextLengthA
Step Check(int target);                      // BM_GETCHECK
// What the window heard from its children since the last look, "id:code,..." or "none", the
// notifications of the keyboard focus left out (the library waits for none); HeardWithFocus
// keeps them, named "setfocus" and "killfocus" (those of list boxes and edit boxes).
Step Heard(int target);
Step HeardWithFocus(int target);
Step Items(int target);                    // every item's text by LB_GETTEXT: "[a|b]"
Step ItemReply(int target, WPARAM index);  // LB_GETTEXTLEN, then LB_GETTEXT into that + 1
Step Selected(int target, WPARAM index);   // whether LB_GETSEL is positive
// The captions of the children of class `class_name` of `parent` in z-order, "a,b,c".
Step Order(int parent, const char* class_name);
// What FindWindowA (FindWindowExA) found: "it" (`expected`), "another" or "none".
Step Find(const char* class_name, const char* caption, int expected);
Step FindEx(int parent, int after, const char* class_name, const char* caption, int expected);
Step Alive(int target);                // IsWindow
Step Visible(int target);              // IsWindowVisible
Step ClassOf(int target);              // GetClassNameA into 64 bytes: count and name
Step ClassName(int target, int size);  // GetClassNameA into `size` bytes: count, text
Step ThreadAndProcess(int target);     // GetWindowThreadProcessId: the thread, the process
Step MenuOf(int target);               // GetMenu
Step FirstByte();                      // the first byte that ReadMemory read
Step RightBytes();                     // how many of them hold what the second process wrote

// The general kind: windows, steps, and the answer made of the steps that are read: each "{}"
// of `answer` the next one's answer, or, where `answer` is empty, all of them joined by spaces.
struct Row {
  const char* name;
  std::vector<Window> build;
  std::vector<Step> steps;
  std::string answer = {};
  const char* known = nullptr;  // as Case::known
};

// An edit box (EditBox) given a text by WM_SETTEXT, unless null, then typed into: its text, and
// what its parent heard of it all: "TEXT heard HEARD".
struct TypingRow {
  const char* name;
  DWORD style;
  const char* set;
  const char* typed;
};

// A button of `style` (ButtonBox), the acts done to it, then its check and what its parent
// heard: "check N heard HEARD".
struct ButtonRow {
  const char* name;
  DWORD style;
  std::vector<Step> acts;
};

// A list box of `style` holding `items` (ListBox), the acts done to it, then its selection and
// what its parent heard: "cursel N heard HEARD".
struct ListClickRow {
  const char* name;
  DWORD style;
  std::vector<std::string> items;
  std::vector<Step> acts;
};

using Entry = std::variant<Row, TypingRow, ButtonRow, ListClickRow, Case>;

// The entries' cases, in order. A row whose answer has places for more or fewer reads than its
// steps give is a defect of the table: the program ends, naming it.
std::vector<Case> MakeTable(std::vector<Entry> entries);

}  // namespace idle::conformance
