// The cases. Each makes its own windows (a Scope destroys them afterwards) and answers with what
// the calls gave, the counts and texts as the call layer hands them to the library. A text
// reply also says whether the call wrote past the buffer it was given.

#include "apps/conformance/cases.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace idle::conformance {
namespace {

std::string Num(long long value) { return std::to_string(value); }

// Windows of one case, destroyed when the case ends, with the messages they posted.
class Scope {
 public:
  explicit Scope(WindowMaker& maker) : maker_(maker) {}
  ~Scope() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      if (IsWindow(*it)) maker_.Destroy(*it);
    }
    maker_.Pump();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  Hwnd Top(const std::string& caption = "", const std::string& class_name = kWindowClass,
           bool visible = true) {
    WindowRequest request;
    request.class_name = class_name;
    request.caption = caption;
    request.visible = visible;
    const Hwnd hwnd = maker_.Make(request);
    made_.push_back(hwnd);
    return hwnd;
  }

  Hwnd Child(Hwnd parent, const std::string& class_name, const std::string& text = "",
             DWORD style = 0, int id = 1, WindowRect place = {10, 10, 100, 20},
             bool visible = true) {
    WindowRequest request;
    request.class_name = class_name;
    request.caption = text;
    request.parent = parent;
    request.style = style;
    request.id = id;
    request.place = place;
    request.visible = visible;
    return maker_.Make(request);
  }

  // A list box of `parent` (id 7) holding `items`, added in order with LB_ADDSTRING.
  Hwnd List(Hwnd parent, DWORD style, std::initializer_list<const char*> items) {
    const Hwnd list = Child(parent, "ListBox", "", style, 7, {10, 10, 120, 150});
    for (const char* item : items) SendMessageA(list, LB_ADDSTRING, 0, Text(item));
    return list;
  }

  WindowMaker& maker() { return maker_; }

  static LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

 private:
  WindowMaker& maker_;
  std::vector<Hwnd> made_;
};

// What a text call put into a buffer that it was told has `size` bytes: its count and text, or
// that it wrote no NUL there, and whether it wrote past those bytes. `buffer` has four bytes
// more, all '#' before the call.
std::string Reply(long long count, const std::vector<char>& buffer, std::size_t size) {
  std::string out = Num(count);
  const void* nul = std::memchr(buffer.data(), '\0', size);
  if (nul == nullptr) {
    out += " no-NUL";
  } else {
    out += " \"" + std::string(buffer.data()) + "\"";
  }
  if (std::string(buffer.data() + size, 4) != "####") out += " OVERRUN";
  return out;
}

std::vector<char> Guarded(std::size_t size) { return std::vector<char>(size + 4, '#'); }

std::string WindowText(Hwnd hwnd, int size) {
  std::vector<char> buffer = Guarded(size < 0 ? 0 : size);
  const int count = GetWindowTextA(hwnd, buffer.data(), size);
  return Reply(count, buffer, size < 0 ? 0 : size);
}

std::string MessageText(Hwnd hwnd, WPARAM size) {
  std::vector<char> buffer = Guarded(size);
  const LRESULT count =
      SendMessageA(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer.data()));
  return Reply(count, buffer, size);
}

// The text alone, by WM_GETTEXT.
std::string Text(Hwnd hwnd) {
  char buffer[512] = {};
  SendMessageA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// The caption alone, by GetWindowTextA.
std::string Caption(Hwnd hwnd) {
  char buffer[512] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

// LB_GETTEXT into a buffer of LB_GETTEXTLEN + 1 bytes, as the library reads an item.
std::string ItemReply(Hwnd list, WPARAM index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return "len ERR";
  const std::size_t size = static_cast<std::size_t>(length < 0 ? 0 : length) + 1;
  std::vector<char> buffer = Guarded(size);
  const LRESULT count =
      SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  return "len " + Num(length) + " text " + Reply(count, buffer, size);
}

// Every item's text, by LB_GETTEXT, separated by "|".
std::string Items(Hwnd list) {
  std::string out;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count && i < 50; ++i) {
    char buffer[512] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    if (i > 0) out += '|';
    out += buffer;
  }
  return "[" + out + "]";
}

// The captions of `parent`'s children of `class_name` in z-order (0: the top-level windows).
std::string Order(Hwnd parent, const char* class_name) {
  std::string out;
  Hwnd previous = 0;
  for (int i = 0; i < 50; ++i) {
    previous = FindWindowExA(parent, previous, class_name, nullptr);
    if (previous == 0) break;
    if (!out.empty()) out += ',';
    out += Caption(previous);
  }
  return out;
}

bool IsFocusNotification(WPARAM code) {
  // EN_SETFOCUS, EN_KILLFOCUS, LBN_SETFOCUS, LBN_KILLFOCUS.
  return code == 0x0100 || code == 0x0200 || code == 4 || code == 5;
}

std::string CodeName(WPARAM code) {
  switch (code) {
    case BN_CLICKED:  // as well as LBN_ERRSPACE, which no case here provokes
      return "clicked";
    case LBN_SELCHANGE:
      return "selchange";
    case LBN_DBLCLK:
      return "dblclk";
    case EN_CHANGE:
      return "change";
    case EN_UPDATE:
      return "update";
    default:
      return "0x" + Num(static_cast<long long>(code));
  }
}

// What `parent` heard from its children since the last look. The simulated desktop has no
// keyboard focus, and the library waits for no focus notification: those are left out.
std::string Heard(WindowMaker& maker, Hwnd parent) {
  std::string out;
  for (const WindowMaker::Notification& heard : maker.TakeHeard(parent)) {
    if (IsFocusNotification(heard.code)) continue;
    if (!out.empty()) out += ',';
    out += Num(heard.id) + ":" + CodeName(heard.code);
  }
  return out.empty() ? "none" : out;
}

constexpr WPARAM kLeftButton = 0x0001;  // MK_LBUTTON

// Sends the message, or posts it.
void Deliver(bool posted, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (posted) {
    PostMessageA(hwnd, msg, wparam, lparam);
  } else {
    SendMessageA(hwnd, msg, wparam, lparam);
  }
}
void Press(Hwnd hwnd, int x, int y, bool posted = false) {
  Deliver(posted, hwnd, WM_LBUTTONDOWN, kLeftButton, MakePointLparam(x, y));
}
void Release(Hwnd hwnd, int x, int y, bool posted = false) {
  Deliver(posted, hwnd, WM_LBUTTONUP, 0, MakePointLparam(x, y));
}
void Click(Hwnd hwnd, int x, int y) {
  Press(hwnd, x, y);
  Release(hwnd, x, y);
}
void PostedClick(WindowMaker& maker, Hwnd hwnd, int x, int y) {
  Press(hwnd, x, y, true);
  Release(hwnd, x, y, true);
  maker.Pump();
}

void SpaceKey(Hwnd hwnd) {
  SendMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0x00390001);
  SendMessageA(hwnd, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
}

void Type(Hwnd hwnd, const char* keys) {
  for (const char* c = keys; *c != '\0'; ++c) {
    SendMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(*c), 1);
  }
}

LRESULT Check(Hwnd button) { return SendMessageA(button, BM_GETCHECK, 0, 0); }

// The middle of list item `index`, by the list's own item height.
int ItemY(Hwnd list, int index) {
  const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  return index * height + height / 2;
}

std::string Found(Hwnd found, Hwnd expected) {
  if (found == 0) return "none";
  return found == expected ? "it" : "another";
}

// ---- the table's families ----

// An edit box (id 3) in a parent, with what the parent heard so far taken away.
struct EditBox {
  explicit EditBox(Scope& scope, DWORD style = 0)
      : parent(scope.Top("edits")), edit(scope.Child(parent, "Edit", "", style, 3)) {
    scope.maker().TakeHeard(parent);
  }
  Hwnd parent;
  Hwnd edit;
};

// A button (id 5) of `style` in a parent.
struct ButtonBox {
  ButtonBox(Scope& scope, DWORD style, const char* text = "Box")
      : parent(scope.Top("buttons")),
        button(scope.Child(parent, "Button", text, style, 5, {10, 10, 100, 20})) {
    scope.maker().TakeHeard(parent);
  }
  Hwnd parent;
  Hwnd button;
};

std::string CheckAndHeard(Scope& scope, const ButtonBox& box) {
  return "check " + Num(Check(box.button)) + " heard " + Heard(scope.maker(), box.parent);
}

// A button of kStyle, what kAct does to it, and what came of it.
template <DWORD kStyle, void (*kAct)(WindowMaker&, Hwnd)>
std::string ButtonAfter(WindowMaker& m) {
  Scope s(m);
  ButtonBox box(s, kStyle);
  kAct(m, box.button);
  return CheckAndHeard(s, box);
}

void ClickIt(WindowMaker&, Hwnd b) { Click(b, 5, 5); }
void ClickTwice(WindowMaker&, Hwnd b) {
  Click(b, 5, 5);
  Click(b, 50, 15);
}
void PostClick(WindowMaker& m, Hwnd b) { PostedClick(m, b, 5, 5); }
void PressSpace(WindowMaker&, Hwnd b) { SpaceKey(b); }
void ReleaseOutside(WindowMaker&, Hwnd b) {
  Press(b, 5, 5);
  Release(b, 150, 5);
}
void ReleaseOnly(WindowMaker&, Hwnd b) { Release(b, 5, 5); }
void PressOnly(WindowMaker&, Hwnd b) { Press(b, 5, 5); }
void SetCheck2(WindowMaker&, Hwnd b) { SendMessageA(b, BM_SETCHECK, 2, 0); }
void SetCheckMinus1(WindowMaker&, Hwnd b) {
  SendMessageA(b, BM_SETCHECK, static_cast<WPARAM>(-1), 0);
}
void SetCheckedThenClick(WindowMaker&, Hwnd b) {
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  Click(b, 5, 5);
}
void SetChecked(WindowMaker&, Hwnd b) { SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0); }

// ReadProcessMemory of `size` bytes at `address` of the second process, through a handle with
// `access`: the call's answer and count, and the bytes into `bytes` (0xAB before the call).
std::string ReadOther(WindowMaker& m, std::uint64_t address, std::size_t size,
                      std::vector<unsigned char>* bytes = nullptr, DWORD access = PROCESS_VM_READ) {
  const HANDLE process = OpenProcess(access, 0, m.Other().process_id);
  std::vector<unsigned char> read_into(size, 0xAB);
  std::size_t read = 99;
  const BOOL ok = ReadProcessMemory(process, address, read_into.data(), size, &read);
  CloseHandle(process);
  if (bytes != nullptr) *bytes = read_into;
  return std::string(process != 0 ? "opened" : "not opened") + " ok " + Num(ok) + " read " +
         Num(static_cast<long long>(read));
}

// Why the backends may answer differently, where they do.
const char kWineEditKeepsNoName[] =
    "Wine defect: Wine's edit control keeps the text it was made with to itself and leaves the "
    "window's own text empty, which is what GetWindowTextA reads of another process's window "
    "(it sends no WM_GETTEXT across processes); Windows' edit control leaves it the text it was "
    "made with, as the simulated desktop does";
const char kWineReadsInaccessibleMemory[] =
    "Wine defect: Wine's ReadProcessMemory reads pages of the other process that are not "
    "committed (as zeros); Windows documents that \"the entire area to be read must be "
    "accessible, and if it is not accessible, the function fails\", as the simulated desktop's "
    "does";
const char kWineNullItemUninitialised[] =
    "Wine defect: for a null text, Wine's list box adds an item whose text is bytes that no one "
    "gave it (two, \"E4\", here); the simulated desktop adds an empty item";

// Edit boxes: WM_SETTEXT (unless null), then each byte typed as WM_CHAR; the text, and what the
// parent heard of it all.
struct EditRun {
  const char* name;
  DWORD style;
  const char* set;
  const char* typed;
};
constexpr EditRun kEditRuns[] = {
    {"edit.settext_then_char_types_at_start", 0, "abc", "x"},
    {"edit.settext_then_backspace_changes_nothing", 0, "abc", "\b"},
    {"edit.typing_into_empty_box", 0, nullptr, "ab c"},
    {"edit.typing_then_backspace", 0, nullptr, "abc\b\bd"},
    {"edit.backspace_at_the_start_tells_nothing", 0, nullptr, "\b"},
    {"edit.enter_and_tab_type_nothing", 0, nullptr, "a\r\tb"},
    {"edit.multiline_settext_tells_nothing", ES_MULTILINE, "abc", ""},
    {"edit.multiline_char_tells_parent", ES_MULTILINE, nullptr, "q"},
};

std::vector<Case> MakeCases();

void AddEditRuns(std::vector<Case>& cases) {
  for (const EditRun& run : kEditRuns) {
    cases.push_back({run.name, [run](WindowMaker& m) {
                       Scope s(m);
                       EditBox box(s, run.style);
                       if (run.set != nullptr) {
                         SendMessageA(box.edit, WM_SETTEXT, 0, Scope::Text(run.set));
                       }
                       Type(box.edit, run.typed);
                       return Text(box.edit) + " heard " + Heard(m, box.parent);
                     }});
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  AddEditRuns(cases);
  for (Case& c : MakeCases()) cases.push_back(std::move(c));
  return cases;
}

std::vector<Case> MakeCases() {
  return {
      // ---- edit boxes ----
      {"edit.settext_tells_parent",
       [](WindowMaker& m) {
         Scope s(m);
         EditBox box(s);
         const LRESULT result = SendMessageA(box.edit, WM_SETTEXT, 0, Scope::Text("abc"));
         return "result " + Num(result) + " heard " + Heard(m, box.parent);
       }},
      {"edit.char_tells_parent",
       [](WindowMaker& m) {
         Scope s(m);
         EditBox box(s);
         const LRESULT result = SendMessageA(box.edit, WM_CHAR, 'x', 1);
         return "result " + Num(result) + " heard " + Heard(m, box.parent);
       }},
      {"edit.settext_twice_keeps_caret_at_start",
       [](WindowMaker& m) {
         Scope s(m);
         EditBox box(s);
         Type(box.edit, "zz");
         SendMessageA(box.edit, WM_SETTEXT, 0, Scope::Text("keyword"));
         Type(box.edit, " ");
         return Text(box.edit);
       }},
      {"edit.cp1252_char",
       [](WindowMaker& m) {
         Scope s(m);
         EditBox box(s);
         SendMessageA(box.edit, WM_CHAR, 0xE9, 1);  // é in code page 1252
         Type(box.edit, "t");
         return Text(box.edit) + " length " + Num(SendMessageA(box.edit, WM_GETTEXTLENGTH, 0, 0));
       }},
      {"edit.settext_null_empties",
       [](WindowMaker& m) {
         Scope s(m);
         EditBox box(s);
         SendMessageA(box.edit, WM_SETTEXT, 0, Scope::Text("abc"));
         const LRESULT result = SendMessageA(box.edit, WM_SETTEXT, 0, 0);
         return "result " + Num(result) + " " + MessageText(box.edit, 16);
       }},

      // ---- buttons ----
      {"checkbox.click_sent_toggles", ButtonAfter<BS_AUTOCHECKBOX, ClickIt>},
      {"checkbox.second_click_clears", ButtonAfter<BS_AUTOCHECKBOX, ClickTwice>},
      {"checkbox.click_posted_toggles", ButtonAfter<BS_AUTOCHECKBOX, PostClick>},
      {"checkbox.space_key_toggles", ButtonAfter<BS_AUTOCHECKBOX, PressSpace>},
      {"checkbox.release_outside_does_not_click", ButtonAfter<BS_AUTOCHECKBOX, ReleaseOutside>},
      {"checkbox.release_without_press_does_not_click", ButtonAfter<BS_AUTOCHECKBOX, ReleaseOnly>},
      {"checkbox.press_alone_does_not_click", ButtonAfter<BS_AUTOCHECKBOX, PressOnly>},
      {"checkbox.setcheck_2_reads_checked",
       [](WindowMaker& m) {
         Scope s(m);
         ButtonBox box(s, BS_AUTOCHECKBOX);
         const LRESULT result = SendMessageA(box.button, BM_SETCHECK, 2, 0);
         return "result " + Num(result) + " " + CheckAndHeard(s, box);
       }},
      {"checkbox.setcheck_minus_1_reads_checked", ButtonAfter<BS_AUTOCHECKBOX, SetCheckMinus1>},
      {"checkbox.setcheck_then_click_clears", ButtonAfter<BS_AUTOCHECKBOX, SetCheckedThenClick>},
      {"checkbox.plain_click_tells_but_keeps_check", ButtonAfter<BS_CHECKBOX, ClickIt>},
      {"checkbox.plain_setcheck_2_reads_checked", ButtonAfter<BS_CHECKBOX, SetCheck2>},
      {"checkbox.3state_setcheck_2", ButtonAfter<BS_3STATE, SetCheck2>},
      {"checkbox.3state_setcheck_minus_1", ButtonAfter<BS_3STATE, SetCheckMinus1>},
      {"checkbox.auto3state_clicks_cycle",
       [](WindowMaker& m) {
         Scope s(m);
         ButtonBox box(s, BS_AUTO3STATE);
         std::string out;
         for (int i = 0; i < 3; ++i) {
           Click(box.button, 5, 5);
           out += Num(Check(box.button)) + " ";
         }
         return out + "heard " + Heard(m, box.parent);
       }},
      {"button.push_click_tells", ButtonAfter<BS_PUSHBUTTON, ClickIt>},
      {"button.push_setcheck_keeps_0", ButtonAfter<BS_PUSHBUTTON, SetChecked>},
      {"button.push_space_key_tells", ButtonAfter<BS_PUSHBUTTON, PressSpace>},
      {"button.push_posted_click_tells", ButtonAfter<BS_DEFPUSHBUTTON, PostClick>},
      {"radio.auto_click_clears_the_group",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("radios");
         const Hwnd a =
             s.Child(parent, "Button", "a", BS_AUTORADIOBUTTON | WS_GROUP, 11, {10, 10, 80, 20});
         const Hwnd b = s.Child(parent, "Button", "b", BS_AUTORADIOBUTTON, 12, {10, 40, 80, 20});
         Click(a, 5, 5);
         const std::string first = Num(Check(a)) + Num(Check(b));
         Click(b, 5, 5);
         return first + " " + Num(Check(a)) + Num(Check(b)) + " heard " + Heard(m, parent);
       }},
      {"radio.plain_click_keeps_check", ButtonAfter<BS_RADIOBUTTON, ClickIt>},

      // ---- FindWindowA and FindWindowExA ----
      {"find.caption_exact",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Lobby");
         return Found(FindWindowA(kWindowClass, "Lobby"), w);
       }},
      {"find.caption_ascii_other_case",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Lobby");
         return Found(FindWindowA(kWindowClass, "LOBBY"), w) + " " +
                Found(FindWindowA(kWindowClass, "lobby"), w);
       }},
      {"find.caption_cp1252_upper_finds_lower",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Caf\xC3\xA9");
         return Found(FindWindowA(kWindowClass, "CAF\xC3\x89"), w);
       }},
      {"find.caption_cp1252_lower_finds_upper",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("CAF\xC3\x89");
         return Found(FindWindowA(kWindowClass, "caf\xC3\xA9"), w);
       }},
      {"find.caption_cp1252_pairs_beyond_latin1",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8");  // ŠŒŽŸ
         return Found(FindWindowA(kWindowClass, "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF"), w);
       }},
      {"find.caption_sharp_s_is_not_ss",
       [](WindowMaker& m) {
         Scope s(m);
         s.Top(
             "Stra\xC3\x9F"
             "e");
         return Found(FindWindowA(kWindowClass, "STRASSE"), 0);
       }},
      {"find.caption_must_match_whole",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Lobby");
         return Found(FindWindowA(kWindowClass, "Lob"), w) + " " +
                Found(FindWindowA(kWindowClass, "Lobby 2"), w) + " " +
                Found(FindWindowA(kWindowClass, " Lobby"), w);
       }},
      {"find.class_other_case",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Class case");
         return Found(FindWindowA("CONFWINDOW", "Class case"), w);
       }},
      {"find.class_alone",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("only", "ConfAlone");
         return Found(FindWindowA("ConfAlone", nullptr), w);
       }},
      {"find.empty_caption_matches_empty",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("", "ConfEmpty");
         const Hwnd named = s.Top("named", "ConfNamed");
         return Found(FindWindowA("ConfEmpty", ""), w) + " " +
                Found(FindWindowA("ConfNamed", ""), named);
       }},
      {"find.hidden_window",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Hidden one", kWindowClass, false);
         return Found(FindWindowA(kWindowClass, "Hidden one"), w);
       }},
      {"find.outside_cp1252_becomes_question_mark",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("\xCE\xA9mega");  // Ωmega
         return Found(FindWindowA(kWindowClass, "?mega"), w) + " " +
                Found(FindWindowA(kWindowClass, "\xCE\xA3mega"), w);  // Σmega
       }},
      {"findex.child_caption_other_case",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd ok = s.Child(parent, "Button", "Send Now");
         return Found(FindWindowExA(parent, 0, "button", "SEND NOW"), ok);
       }},
      {"findex.children_in_order_then_none",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         s.Child(parent, "Static", "one");
         s.Child(parent, "Button", "skip");
         s.Child(parent, "Static", "two");
         return Order(parent, "Static");
       }},
      {"findex.after_a_window_that_is_no_child",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd other = s.Top("other");
         s.Child(parent, "Static", "one");
         const Hwnd stranger = s.Child(other, "Static", "stranger");
         return Found(FindWindowExA(parent, stranger, "Static", nullptr), 0);
       }},
      {"findex.grandchildren_are_not_children",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd middle = s.Child(parent, kWindowClass, "middle", 0, 1, {0, 0, 200, 100});
         s.Child(middle, "Static", "deep");
         return Found(FindWindowExA(parent, 0, "Static", "deep"), 0) + " " +
                Order(middle, "Static");
       }},
      {"findex.top_level_with_parent_0",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Top one", "ConfTopOne");
         return Found(FindWindowExA(0, 0, "ConfTopOne", "top ONE"), w);
       }},

      // ---- another process's windows ----
      {"other.getwindowtext_gives_created_text",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         SendMessageA(o.edit, WM_SETTEXT, 0, Scope::Text("changed"));
         return WindowText(o.edit, 64);
       },
       kWineEditKeepsNoName},
      {"other.wm_gettext_gives_current_text",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         SendMessageA(o.edit, WM_SETTEXT, 0, Scope::Text("changed"));
         return MessageText(o.edit, 64);
       }},
      {"other.lengths_of_edit",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         SendMessageA(o.edit, WM_SETTEXT, 0, Scope::Text("changed again"));
         return "GetWindowTextLengthA " + Num(GetWindowTextLengthA(o.edit)) + " WM_GETTEXTLENGTH " +
                Num(SendMessageA(o.edit, WM_GETTEXTLENGTH, 0, 0));
       },
       kWineEditKeepsNoName},
      {"other.caption_of_top_level",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         return WindowText(o.window, 64) + " length " + Num(GetWindowTextLengthA(o.window));
       }},
      {"other.button_and_label_texts",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         return Caption(o.button) + " " + Caption(o.label) + " " + Text(o.button) + " " +
                Text(o.label);
       }},
      {"other.settext_on_label_changes_its_caption",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         SendMessageA(o.label, WM_SETTEXT, 0, Scope::Text("Relabelled"));
         const std::string out = Caption(o.label);
         SendMessageA(o.label, WM_SETTEXT, 0, Scope::Text(kOtherLabelText));
         return out;
       }},
      {"other.find_edit_by_created_text",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         SendMessageA(o.edit, WM_SETTEXT, 0, Scope::Text("changed"));
         return Found(FindWindowExA(o.window, 0, "Edit", kOtherEditText), o.edit) + " " +
                Found(FindWindowExA(o.window, 0, "Edit", "changed"), o.edit);
       },
       kWineEditKeepsNoName},
      {"other.find_window_of_other_process",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         return Found(FindWindowA("ConfOther", "OTHER PROCESS"), o.window);
       }},
      {"other.list_items",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         return "count " + Num(SendMessageA(o.list, LB_GETCOUNT, 0, 0)) + " " + Items(o.list);
       }},
      {"other.list_gettext_ascii", [](WindowMaker& m) { return ItemReply(m.Other().list, 0); }},
      {"other.list_gettext_cp1252", [](WindowMaker& m) { return ItemReply(m.Other().list, 1); }},
      {"other.list_gettext_outside_cp1252",
       [](WindowMaker& m) { return ItemReply(m.Other().list, 2); }},
      {"other.list_gettext_past_the_end",
       [](WindowMaker& m) { return ItemReply(m.Other().list, 3); }},
      {"other.list_gettext_repeated_reads",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         int same = 0;
         const std::string first = ItemReply(o.list, 1);
         for (int i = 0; i < 20; ++i) same += ItemReply(o.list, 1) == first ? 1 : 0;
         return Num(same) + " of 20 alike";
       }},
      {"class.names_of_windows_and_controls",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         std::string out;
         for (const Hwnd hwnd : {o.window, o.edit, o.button, o.label, o.list}) {
           char buffer[64] = {};
           out += Num(GetClassNameA(hwnd, buffer, sizeof buffer)) + " " + buffer + "; ";
         }
         return out;
       }},
      {"class.buffer_sizes_and_gone_windows",
       [](WindowMaker& m) {
         Hwnd gone;
         std::string out;
         {
           Scope s(m);
           gone = s.Top("named");
           for (const int size : {11, 10, 5, 1}) {
             std::vector<char> buffer = Guarded(size);
             out += Reply(GetClassNameA(gone, buffer.data(), size), buffer, size) + "; ";
           }
         }
         std::vector<char> buffer = Guarded(8);
         return out + "gone " + Reply(GetClassNameA(gone, buffer.data(), 8), buffer, 8) +
                "; zero " + Reply(GetClassNameA(0, buffer.data(), 8), buffer, 8);
       }},
      {"other.process_and_thread_ids",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         DWORD pid = 0;
         const DWORD thread = GetWindowThreadProcessId(o.edit, &pid);
         return std::string(pid == o.process_id ? "its process" : "another process") +
                (pid == m.ProcessId() ? " (ours)" : "") + (thread != 0 ? " thread" : " no thread");
       }},
      {"own.process_id",
       [](WindowMaker& m) {
         Scope s(m);
         DWORD pid = 0;
         const DWORD thread = GetWindowThreadProcessId(s.Top("mine"), &pid);
         return std::string(pid == m.ProcessId() ? "ours" : "not ours") +
                (thread != 0 ? " thread" : " no thread");
       }},

      // ---- process memory ----
      {"memory.read_whole_region",
       [](WindowMaker& m) {
         std::vector<unsigned char> bytes;
         const std::string out = ReadOther(m, m.Other().memory, kOtherMemorySize, &bytes);
         std::size_t right = 0;
         for (std::size_t i = 0; i < bytes.size(); ++i) right += bytes[i] == OtherMemoryByte(i);
         return out + " right " + Num(static_cast<long long>(right));
       }},
      {"memory.read_last_byte",
       [](WindowMaker& m) {
         std::vector<unsigned char> byte;
         const std::string out = ReadOther(m, m.Other().memory + kOtherMemorySize - 1, 1, &byte);
         return out + " byte " + Num(byte[0]) + " expected " +
                Num(OtherMemoryByte(kOtherMemorySize - 1));
       }},
      {"memory.read_across_the_end_fails",
       [](WindowMaker& m) { return ReadOther(m, m.Other().memory + kOtherMemorySize - 16, 32); },
       kWineReadsInaccessibleMemory},
      {"memory.read_past_the_end_fails",
       [](WindowMaker& m) {
         std::vector<unsigned char> byte;
         const std::string out = ReadOther(m, m.Other().memory + kOtherMemorySize, 1, &byte);
         return out + " byte " + Num(byte[0]);
       },
       kWineReadsInaccessibleMemory},
      {"memory.read_address_0_fails", [](WindowMaker& m) { return ReadOther(m, 0, 8); }},
      {"memory.read_nothing_succeeds",
       [](WindowMaker& m) { return ReadOther(m, m.Other().memory, 0); }},
      {"memory.read_with_handle_0_fails",
       [](WindowMaker& m) {
         unsigned char byte = 0;
         std::size_t read = 99;
         const BOOL ok = ReadProcessMemory(0, m.Other().memory, &byte, 1, &read);
         return "ok " + Num(ok) + " read " + Num(read);
       }},
      {"memory.read_after_close_fails",
       [](WindowMaker& m) {
         const OtherScene& o = m.Other();
         const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, o.process_id);
         const BOOL closed = CloseHandle(process);
         unsigned char byte = 0;
         std::size_t read = 99;
         const BOOL ok = ReadProcessMemory(process, o.memory, &byte, 1, &read);
         return "closed " + Num(closed) + " ok " + Num(ok) + " read " + Num(read);
       }},
      {"memory.open_without_read_access",
       [](WindowMaker& m) {
         return ReadOther(m, m.Other().memory, 1, nullptr, PROCESS_QUERY_INFORMATION);
       }},
      {"memory.open_process_0_fails",
       [](WindowMaker& m) { return Num(OpenProcess(PROCESS_VM_READ, 0, 0) != 0); }},
      {"memory.close_handle_0_fails", [](WindowMaker& m) { return Num(CloseHandle(0)); }},
      {"memory.own_process_memory",
       [](WindowMaker& m) {
         const std::uint64_t address = m.Allocate("own bytes");
         const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, m.ProcessId());
         char bytes[10] = {};
         std::size_t read = 0;
         const BOOL ok = ReadProcessMemory(process, address, bytes, 9, &read);
         CloseHandle(process);
         return "ok " + Num(ok) + " read " + Num(read) + " \"" + bytes + "\"";
       }},

      // ---- list boxes ----
      {"list.addstring_gives_indices",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {});
         std::string out;
         for (const char* item : {"b", "a", "c"}) {
           out += Num(SendMessageA(list, LB_ADDSTRING, 0, Scope::Text(item))) + " ";
         }
         return out + Items(list);
       }},
      {"list.sorted_keeps_order",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), LBS_SORT, {});
         std::string out;
         for (const char* item : {"pear", "Apple", "fig", "banana", "Cherry"}) {
           out += Num(SendMessageA(list, LB_ADDSTRING, 0, Scope::Text(item))) + " ";
         }
         return out + Items(list);
       }},
      {"list.sorted_equal_but_case",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), LBS_SORT, {"bob", "ann"});
         const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, Scope::Text("Ann"));
         return "at " + Num(at) + " " + Items(list);
       }},
      {"list.sorted_insertstring_goes_where_told",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), LBS_SORT, {"a", "c"});
         const LRESULT at = SendMessageA(list, LB_INSERTSTRING, 0, Scope::Text("z"));
         return "at " + Num(at) + " " + Items(list);
       }},
      {"list.addstring_null_adds_empty_item",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a"});
         const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, 0);
         return "at " + Num(at) + " count " + Num(SendMessageA(list, LB_GETCOUNT, 0, 0)) + " " +
                ItemReply(list, 1);
       },
       kWineNullItemUninitialised},
      {"list.insertstring_positions",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b"});
         const LRESULT first = SendMessageA(list, LB_INSERTSTRING, 0, Scope::Text("x"));
         const LRESULT last =
             SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), Scope::Text("y"));
         const LRESULT end = SendMessageA(list, LB_INSERTSTRING, 4, Scope::Text("z"));
         const LRESULT past = SendMessageA(list, LB_INSERTSTRING, 9, Scope::Text("w"));
         return Num(first) + " " + Num(last) + " " + Num(end) + " " + Num(past) + " " + Items(list);
       }},
      {"list.setitemdata_result",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a"});
         const LRESULT set = SendMessageA(list, LB_SETITEMDATA, 0, 1234);
         return "set " + Num(set) + " get " + Num(SendMessageA(list, LB_GETITEMDATA, 0, 0));
       }},
      {"list.itemdata_bad_indices",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a"});
         return Num(SendMessageA(list, LB_SETITEMDATA, 1, 5)) + " " +
                Num(SendMessageA(list, LB_GETITEMDATA, 1, 0)) + " " +
                Num(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(-1), 0));
       }},
      {"list.setsel_on_single_selection",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b", "c"});
         const LRESULT result = SendMessageA(list, LB_SETSEL, 1, 2);
         return "result " + Num(result) + " cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0));
       }},
      {"list.setcursel_and_getsel",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b", "c"});
         const LRESULT set = SendMessageA(list, LB_SETCURSEL, 2, 0);
         return "set " + Num(set) + " cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) +
                " sel " + Num(SendMessageA(list, LB_GETSEL, 2, 0) > 0) +
                Num(SendMessageA(list, LB_GETSEL, 0, 0));
       }},
      {"list.setcursel_minus_1_clears",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b"});
         SendMessageA(list, LB_SETCURSEL, 1, 0);
         const LRESULT result = SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
         return "result " + Num(result) + " cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0));
       }},
      {"list.setcursel_past_the_end",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b"});
         SendMessageA(list, LB_SETCURSEL, 0, 0);
         const LRESULT result = SendMessageA(list, LB_SETCURSEL, 2, 0);
         return "result " + Num(result) + " cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0));
       }},
      {"list.setcursel_tells_nothing",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b"});
         SendMessageA(list, LB_SETCURSEL, 1, 0);
         return Heard(m, parent);
       }},
      {"list.getcursel_of_empty_and_unselected",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd empty = s.List(parent, 0, {});
         const Hwnd some = s.List(parent, 0, {"a"});
         return Num(SendMessageA(empty, LB_GETCURSEL, 0, 0)) + " " +
                Num(SendMessageA(some, LB_GETCURSEL, 0, 0)) + " count " +
                Num(SendMessageA(empty, LB_GETCOUNT, 0, 0));
       }},
      {"list.gettext_bad_indices",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b"});
         return ItemReply(list, 2) + "; " + ItemReply(list, static_cast<WPARAM>(-1)) + "; " +
                ItemReply(list, 1000);
       }},
      {"list.gettext_into_unsized_buffer_of_bad_index",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a"});
         std::vector<char> buffer = Guarded(8);
         const LRESULT result =
             SendMessageA(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer.data()));
         return Num(result) + (buffer[0] == '#' ? " untouched" : " written");
       }},
      {"list.getsel_bad_index",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a"});
         return Num(SendMessageA(list, LB_GETSEL, 1, 0)) + " " +
                Num(SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(-1), 0));
       }},
      {"list.deletestring",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b", "c"});
         SendMessageA(list, LB_SETCURSEL, 2, 0);
         const LRESULT left = SendMessageA(list, LB_DELETESTRING, 0, 0);
         const LRESULT bad = SendMessageA(list, LB_DELETESTRING, 5, 0);
         return Num(left) + " " + Num(bad) + " cursel " +
                Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " " + Items(list);
       }},
      {"list.delete_selected_item",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b", "c"});
         SendMessageA(list, LB_SETCURSEL, 1, 0);
         SendMessageA(list, LB_DELETESTRING, 1, 0);
         return "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " " + Items(list);
       }},
      {"list.resetcontent",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"a", "b"});
         SendMessageA(list, LB_SETCURSEL, 1, 0);
         SendMessageA(list, LB_RESETCONTENT, 0, 0);
         return "count " + Num(SendMessageA(list, LB_GETCOUNT, 0, 0)) + " cursel " +
                Num(SendMessageA(list, LB_GETCURSEL, 0, 0));
       }},
      {"list.click_selects_and_tells_with_notify",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b", "c"});
         Click(list, 20, ItemY(list, 1));
         return "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " heard " +
                Heard(m, parent);
       }},
      {"list.click_selects_silently_without_notify",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, 0, {"a", "b", "c"});
         Click(list, 20, ItemY(list, 2));
         return "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " heard " +
                Heard(m, parent);
       }},
      {"list.click_on_selected_item",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b"});
         SendMessageA(list, LB_SETCURSEL, 0, 0);
         Click(list, 20, ItemY(list, 0));
         return "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " heard " +
                Heard(m, parent);
       }},
      {"list.press_alone_selects",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b"});
         Press(list, 20, ItemY(list, 1));
         const std::string out =
             "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " heard " + Heard(m, parent);
         Release(list, 20, ItemY(list, 1));
         return out;
       }},
      {"list.click_posted_selects",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b", "c"});
         PostedClick(m, list, 20, ItemY(list, 2));
         return "cursel " + Num(SendMessageA(list, LB_GETCURSEL, 0, 0)) + " heard " +
                Heard(m, parent);
       }},
      {"list.double_click_tells_with_notify",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("lists");
         const Hwnd list = s.List(parent, LBS_NOTIFY, {"a", "b"});
         Click(list, 20, ItemY(list, 0));
         m.TakeHeard(parent);
         SendMessageA(list, WM_LBUTTONDBLCLK, kLeftButton, MakePointLparam(20, ItemY(list, 0)));
         Release(list, 20, ItemY(list, 0));
         return Heard(m, parent);
       }},
      {"list.cp1252_item",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0,
                                  {"Gr\xC3\xBC\xC3\x9F"
                                   "e \xE2\x82\xAC"});
         return ItemReply(list, 0);
       }},
      {"list.item_outside_cp1252",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd list = s.List(s.Top("lists"), 0, {"\xD0\x9F\xD1\x80\xD0\xB8 ok"});
         return ItemReply(list, 0);
       }},
      {"list.item_of_300_characters",
       [](WindowMaker& m) {
         Scope s(m);
         const std::string long_item(300, 'x');
         const Hwnd list = s.List(s.Top("lists"), 0, {long_item.c_str()});
         return ItemReply(list, 0).substr(0, 24);
       }},

      // ---- z-order ----
      {"z.new_top_level_goes_on_top",
       [](WindowMaker& m) {
         Scope s(m);
         s.Top("A", "ConfZ");
         s.Top("B", "ConfZ");
         return Order(0, "ConfZ");
       }},
      {"z.new_child_goes_below_its_siblings",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         for (const char* name : {"a", "b", "c"}) s.Child(parent, "Static", name);
         return Order(parent, "Static");
       }},
      {"z.child_to_top",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         s.Child(parent, "Static", "a");
         s.Child(parent, "Static", "b");
         const Hwnd c = s.Child(parent, "Static", "c");
         const BOOL ok = SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.child_to_bottom",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd a = s.Child(parent, "Static", "a");
         s.Child(parent, "Static", "b");
         s.Child(parent, "Static", "c");
         const BOOL ok = SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.child_after_sibling",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd a = s.Child(parent, "Static", "a");
         const Hwnd b = s.Child(parent, "Static", "b");
         s.Child(parent, "Static", "c");
         const BOOL ok = SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.child_after_a_window_that_is_no_sibling",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd stranger = s.Child(s.Top("other"), "Static", "stranger");
         const Hwnd a = s.Child(parent, "Static", "a");
         s.Child(parent, "Static", "b");
         const BOOL ok = SetWindowPos(a, stranger, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.child_after_a_destroyed_window",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd a = s.Child(parent, "Static", "a");
         s.Child(parent, "Static", "b");
         const Hwnd gone = s.Child(parent, "Static", "gone");
         m.Destroy(gone);
         const BOOL ok = SetWindowPos(a, gone, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.nozorder_keeps_the_order",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         s.Child(parent, "Static", "a");
         const Hwnd b = s.Child(parent, "Static", "b");
         const BOOL ok =
             SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
         return Num(ok) + " " + Order(parent, "Static");
       }},
      {"z.top_level_to_bottom_without_activating",
       [](WindowMaker& m) {
         Scope s(m);
         s.Top("A", "ConfZ");
         const Hwnd b = s.Top("B", "ConfZ");
         const BOOL ok =
             SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         return Num(ok) + " " + Order(0, "ConfZ");
       }},
      {"z.top_level_to_bottom_activating_raises_it",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd a = s.Top("A", "ConfZ");
         s.Top("B", "ConfZ");
         const BOOL ok = SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(0, "ConfZ");
       }},
      {"z.top_level_after_a_window_that_is_no_sibling",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd a = s.Top("A", "ConfZ");
         s.Top("B", "ConfZ");
         const Hwnd child = s.Child(a, "Static", "child");
         const BOOL ok =
             SetWindowPos(a, child, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         return Num(ok) + " " + Order(0, "ConfZ");
       }},
      {"z.topmost_stays_above_new_windows",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd a = s.Top("A", "ConfZ");
         SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         s.Top("B", "ConfZ");
         return Order(0, "ConfZ");
       }},
      {"z.notopmost_goes_to_the_top_of_the_rest",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd a = s.Top("A", "ConfZ");
         SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         s.Top("B", "ConfZ");
         SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         s.Top("C", "ConfZ");
         return Order(0, "ConfZ");
       }},
      {"z.topmost_sent_to_bottom_stops_being_topmost",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd a = s.Top("A", "ConfZ");
         const Hwnd b = s.Top("B", "ConfZ");
         constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
         SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
         SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
         SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, kFlags);
         const std::string bottom = Order(0, "ConfZ");
         SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, kFlags);  // the top of its group
         return bottom + " " + Order(0, "ConfZ");
       }},
      {"z.active_top_level_to_bottom_activating",
       [](WindowMaker& m) {
         Scope s(m);
         s.Top("A", "ConfZ");
         const Hwnd b = s.Top("B", "ConfZ");  // the last shown: the active one
         const BOOL ok = SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         return Num(ok) + " " + Order(0, "ConfZ");
       }},
      {"z.hidewindow_and_showwindow_flags",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd a = s.Child(parent, "Static", "a");
         constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
         SetWindowPos(a, 0, 0, 0, 0, 0, kFlags | SWP_HIDEWINDOW);
         const std::string hidden = Num(IsWindowVisible(a));
         SetWindowPos(a, 0, 0, 0, 0, 0, kFlags | SWP_SHOWWINDOW);
         return hidden + " " + Num(IsWindowVisible(a));
       }},

      // ---- text lengths and truncation ----
      {"text.getwindowtext_buffer_sizes",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Hello");
         return WindowText(w, 6) + "; " + WindowText(w, 5) + "; " + WindowText(w, 2) + "; " +
                WindowText(w, 1);
       }},
      {"text.getwindowtext_buffer_0_writes_nothing",
       [](WindowMaker& m) {
         Scope s(m);
         return WindowText(s.Top("Hello"), 0);
       }},
      {"text.getwindowtext_of_a_control",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd edit = s.Child(s.Top("parent"), "Edit", "typed");
         SendMessageA(edit, WM_SETTEXT, 0, Scope::Text("retyped"));
         return WindowText(edit, 64) + " length " + Num(GetWindowTextLengthA(edit));
       }},
      {"text.wm_gettext_buffer_sizes",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd edit = s.Child(s.Top("parent"), "Edit", "Hello");
         return MessageText(edit, 6) + "; " + MessageText(edit, 3) + "; " + MessageText(edit, 1);
       }},
      {"text.wm_gettext_buffer_0",
       [](WindowMaker& m) {
         Scope s(m);
         return MessageText(s.Child(s.Top("parent"), "Edit", "Hello"), 0);
       }},
      {"text.static_wm_gettext_sizes",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd label = s.Child(s.Top("parent"), "Static", "Label text");
         return MessageText(label, 64) + "; " + MessageText(label, 4);
       }},
      {"text.lengths",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Hello");
         const Hwnd edit = s.Child(w, "Edit", "four");
         return Num(GetWindowTextLengthA(w)) + " " + Num(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0)) +
                " " + Num(GetWindowTextLengthA(edit)) + " " +
                Num(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
       }},
      {"text.empty_caption",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("");
         return WindowText(w, 8) + " length " + Num(GetWindowTextLengthA(w));
       }},
      {"text.long_caption",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top(std::string(300, 'y'));
         std::vector<char> buffer = Guarded(256);
         const int count = GetWindowTextA(w, buffer.data(), 256);
         return Num(count) + " length " + Num(GetWindowTextLengthA(w)) +
                (std::string(buffer.data() + 256, 4) == "####" ? "" : " OVERRUN");
       }},
      {"text.settext_on_top_level",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("before");
         const LRESULT result = SendMessageA(w, WM_SETTEXT, 0, Scope::Text("after"));
         return "result " + Num(result) + " " + Caption(w) + " " +
                Found(FindWindowA(kWindowClass, "after"), w);
       }},
      {"text.settext_null_on_top_level",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("before");
         const LRESULT result = SendMessageA(w, WM_SETTEXT, 0, 0);
         return "result " + Num(result) + " " + WindowText(w, 16);
       }},

      // ---- code page 1252 and characters outside it ----
      {"cp1252.caption_round_trip",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8\xC3\x9F");  // Café €Ÿß
         return WindowText(w, 64) + " length " + Num(GetWindowTextLengthA(w));
       }},
      {"cp1252.truncation_keeps_characters_whole",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("Caf\xC3\xA9!");
         return WindowText(w, 5) + "; " + WindowText(w, 6) + "; " + WindowText(w, 7);
       }},
      {"cp1252.settext_round_trip_in_edit",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd edit = s.Child(s.Top("parent"), "Edit");
         SendMessageA(edit, WM_SETTEXT, 0,
                      Scope::Text("na\xC3\xAFve \xE2\x80\x9Cquote\xE2\x80\x9D"));
         return MessageText(edit, 64);
       }},
      {"cp1252.outside_becomes_question_marks",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ok");  // 日本語 ok
         return WindowText(w, 64);
       }},
      {"cp1252.outside_in_edit",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd edit = s.Child(s.Top("parent"), "Edit");
         SendMessageA(edit, WM_SETTEXT, 0, Scope::Text("\xCE\xB1\xCE\xB2 \xC3\xA9"));  // αβ é
         return MessageText(edit, 64);
       }},
      {"cp1252.character_beyond_16_bits",
       [](WindowMaker& m) {
         Scope s(m);
         return WindowText(s.Top("smile \xF0\x9F\x98\x80"), 64);  // U+1F600
       }},
      {"cp1252.invalid_utf8",
       [](WindowMaker& m) {
         Scope s(m);
         return WindowText(s.Top("bad \xFF byte"), 64);
       }},

      // ---- handle 0 and destroyed windows ----
      {"zero.window_calls",
       [](WindowMaker& m) {
         std::vector<char> buffer = Guarded(8);
         DWORD pid = 7;
         const DWORD thread = GetWindowThreadProcessId(0, &pid);
         return Num(IsWindow(0)) + " " + Num(IsWindowVisible(0)) + " " +
                Num(GetWindowTextLengthA(0)) + " " + Num(GetWindowTextA(0, buffer.data(), 8)) +
                " " + Num(thread) + " " + Num(pid);
       }},
      {"zero.messages",
       [](WindowMaker& m) {
         char buffer[8] = {};
         return Num(SendMessageA(0, WM_GETTEXTLENGTH, 0, 0)) + " " +
                Num(SendMessageA(0, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer))) +
                " " + Num(SendMessageA(0, LB_GETCOUNT, 0, 0)) + " " +
                Num(PostMessageA(0, WM_USER + 5, 0, 0));
       }},
      {"zero.show_and_place",
       [](WindowMaker& m) {
         return Num(ShowWindow(0, SW_SHOW)) + " " +
                Num(SetWindowPos(0, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
       }},
      {"gone.window_calls",
       [](WindowMaker& m) {
         Hwnd gone;
         {
           Scope s(m);
           gone = s.Top("gone");
         }
         std::vector<char> buffer = Guarded(8);
         DWORD pid = 7;
         const DWORD thread = GetWindowThreadProcessId(gone, &pid);
         return Num(IsWindow(gone)) + " " + Num(IsWindowVisible(gone)) + " " +
                Num(GetWindowTextLengthA(gone)) + " " +
                Reply(GetWindowTextA(gone, buffer.data(), 8), buffer, 8) + " " + Num(thread) + " " +
                Num(pid);
       }},
      {"gone.messages",
       [](WindowMaker& m) {
         Hwnd gone;
         {
           Scope s(m);
           gone = s.Top("gone");
         }
         char buffer[8] = {};
         return Num(SendMessageA(gone, WM_GETTEXTLENGTH, 0, 0)) + " " +
                Num(SendMessageA(gone, WM_GETTEXT, sizeof buffer,
                                 reinterpret_cast<LPARAM>(buffer))) +
                " " + Num(PostMessageA(gone, WM_USER + 5, 0, 0));
       }},
      {"gone.show_place_and_find",
       [](WindowMaker& m) {
         Hwnd gone;
         {
           Scope s(m);
           gone = s.Top("gone");
         }
         return Num(ShowWindow(gone, SW_SHOW)) + " " +
                Num(SetWindowPos(gone, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) + " " +
                Found(FindWindowExA(gone, 0, nullptr, nullptr), 0) + " " +
                Found(FindWindowA(kWindowClass, "gone"), 0);
       }},
      {"gone.children_go_with_their_parent",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("parent");
         const Hwnd child = s.Child(parent, "Edit", "child");
         m.Destroy(parent);
         return Num(IsWindow(parent)) + " " + Num(IsWindow(child)) + " " +
                Num(SendMessageA(child, WM_GETTEXTLENGTH, 0, 0));
       }},
      {"gone.close_destroys",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("closing");
         const LRESULT result = SendMessageA(w, WM_CLOSE, 0, 0);
         return "result " + Num(result) + " alive " + Num(IsWindow(w));
       }},
      {"gone.system_close_destroys",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("closing");
         SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
         return "alive " + Num(IsWindow(w));
       }},
      {"gone.posted_close_destroys_in_the_pump",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd w = s.Top("closing");
         const BOOL posted = PostMessageA(w, WM_CLOSE, 0, 0);
         const std::string before = Num(IsWindow(w));
         m.Pump();
         return "posted " + Num(posted) + " alive " + before + Num(IsWindow(w));
       }},

      // ---- visibility and hidden parents ----
      {"visible.child_of_hidden_parent",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("hidden", kWindowClass, false);
         const Hwnd child = s.Child(parent, "Static", "child");
         return Num(IsWindowVisible(parent)) + " " + Num(IsWindowVisible(child));
       }},
      {"visible.showing_the_parent_shows_the_child",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("hidden", kWindowClass, false);
         const Hwnd child = s.Child(parent, "Static", "child");
         const BOOL was = ShowWindow(parent, SW_SHOW);
         return "was " + Num(was) + " " + Num(IsWindowVisible(parent)) + " " +
                Num(IsWindowVisible(child));
       }},
      {"visible.grandchild_of_hidden_middle",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd parent = s.Top("shown");
         const Hwnd middle = s.Child(parent, kWindowClass, "middle", 0, 1, {0, 0, 200, 100}, false);
         const Hwnd deep = s.Child(middle, "Static", "deep");
         return Num(IsWindowVisible(parent)) + " " + Num(IsWindowVisible(middle)) + " " +
                Num(IsWindowVisible(deep));
       }},
      {"visible.showwindow_gives_what_was",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd child = s.Child(s.Top("shown"), "Static", "child");
         const BOOL first = ShowWindow(child, SW_HIDE);
         const BOOL second = ShowWindow(child, SW_HIDE);
         const BOOL third = ShowWindow(child, SW_SHOW);
         const BOOL fourth = ShowWindow(child, SW_SHOWNORMAL);
         return Num(first) + Num(second) + Num(third) + Num(fourth) + " " +
                Num(IsWindowVisible(child));
       }},
      {"visible.hidden_child_of_shown_parent",
       [](WindowMaker& m) {
         Scope s(m);
         const Hwnd child =
             s.Child(s.Top("shown"), "Static", "child", 0, 1, {10, 10, 100, 20}, false);
         return Num(IsWindowVisible(child));
       }},

      // ---- cursor and screen ----
      {"cursor.set_and_get",
       [](WindowMaker& m) {
         const BOOL set = SetCursorPos(100, 50);
         POINT p;
         const BOOL got = GetCursorPos(&p);
         return Num(set) + " " + Num(got) + " " + Num(p.x) + "," + Num(p.y);
       }},
      {"cursor.stays_on_the_screen",
       [](WindowMaker& m) {
         SetCursorPos(-20, 100000);
         POINT p;
         GetCursorPos(&p);
         const int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
         return Num(p.x) + "," + (p.y == bottom ? std::string("bottom") : Num(p.y));
       }},
      {"cursor.release_capture", [](WindowMaker& m) { return Num(ReleaseCapture()); }},

      // ---- menus ----
      // Windows made without a menu bar; the cases of a menu bar are in menu_cases.cpp.
      {"menu.window_without_menu",
       [](WindowMaker& m) {
         Scope s(m);
         return Num(GetMenu(s.Top("no menu")));
       }},
      {"menu.calls_on_menu_0",
       [](WindowMaker& m) {
         char buffer[8] = "#";
         return Num(GetMenu(0)) + " " + Num(GetSubMenu(0, 0)) + " " + Num(GetMenuItemCount(0)) +
                " " + Num(static_cast<int>(GetMenuItemID(0, 0))) + " " +
                Num(GetMenuStringA(0, 0, buffer, sizeof buffer, MF_BYPOSITION));
       }},
  };
}

}  // namespace

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> all = AllCases();
    all.insert(all.end(), MenuCases().begin(), MenuCases().end());
    return all;
  }();
  return cases;
}

void RunCases(WindowMaker& maker,
              const std::function<void(const Case&, const std::string&)>& each) {
  for (const Case& c : Cases()) {
    std::string result = c.run(maker);
    for (char& ch : result) {
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    }
    each(c, result);
  }
}

void PrintCases(WindowMaker& maker, std::FILE* out) {
  RunCases(maker, [out](const Case& c, const std::string& result) {
    std::fprintf(out, "%s\t%s\n", c.name, result.c_str());
    std::fflush(out);  // a case that brings the process down still leaves the ones before
  });
}

}  // namespace idle::conformance
