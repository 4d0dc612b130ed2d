// The table: a row for each case (rows.h says what a row's words mean), and a few cases whose
// calls fit no row, written as code. Each case makes its own windows; a Scene destroys them
// afterwards.

#include "idle/apps/conformance/cases.h"

#include <string>
#include <vector>

#include "idle/apps/conformance/rows.h"

namespace idle::conformance {
namespace {

// Why the backends may answer differently, where they do.
const char kWineReadsInaccessibleMemory[] =
    "Wine defect: Wine's ReadProcessMemory reads pages of the other process that are not "
    "committed (as zeros); Windows documents that \"the entire area to be read must be "
    "accessible, and if it is not accessible, the function fails\", as the simulated desktop's "
    "does";
// Only list.addstring_null_adds_empty_item gives this reason, as its last field. The row starts
// from a list holding "a" and sends LB_ADDSTRING with 0 for the text, so the new item is item 1,
// the one that its ItemReply step reads back. The index and the count stand in the same result as
// that text, so one row covers all three.
const char kWineNullItemUninitialised[] =
    "Wine defect: for a null text, Wine's list box adds an item whose text is bytes that no one "
    "gave it (two, \"E4\", here); the simulated desktop adds an empty item";

// These three names have one value: each means the control that stands beside kParent in a box
// made by EditBox, ButtonBox or ListBox, and the name only tells the reader which kind the row is
// about. Rows that list several controls of their own use plain positions instead, as Click(1,
// ...) and Click(2, ...) do in focus.moves_from_list_to_list.
constexpr int kEdit = kControl;
constexpr int kButton = kControl;
constexpr int kList = kControl;
// SetWindowPos activates the window unless SWP_NOACTIVATE is given, and activating a top-level
// window can itself change its place in the z-order. Rows that are to show the effect of the
// insert position alone use this; the rows with "activating" in their names use kNoMoveSize by
// itself to let that second effect in.
constexpr UINT kQuietly = kNoMoveSize | SWP_NOACTIVATE;
// WPARAM is unsigned, so the cast gives a value with all bits set, which the list box messages
// read back as the signed index -1. Its meaning depends on the message: LB_INSERTSTRING takes it
// as "at the end" and LB_SETCURSEL as "select nothing", while for LB_GETITEMDATA it is just an
// index that names no item.
constexpr WPARAM kMinus1 = static_cast<WPARAM>(-1);

// Top-level windows of their own class, for the cases of their z-order.
Window Z(const char* caption) { return Top(caption, "ConfZ"); }

// Entries are built in one expression and keep the order written here. A Row gives its name, its
// windows, its steps, and then, if needed, a format and a reason for differing backends. Each {}
// in a format stands for the answer of one step that gives one: list.setcursel_minus_1_clears has
// three steps but two {}, because its first Send is not wrapped in Ask. When you add or remove an
// asking step, change the format with it.
std::vector<Entry> Entries() {
  // Windows are numbered from 0 in the order listed, and Child's first argument is its parent's
  // number: after Top and two Childs, the second child is 2. Text is written as UTF-8 bytes. A \x
  // escape swallows every hex digit that follows, so a literal is split where the next letter is
  // one of a to f: "\x9F" "e" must not be joined, or it would be read as \x9Fe. Rows with no
  // windows of their own work on the other process's; the one that relabels its label puts
  // kOtherLabelText back as its last step.
  return {
      // ---- edit boxes ----
      TypingRow{"edit.settext_then_char_types_at_start", 0, "abc", "x"},
      TypingRow{"edit.settext_then_backspace_changes_nothing", 0, "abc", "\b"},
      TypingRow{"edit.typing_into_empty_box", 0, nullptr, "ab c"},
      TypingRow{"edit.typing_then_backspace", 0, nullptr, "abc\b\bd"},
      TypingRow{"edit.backspace_at_the_start_tells_nothing", 0, nullptr, "\b"},
      TypingRow{"edit.enter_and_tab_type_nothing", 0, nullptr, "a\r\tb"},
      TypingRow{"edit.multiline_settext_tells_nothing", ES_MULTILINE, "abc", ""},
      TypingRow{"edit.multiline_char_tells_parent", ES_MULTILINE, nullptr, "q"},
      Row{"edit.settext_tells_parent",
          EditBox(),
          {Ask(SendText(kEdit, WM_SETTEXT, 0, "abc")), Heard(kParent)},
          "result {} heard {}"},
      Row{"edit.char_tells_parent",
          EditBox(),
          {Ask(Send(kEdit, WM_CHAR, 'x', 1)), Heard(kParent)},
          "result {} heard {}"},
      Row{"edit.settext_twice_keeps_caret_at_start",
          EditBox(),
          {Type(kEdit, "zz"), SendText(kEdit, WM_SETTEXT, 0, "keyword"), Type(kEdit, " "),
           Text(kEdit)}},
      Row{"edit.cp1252_char",
          EditBox(),
          {Send(kEdit, WM_CHAR, 0xE9, 1),  // é in code page 1252
           Type(kEdit, "t"), Text(kEdit), Ask(Send(kEdit, WM_GETTEXTLENGTH))},
          "{} length {}"},
      Row{"edit.settext_null_empties",
          EditBox(),
          {SendText(kEdit, WM_SETTEXT, 0, "abc"), Ask(Send(kEdit, WM_SETTEXT, 0, 0)),
           MessageText(kEdit, 16)},
          "result {} {}"},

      // ---- buttons ----
      ButtonRow{"checkbox.click_sent_toggles", BS_AUTOCHECKBOX, {Click(kButton, At(5, 5))}},
      ButtonRow{"checkbox.second_click_clears",
                BS_AUTOCHECKBOX,
                {Click(kButton, At(5, 5)), Click(kButton, At(50, 15))}},
      ButtonRow{"checkbox.click_posted_toggles", BS_AUTOCHECKBOX, {PostedClick(kButton, At(5, 5))}},
      ButtonRow{"checkbox.space_key_toggles", BS_AUTOCHECKBOX, {SpaceKey(kButton)}},
      ButtonRow{"checkbox.release_outside_does_not_click",
                BS_AUTOCHECKBOX,
                {Press(kButton, At(5, 5)), Release(kButton, At(150, 5))}},
      ButtonRow{"checkbox.release_without_press_does_not_click",
                BS_AUTOCHECKBOX,
                {Release(kButton, At(5, 5))}},
      ButtonRow{"checkbox.press_alone_does_not_click", BS_AUTOCHECKBOX, {Press(kButton, At(5, 5))}},
      Row{"checkbox.setcheck_2_reads_checked",
          ButtonBox(BS_AUTOCHECKBOX),
          {Ask(Send(kButton, BM_SETCHECK, 2)), Check(kButton), Heard(kParent)},
          "result {} check {} heard {}"},
      ButtonRow{"checkbox.setcheck_minus_1_reads_checked",
                BS_AUTOCHECKBOX,
                {Send(kButton, BM_SETCHECK, kMinus1)}},
      ButtonRow{"checkbox.setcheck_then_click_clears",
                BS_AUTOCHECKBOX,
                {Send(kButton, BM_SETCHECK, BST_CHECKED), Click(kButton, At(5, 5))}},
      ButtonRow{"checkbox.plain_click_tells_but_keeps_check", BS_CHECKBOX, {Click(kButton, At(5, 5))}},
      ButtonRow{"checkbox.plain_setcheck_2_reads_checked", BS_CHECKBOX, {Send(kButton, BM_SETCHECK, 2)}},
      ButtonRow{"checkbox.3state_setcheck_2", BS_3STATE, {Send(kButton, BM_SETCHECK, 2)}},
      ButtonRow{"checkbox.3state_setcheck_minus_1", BS_3STATE, {Send(kButton, BM_SETCHECK, kMinus1)}},
      Row{"checkbox.auto3state_clicks_cycle",
          ButtonBox(BS_AUTO3STATE),
          {Click(kButton, At(5, 5)), Check(kButton), Click(kButton, At(5, 5)), Check(kButton),
           Click(kButton, At(5, 5)), Check(kButton), Heard(kParent)},
          "{} {} {} heard {}"},
      ButtonRow{"button.push_click_tells", BS_PUSHBUTTON, {Click(kButton, At(5, 5))}},
      ButtonRow{"button.push_setcheck_keeps_0", BS_PUSHBUTTON, {Send(kButton, BM_SETCHECK, BST_CHECKED)}},
      ButtonRow{"button.push_space_key_tells", BS_PUSHBUTTON, {SpaceKey(kButton)}},
      ButtonRow{"button.push_posted_click_tells", BS_DEFPUSHBUTTON, {PostedClick(kButton, At(5, 5))}},
      Row{"radio.auto_click_clears_the_group",
          {Top("radios"),
           Child(0, "Button", "a", BS_AUTORADIOBUTTON | WS_GROUP, 11, {10, 10, 80, 20}),
           Child(0, "Button", "b", BS_AUTORADIOBUTTON, 12, {10, 40, 80, 20})},
          {Click(1, At(5, 5)), Check(1), Check(2), Click(2, At(5, 5)), Check(1), Check(2),
           Heard(0)},
          "{}{} {}{} heard {}"},
      ButtonRow{"radio.plain_click_keeps_check", BS_RADIOBUTTON, {Click(kButton, At(5, 5))}},

      // ---- FindWindowA and FindWindowExA ----
      Row{"find.caption_exact", {Top("Lobby")}, {Find(kWindowClass, "Lobby", 0)}},
      Row{"find.caption_ascii_other_case",
          {Top("Lobby")},
          {Find(kWindowClass, "LOBBY", 0), Find(kWindowClass, "lobby", 0)}},
      Row{"find.caption_cp1252_upper_finds_lower",
          {Top("Caf\xC3\xA9")},
          {Find(kWindowClass, "CAF\xC3\x89", 0)}},
      Row{"find.caption_cp1252_lower_finds_upper",
          {Top("CAF\xC3\x89")},
          {Find(kWindowClass, "caf\xC3\xA9", 0)}},
      Row{"find.caption_cp1252_pairs_beyond_latin1",
          {Top("\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8")},  // ŠŒŽŸ
          {Find(kWindowClass, "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", 0)}},
      Row{"find.caption_sharp_s_is_not_ss",
          {Top("Stra\xC3\x9F"
               "e")},
          {Find(kWindowClass, "STRASSE", kNoWindow)}},
      Row{"find.caption_must_match_whole",
          {Top("Lobby")},
          {Find(kWindowClass, "Lob", 0), Find(kWindowClass, "Lobby 2", 0),
           Find(kWindowClass, " Lobby", 0)}},
      Row{"find.class_other_case", {Top("Class case")}, {Find("CONFWINDOW", "Class case", 0)}},
      Row{"find.class_alone", {Top("only", "ConfAlone")}, {Find("ConfAlone", nullptr, 0)}},
      Row{"find.empty_caption_matches_empty",
          {Top("", "ConfEmpty"), Top("named", "ConfNamed")},
          {Find("ConfEmpty", "", 0), Find("ConfNamed", "", 1)}},
      Row{"find.hidden_window",
          {Top("Hidden one", kWindowClass, false)},
          {Find(kWindowClass, "Hidden one", 0)}},
      Row{"find.outside_cp1252_becomes_question_mark",
          {Top("\xCE\xA9mega")},  // Ωmega
          {Find(kWindowClass, "?mega", 0), Find(kWindowClass, "\xCE\xA3mega", 0)}},  // Σmega
      Row{"findex.child_caption_other_case",
          {Top("parent"), Child(0, "Button", "Send Now")},
          {FindEx(0, kNoWindow, "button", "SEND NOW", 1)}},
      Row{"findex.children_in_order_then_none",
          {Top("parent"), Child(0, "Static", "one"), Child(0, "Button", "skip"),
           Child(0, "Static", "two")},
          {Order(0, "Static")}},
      Row{"findex.after_a_window_that_is_no_child",
          {Top("parent"), Top("other"), Child(0, "Static", "one"), Child(1, "Static", "stranger")},
          {FindEx(0, 3, "Static", nullptr, kNoWindow)}},
      Row{"findex.grandchildren_are_not_children",
          {Top("parent"), Child(0, kWindowClass, "middle", 0, 1, {0, 0, 200, 100}),
           Child(1, "Static", "deep")},
          {FindEx(0, kNoWindow, "Static", "deep", kNoWindow), Order(1, "Static")}},
      Row{"findex.top_level_with_parent_0",
          {Top("Top one", "ConfTopOne")},
          {FindEx(kDesktop, kNoWindow, "ConfTopOne", "top ONE", 0)}},

      // ---- another process's windows ----
      Row{"other.getwindowtext_of_an_edit_gives_nothing",
          {},
          {SendText(kOtherEdit, WM_SETTEXT, 0, "changed"), WindowText(kOtherEdit, 64)}},
      Row{"other.wm_gettext_gives_current_text",
          {},
          {SendText(kOtherEdit, WM_SETTEXT, 0, "changed"), MessageText(kOtherEdit, 64)}},
      Row{"other.lengths_of_edit",
          {},
          {SendText(kOtherEdit, WM_SETTEXT, 0, "changed again"), Length(kOtherEdit),
           Ask(Send(kOtherEdit, WM_GETTEXTLENGTH))},
          "GetWindowTextLengthA {} WM_GETTEXTLENGTH {}"},
      Row{"other.caption_of_top_level",
          {},
          {WindowText(kOtherWindow, 64), Length(kOtherWindow)},
          "{} length {}"},
      Row{"other.getwindowtext_reads_what_the_system_keeps",
          {},
          {WindowText(kOtherEdit, 64), WindowText(kOtherButton, 64), WindowText(kOtherLabel, 64),
           WindowText(kOtherList, 64)},
          "edit {}; button {}; label {}; list {}"},
      Row{"other.button_and_label_texts",
          {},
          {Caption(kOtherButton), Caption(kOtherLabel), Text(kOtherButton), Text(kOtherLabel)}},
      Row{"other.settext_on_label_changes_its_caption",
          {},
          {SendText(kOtherLabel, WM_SETTEXT, 0, "Relabelled"), Caption(kOtherLabel),
           SendText(kOtherLabel, WM_SETTEXT, 0, kOtherLabelText)}},
      Row{"other.edit_is_found_by_no_text",
          {},
          {SendText(kOtherEdit, WM_SETTEXT, 0, "changed"),
           FindEx(kOtherWindow, kNoWindow, "Edit", kOtherEditText, kOtherEdit),
           FindEx(kOtherWindow, kNoWindow, "Edit", "changed", kOtherEdit),
           FindEx(kOtherWindow, kNoWindow, "Edit", "", kOtherEdit)}},
      Row{"other.find_window_of_other_process",
          {},
          {Find("ConfOther", "OTHER PROCESS", kOtherWindow)}},
      Row{"other.list_items",
          {},
          {Ask(Send(kOtherList, LB_GETCOUNT)), Items(kOtherList)},
          "count {} {}"},
      Row{"other.list_gettext_ascii", {}, {ItemReply(kOtherList, 0)}},
      Row{"other.list_gettext_cp1252", {}, {ItemReply(kOtherList, 1)}},
      Row{"other.list_gettext_outside_cp1252", {}, {ItemReply(kOtherList, 2)}},
      Row{"other.list_gettext_past_the_end", {}, {ItemReply(kOtherList, 3)}},
      Case{"other.list_gettext_repeated_reads",
           [](WindowMaker& m) {
             // The scene makes no windows. It is here because a step runs against a Scene, even
             // when, as here, the step's target is a window of the other process.
             Scene s(m, {});
             // Item 1 is the same item that other.list_gettext_cp1252 reads once. The step is
             // built a single time and run again and again, so nothing but the reading itself can
             // vary between rounds.
             const Step read = ItemReply(kOtherList, 1);
             // The first reply is the yardstick, not a text written here. This case therefore
             // tells only whether the replies are steady; whether the text is right is for the row
             // that reads the item once.
             const std::string first = read.run(s);
             int same = 0;
             // The first reading is not counted, so the list is read 21 times and a steady backend
             // reaches 20. One reply that differs gives 19, and the loop still goes on to the end,
             // so the result tells how often the replies differed and not just that they did.
             for (int i = 0; i < 20; ++i) same += read.run(s) == first ? 1 : 0;
             return Num(same) + " of 20 alike";
           }},
      Row{"class.names_of_windows_and_controls",
          {},
          {ClassOf(kOtherWindow), ClassOf(kOtherEdit), ClassOf(kOtherButton),
           ClassOf(kOtherLabel), ClassOf(kOtherList)},
          "{}; {}; {}; {}; {}; "},
      Row{"class.buffer_sizes_and_gone_windows",
          {Top("named")},
          {ClassName(0, 11), ClassName(0, 10), ClassName(0, 5), ClassName(0, 1), Destroy(0),
           Pump(), ClassName(0, 8), ClassName(kNoWindow, 8)},
          "{}; {}; {}; {}; gone {}; zero {}"},
      Case{"other.process_and_thread_ids",
           [](WindowMaker& m) {
             // The window asked about belongs to the other process, and the id to compare with
             // comes from the same OtherScene, so both describe one process.
             const OtherScene& o = m.Other();
             // Starting from 0 matters if the call fails and writes nothing: 0 then matches
             // neither process id, and the result says "another process" with no "(ours)".
             DWORD pid = 0;
             // The call answers in two ways: the thread id is its return value, 0 on failure, and
             // the process id goes out through the pointer.
             const DWORD thread = GetWindowThreadProcessId(o.edit, &pid);
             // Ids change from run to run, so the result says in words how they compare and never
             // prints the numbers. The usual answer is "its process thread"; "(ours)" would show
             // that the window was taken for one of this process. The first piece is made a
             // std::string because two C strings cannot be added with +.
             return std::string(pid == o.process_id ? "its process" : "another process") +
                    (pid == m.ProcessId() ? " (ours)" : "") +
                    (thread != 0 ? " thread" : " no thread");
           }},
      Case{"own.process_id",
           [](WindowMaker& m) {
             // The counterpart of the case above, with a window that this process makes. It is the
             // scene's only window, so Get(0) below is its handle, and it lasts until the scene
             // ends with the lambda, after the result is built.
             Scene s(m, {Top("mine")});
             DWORD pid = 0;
             // The window is still alive at this point, so a 0 here would be a real answer about a
             // live window. What the call gives for a destroyed window is asked in
             // gone.window_calls.
             const DWORD thread = GetWindowThreadProcessId(s.Get(0), &pid);
             // As above, words stand in for the numbers so that two runs can be compared: a thread
             // of any id but 0 reads as " thread", and the result is "ours thread" when both
             // answers are as expected.
             return std::string(pid == m.ProcessId() ? "ours" : "not ours") +
                    (thread != 0 ? " thread" : " no thread");
           }},

      // ---- process memory ----
      Row{"memory.read_whole_region",
          {},
          {ReadMemory(0, kOtherMemorySize), RightBytes()},
          "{} right {}"},
      Row{"memory.read_last_byte",
          {},
          {ReadMemory(kOtherMemorySize - 1, 1), FirstByte()},
          "{} byte {} expected " + Num(OtherMemoryByte(kOtherMemorySize - 1))},
      Row{"memory.read_across_the_end_fails",
          {},
          {ReadMemory(kOtherMemorySize - 16, 32)},
          "",
          kWineReadsInaccessibleMemory},
      Row{"memory.read_past_the_end_fails",
          {},
          {ReadMemory(kOtherMemorySize, 1), FirstByte()},
          "{} byte {}",
          kWineReadsInaccessibleMemory},
      Row{"memory.read_address_0_fails", {}, {ReadMemoryAt(0, 8)}},
      Row{"memory.read_nothing_succeeds", {}, {ReadMemory(0, 0)}},
      Case{"memory.read_with_handle_0_fails",
           [](WindowMaker& m) {
             // The byte only gives the call somewhere to write. Its value is left out of the
             // result, since a call that is to fail promises nothing about it.
             unsigned char byte = 0;
             // 99 is a count that a read of one byte cannot give. "read 99" in the result
             // therefore means that the call left the count alone, and "read 0" that it wrote a
             // zero there, two behaviours that a start value of 0 would make look the same.
             std::size_t read = 99;
             // The address is the one the other process really has its memory at, so the handle is
             // the only bad argument and a failure can be put down to it.
             const BOOL ok = ReadProcessMemory(0, m.Other().memory, &byte, 1, &read);
             return "ok " + Num(ok) + " read " + Num(static_cast<long long>(read));
           }},
      Case{"memory.read_after_close_fails",
           [](WindowMaker& m) {
             // The process id and the address both come from the other process's scene, so the
             // read further down would have a good target if its handle were still open.
             const OtherScene& o = m.Other();
             // PROCESS_VM_READ is the right that ReadProcessMemory needs. With it asked for here,
             // a failure below comes from the closing and not from a missing right;
             // memory.open_without_read_access is the case for that.
             const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, o.process_id);
             // The handle is closed before its use on purpose. Put nothing that opens a handle
             // between this line and the read: Windows may give a closed handle's value out again,
             // and the read would then go through some other object.
             const BOOL closed = CloseHandle(process);
             unsigned char byte = 0;
             // The same mark as in the case of handle 0: 99 left in place means that the count was
             // not written.
             std::size_t read = 99;
             // The variable still holds the old handle value, as CloseHandle cannot change its
             // caller's copy. That stale value is what is being tried here.
             const BOOL ok = ReadProcessMemory(process, o.memory, &byte, 1, &read);
             // The answer of CloseHandle comes first because the rest depends on it: only after
             // "closed 1" does "ok 0" speak of a handle that was open and then closed. If
             // OpenProcess had failed and given 0, the close would fail too and the result would
             // begin with "closed 0".
             return "closed " + Num(closed) + " ok " + Num(ok) + " read " +
                    Num(static_cast<long long>(read));
           }},
      Row{"memory.open_without_read_access", {}, {ReadMemory(0, 1, PROCESS_QUERY_INFORMATION)}},
      Case{"memory.open_process_0_fails",
           [](WindowMaker&) { return Num(OpenProcess(PROCESS_VM_READ, 0, 0) != 0); }},
      Case{"memory.close_handle_0_fails", [](WindowMaker&) { return Num(CloseHandle(0)); }},
      Case{"memory.own_process_memory",
           [](WindowMaker& m) {
             // The maker gives the address as an integer, the form in which ReadProcessMemory
             // takes it here, for our own memory as for the other process's.
             const std::uint64_t address = m.Allocate("own bytes");
             // A process may open itself by its id and gets an ordinary handle, which has to be
             // closed like any other.
             const HANDLE process = OpenProcess(PROCESS_VM_READ, 0, m.ProcessId());
             // The text is 9 characters long and the array has 10, all zero at first. The tenth is
             // never written, so the bytes end in a zero and can be added to the result as a C
             // string. After a read that wrote nothing the result shows "" and not stray bytes.
             char bytes[10] = {};
             std::size_t read = 0;
             // 9 is the length of "own bytes" without its closing zero. If the text in Allocate
             // changes, this count and the array's size must change with it. A full read gives: ok
             // 1 read 9 "own bytes".
             const BOOL ok = ReadProcessMemory(process, address, bytes, 9, &read);
             // The handle is closed whether or not the read worked, and before the result is put
             // together, so no path out of the lambda leaves it open.
             CloseHandle(process);
             return "ok " + Num(ok) + " read " + Num(static_cast<long long>(read)) + " \"" +
                    bytes + "\"";
           }},

      // ---- list boxes ----
      Row{"list.addstring_gives_indices",
          ListBox(0, {}),
          {Ask(SendText(kList, LB_ADDSTRING, 0, "b")), Ask(SendText(kList, LB_ADDSTRING, 0, "a")),
           Ask(SendText(kList, LB_ADDSTRING, 0, "c")), Items(kList)}},
      Row{"list.sorted_keeps_order",
          ListBox(LBS_SORT, {}),
          {Ask(SendText(kList, LB_ADDSTRING, 0, "pear")),
           Ask(SendText(kList, LB_ADDSTRING, 0, "Apple")),
           Ask(SendText(kList, LB_ADDSTRING, 0, "fig")),
           Ask(SendText(kList, LB_ADDSTRING, 0, "banana")),
           Ask(SendText(kList, LB_ADDSTRING, 0, "Cherry")), Items(kList)}},
      Row{"list.sorted_equal_but_case",
          ListBox(LBS_SORT, {"bob", "ann"}),
          {Ask(SendText(kList, LB_ADDSTRING, 0, "Ann")), Items(kList)},
          "at {} {}"},
      Row{"list.sorted_insertstring_goes_where_told",
          ListBox(LBS_SORT, {"a", "c"}),
          {Ask(SendText(kList, LB_INSERTSTRING, 0, "z")), Items(kList)},
          "at {} {}"},
      Row{"list.addstring_null_adds_empty_item",
          ListBox(0, {"a"}),
          {Ask(Send(kList, LB_ADDSTRING, 0, 0)), Ask(Send(kList, LB_GETCOUNT)), ItemReply(kList, 1)},
          "at {} count {} {}",
          kWineNullItemUninitialised},
      Row{"list.insertstring_positions",
          ListBox(0, {"a", "b"}),
          {Ask(SendText(kList, LB_INSERTSTRING, 0, "x")),
           Ask(SendText(kList, LB_INSERTSTRING, kMinus1, "y")),
           Ask(SendText(kList, LB_INSERTSTRING, 4, "z")),
           Ask(SendText(kList, LB_INSERTSTRING, 9, "w")), Items(kList)}},
      Row{"list.setitemdata_result",
          ListBox(0, {"a"}),
          {Ask(Send(kList, LB_SETITEMDATA, 0, 1234)), Ask(Send(kList, LB_GETITEMDATA, 0))},
          "set {} get {}"},
      Row{"list.itemdata_bad_indices",
          ListBox(0, {"a"}),
          {Ask(Send(kList, LB_SETITEMDATA, 1, 5)), Ask(Send(kList, LB_GETITEMDATA, 1)),
           Ask(Send(kList, LB_GETITEMDATA, kMinus1))}},
      Row{"list.setsel_on_single_selection",
          ListBox(0, {"a", "b", "c"}),
          {Ask(Send(kList, LB_SETSEL, 1, 2)), Ask(Send(kList, LB_GETCURSEL))},
          "result {} cursel {}"},
      Row{"list.setcursel_and_getsel",
          ListBox(0, {"a", "b", "c"}),
          {Ask(Send(kList, LB_SETCURSEL, 2)), Ask(Send(kList, LB_GETCURSEL)), Selected(kList, 2),
           Ask(Send(kList, LB_GETSEL, 0))},
          "set {} cursel {} sel {}{}"},
      Row{"list.setcursel_minus_1_clears",
          ListBox(0, {"a", "b"}),
          {Send(kList, LB_SETCURSEL, 1), Ask(Send(kList, LB_SETCURSEL, kMinus1)),
           Ask(Send(kList, LB_GETCURSEL))},
          "result {} cursel {}"},
      Row{"list.setcursel_past_the_end",
          ListBox(0, {"a", "b"}),
          {Send(kList, LB_SETCURSEL, 0), Ask(Send(kList, LB_SETCURSEL, 2)),
           Ask(Send(kList, LB_GETCURSEL))},
          "result {} cursel {}"},
      Row{"list.setcursel_tells_nothing",
          ListBox(LBS_NOTIFY, {"a", "b"}),
          {Send(kList, LB_SETCURSEL, 1), Heard(kParent)}},
      Row{"list.getcursel_of_empty_and_unselected",
          {Top("lists"), List(0, 0, {}), List(0, 0, {"a"})},
          {Ask(Send(1, LB_GETCURSEL)), Ask(Send(2, LB_GETCURSEL)), Ask(Send(1, LB_GETCOUNT))},
          "{} {} count {}"},
      Row{"list.gettext_bad_indices",
          ListBox(0, {"a", "b"}),
          {ItemReply(kList, 2), ItemReply(kList, kMinus1), ItemReply(kList, 1000)},
          "{}; {}; {}"},
      Case{"list.gettext_into_unsized_buffer_of_bad_index",
           [](WindowMaker& m) {
             // One item, so index 0 is the only good one and the 5 asked for below lies well past
             // the end.
             Scene s(m, ListBox(0, {"a"}));
             // LB_GETTEXT has no argument for the buffer's size, so the receiver cannot know there
             // are 12 bytes here. The fill of '#' is what lets the case see afterwards whether
             // anything was written.
             std::vector<char> buffer(12, '#');
             // The call is made directly and not through ItemReply because the case needs to see
             // its own buffer after a failed call. For a list box the lParam of this message is
             // the address to write to.
             const LRESULT result =
                 SendMessageA(s.Get(kList), LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer.data()));
             // Looking at the first byte is enough: even an empty text would put its closing zero
             // there and so replace the '#'. A list box that gives LB_ERR and leaves the buffer
             // alone makes this "-1 untouched".
             return Num(result) + (buffer[0] == '#' ? " untouched" : " written");
           }},
      Row{"list.getsel_bad_index",
          ListBox(0, {"a"}),
          {Ask(Send(kList, LB_GETSEL, 1)), Ask(Send(kList, LB_GETSEL, kMinus1))}},
      Row{"list.deletestring",
          ListBox(0, {"a", "b", "c"}),
          {Send(kList, LB_SETCURSEL, 2), Ask(Send(kList, LB_DELETESTRING, 0)),
           Ask(Send(kList, LB_DELETESTRING, 5)), Ask(Send(kList, LB_GETCURSEL)), Items(kList)},
          "{} {} cursel {} {}"},
      Row{"list.delete_selected_item",
          ListBox(0, {"a", "b", "c"}),
          {Send(kList, LB_SETCURSEL, 1), Send(kList, LB_DELETESTRING, 1),
           Ask(Send(kList, LB_GETCURSEL)), Items(kList)},
          "cursel {} {}"},
      Row{"list.resetcontent",
          ListBox(0, {"a", "b"}),
          {Send(kList, LB_SETCURSEL, 1), Send(kList, LB_RESETCONTENT),
           Ask(Send(kList, LB_GETCOUNT)), Ask(Send(kList, LB_GETCURSEL))},
          "count {} cursel {}"},
      ListClickRow{"list.click_selects_and_tells_with_notify",
                   LBS_NOTIFY,
                   {"a", "b", "c"},
                   {Click(kList, OnItem(1))}},
      ListClickRow{"list.click_selects_silently_without_notify",
                   0,
                   {"a", "b", "c"},
                   {Click(kList, OnItem(2))}},
      ListClickRow{"list.click_on_selected_item",
                   LBS_NOTIFY,
                   {"a", "b"},
                   {Send(kList, LB_SETCURSEL, 0), Click(kList, OnItem(0))}},
      Row{"list.press_alone_selects",
          ListBox(LBS_NOTIFY, {"a", "b"}),
          {Press(kList, OnItem(1)), Ask(Send(kList, LB_GETCURSEL)), Heard(kParent),
           Release(kList, OnItem(1))},
          "cursel {} heard {}"},
      ListClickRow{"list.click_posted_selects",
                   LBS_NOTIFY,
                   {"a", "b", "c"},
                   {PostedClick(kList, OnItem(2))}},
      Row{"list.double_click_tells_with_notify",
          ListBox(LBS_NOTIFY, {"a", "b"}),
          {Click(kList, OnItem(0)), Forget(kParent), DoubleClick(kList, OnItem(0)),
           Release(kList, OnItem(0)), Heard(kParent)}},
      Row{"list.cp1252_item",
          ListBox(0, {"Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC"}),
          {ItemReply(kList, 0)}},
      Row{"list.item_outside_cp1252",
          ListBox(0, {"\xD0\x9F\xD1\x80\xD0\xB8 ok"}),
          {ItemReply(kList, 0)}},
      Case{"list.item_of_300_characters",
           [](WindowMaker& m) {
             // The item is built at run time, as 300 characters are too many to write out in a
             // row. The length is well beyond what the other items in these lists have, and past
             // 255, so a limit of one byte or of a 256-byte buffer would show.
             Scene s(m, ListBox(0, {std::string(300, 'x')}));
             // Only the start of the reply goes into the result, so a line of 300 x's does not
             // fill the output. The cut is harmless for a shorter reply: substr(0, 24) gives what
             // there is. A difference after the 24th character is not seen by this case.
             return ItemReply(kList, 0).run(s).substr(0, 24);
           }},

      // ---- the keyboard focus: a press gives it to the control pressed ----
      Row{"focus.list_press_tells_setfocus_before_selchange",
          ListBox(LBS_NOTIFY, {"a", "b", "c"}),
          {Click(kList, OnItem(1)), Click(kList, OnItem(2)), HeardWithFocus(kParent)}},
      Row{"focus.list_without_notify_tells_setfocus_alone",
          ListBox(0, {"a", "b"}),
          {Click(kList, OnItem(1)), HeardWithFocus(kParent)}},
      Row{"focus.list_press_below_the_items",
          ListBox(LBS_NOTIFY, {"a"}),
          {Click(kList, At(20, 100)), Ask(Send(kList, LB_GETCURSEL)), HeardWithFocus(kParent)},
          "cursel {} heard {}"},
      Row{"focus.moves_from_list_to_list",
          {Top("lists"), List(0, LBS_NOTIFY, {"a"}),
           List(0, LBS_NOTIFY, {"b"}, 8, {140, 10, 120, 150})},
          {Click(1, OnItem(0)), Click(2, OnItem(0)), HeardWithFocus(0)}},
      Row{"focus.edit_press_tells_setfocus_once",
          EditBox(),
          {Click(kEdit, At(5, 5)), Click(kEdit, At(5, 5)), HeardWithFocus(kParent)}},
      Row{"focus.moves_through_list_edit_and_button",
          {Top("controls"), List(0, LBS_NOTIFY, {"a"}), Child(0, "Edit", "", 0, 3, {140, 10, 100, 20}),
           Child(0, "Button", "b", BS_PUSHBUTTON, 5, {140, 40, 100, 20})},
          {Click(1, OnItem(0)), Click(2, At(5, 5)), Click(3, At(5, 5)), Click(1, OnItem(0)),
           HeardWithFocus(0)}},
      Row{"focus.destroyed_with_the_list",
          ListBox(LBS_NOTIFY, {"a"}),
          {Click(kList, OnItem(0)), Forget(kParent), Destroy(kList), HeardWithFocus(kParent)}},
      Row{"focus.setcursel_and_typing_take_none",
          {Top("controls"), List(0, LBS_NOTIFY, {"a"}), Child(0, "Edit", "", 0, 3, {140, 10, 100, 20})},
          {Send(1, LB_SETCURSEL, 0), Type(2, "a"), HeardWithFocus(0)}},

      // ---- z-order ----
      Row{"z.new_top_level_goes_on_top", {Z("A"), Z("B")}, {Order(kDesktop, "ConfZ")}},
      Row{"z.new_child_goes_below_its_siblings", Statics({"a", "b", "c"}), {Order(0, "Static")}},
      Row{"z.child_to_top",
          Statics({"a", "b", "c"}),
          {Ask(SetPos(3, HWND_TOP, kNoMoveSize)), Order(0, "Static")}},
      Row{"z.child_to_bottom",
          Statics({"a", "b", "c"}),
          {Ask(SetPos(1, HWND_BOTTOM, kNoMoveSize)), Order(0, "Static")}},
      Row{"z.child_after_sibling",
          Statics({"a", "b", "c"}),
          {Ask(SetPosBehind(1, 2, kNoMoveSize)), Order(0, "Static")}},
      Row{"z.child_after_a_window_that_is_no_sibling",
          {Top("parent"), Top("other"), Child(1, "Static", "stranger"), Child(0, "Static", "a"),
           Child(0, "Static", "b")},
          {Ask(SetPosBehind(3, 2, kNoMoveSize)), Order(0, "Static")}},
      Row{"z.child_after_a_destroyed_window",
          Statics({"a", "b", "gone"}),
          {Destroy(3), Ask(SetPosBehind(1, 3, kNoMoveSize)), Order(0, "Static")}},
      Row{"z.nozorder_keeps_the_order",
          Statics({"a", "b"}),
          {Ask(SetPos(2, HWND_TOP, kNoMoveSize | SWP_NOZORDER)), Order(0, "Static")}},
      Row{"z.top_level_to_bottom_without_activating",
          {Z("A"), Z("B")},
          {Ask(SetPos(1, HWND_BOTTOM, kQuietly)), Order(kDesktop, "ConfZ")}},
      Row{"z.top_level_to_bottom_activating_raises_it",
          {Z("A"), Z("B")},
          {Ask(SetPos(0, HWND_BOTTOM, kNoMoveSize)), Order(kDesktop, "ConfZ")}},
      Row{"z.top_level_after_a_window_that_is_no_sibling",
          {Z("A"), Z("B"), Child(0, "Static", "child")},
          {Ask(SetPosBehind(0, 2, kQuietly)), Order(kDesktop, "ConfZ")}},
      Row{"z.topmost_stays_above_new_windows",
          {Z("A")},
          {SetPos(0, HWND_TOPMOST, kQuietly), Make(Z("B")), Order(kDesktop, "ConfZ")}},
      Row{"z.notopmost_goes_to_the_top_of_the_rest",
          {Z("A")},
          {SetPos(0, HWND_TOPMOST, kQuietly), Make(Z("B")), SetPos(0, HWND_NOTOPMOST, kQuietly),
           Make(Z("C")), Order(kDesktop, "ConfZ")}},
      Row{"z.topmost_sent_to_bottom_stops_being_topmost",
          {Z("A"), Z("B")},
          {SetPos(0, HWND_TOPMOST, kQuietly), SetPos(1, HWND_TOPMOST, kQuietly),
           SetPos(0, HWND_BOTTOM, kQuietly), Order(kDesktop, "ConfZ"),
           SetPos(0, HWND_TOP, kQuietly),  // the top of its group
           Order(kDesktop, "ConfZ")}},
      Row{"z.active_top_level_to_bottom_activating",
          {Z("A"), Z("B")},  // B, the last shown, is the active one
          {Ask(SetPos(1, HWND_BOTTOM, kNoMoveSize)), Order(kDesktop, "ConfZ")}},
      Row{"z.hidewindow_and_showwindow_flags",
          {Top("parent"), Child(0, "Static", "a")},
          {SetPos(1, HWND_TOP, kNoMoveSize | SWP_NOZORDER | SWP_HIDEWINDOW), Visible(1),
           SetPos(1, HWND_TOP, kNoMoveSize | SWP_NOZORDER | SWP_SHOWWINDOW), Visible(1)}},

      // ---- text lengths and truncation ----
      Row{"text.getwindowtext_buffer_sizes",
          {Top("Hello")},
          {WindowText(0, 6), WindowText(0, 5), WindowText(0, 2), WindowText(0, 1)},
          "{}; {}; {}; {}"},
      Row{"text.getwindowtext_buffer_0_writes_nothing", {Top("Hello")}, {WindowText(0, 0)}},
      Row{"text.getwindowtext_of_a_control",
          {Top("parent"), Child(0, "Edit", "typed")},
          {SendText(1, WM_SETTEXT, 0, "retyped"), WindowText(1, 64), Length(1)},
          "{} length {}"},
      Row{"text.wm_gettext_buffer_sizes",
          {Top("parent"), Child(0, "Edit", "Hello")},
          {MessageText(1, 6), MessageText(1, 3), MessageText(1, 1)},
          "{}; {}; {}"},
      Row{"text.wm_gettext_buffer_0",
          {Top("parent"), Child(0, "Edit", "Hello")},
          {MessageText(1, 0)}},
      Row{"text.static_wm_gettext_sizes",
          {Top("parent"), Child(0, "Static", "Label text")},
          {MessageText(1, 64), MessageText(1, 4)},
          "{}; {}"},
      Row{"text.lengths",
          {Top("Hello"), Child(0, "Edit", "four")},
          {Length(0), Ask(Send(0, WM_GETTEXTLENGTH)), Length(1), Ask(Send(1, WM_GETTEXTLENGTH))}},
      Row{"text.empty_caption", {Top("")}, {WindowText(0, 8), Length(0)}, "{} length {}"},
      Case{"text.long_caption",
           [](WindowMaker& m) {
             // The caption is longer than the 256 bytes that the call below is told of, so the
             // text has to be cut.
             Scene s(m, {Top(std::string(300, 'y'))});
             // The call may use the first 256 bytes; the 4 after them are a guard filled with '#'.
             // They belong to the vector, so a write slightly too long can be noticed here without
             // harm to other memory.
             std::vector<char> buffer(256 + 4, '#');
             // The size passed counts the closing zero, so at most 255 characters fit: they take
             // indices 0 to 254, the zero goes to 255, and index 256, the first guard byte, stays
             // as it was. The guard is left out of the size given.
             const int count = GetWindowTextA(s.Get(0), buffer.data(), 256);
             // GetWindowTextLengthA is asked separately because it speaks of the whole caption,
             // not of what was copied, so the expected result is "255 length 300". The guard is
             // compared with an explicit length of 4, as those bytes have no zero after them; one
             // changed byte is enough to add " OVERRUN".
             return Num(count) + " length " + Num(GetWindowTextLengthA(s.Get(0))) +
                    (std::string(buffer.data() + 256, 4) == "####" ? "" : " OVERRUN");
           }},
      Row{"text.settext_on_top_level",
          {Top("before")},
          {Ask(SendText(0, WM_SETTEXT, 0, "after")), Caption(0), Find(kWindowClass, "after", 0)},
          "result {} {} {}"},
      Row{"text.settext_null_on_top_level",
          {Top("before")},
          {Ask(Send(0, WM_SETTEXT, 0, 0)), WindowText(0, 16)},
          "result {} {}"},

      // ---- code page 1252 and characters outside it ----
      Row{"cp1252.caption_round_trip",
          {Top("Caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8\xC3\x9F")},  // Café €Ÿß
          {WindowText(0, 64), Length(0)},
          "{} length {}"},
      Row{"cp1252.truncation_keeps_characters_whole",
          {Top("Caf\xC3\xA9!")},
          {WindowText(0, 5), WindowText(0, 6), WindowText(0, 7)},
          "{}; {}; {}"},
      Row{"cp1252.settext_round_trip_in_edit",
          {Top("parent"), Child(0, "Edit")},
          {SendText(1, WM_SETTEXT, 0, "na\xC3\xAFve \xE2\x80\x9Cquote\xE2\x80\x9D"),
           MessageText(1, 64)}},
      Row{"cp1252.outside_becomes_question_marks",
          {Top("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ok")},  // 日本語 ok
          {WindowText(0, 64)}},
      Row{"cp1252.outside_in_edit",
          {Top("parent"), Child(0, "Edit")},
          {SendText(1, WM_SETTEXT, 0, "\xCE\xB1\xCE\xB2 \xC3\xA9"),  // αβ é
           MessageText(1, 64)}},
      Row{"cp1252.character_beyond_16_bits",
          {Top("smile \xF0\x9F\x98\x80")},  // U+1F600
          {WindowText(0, 64)}},
      Row{"cp1252.invalid_utf8", {Top("bad \xFF byte")}, {WindowText(0, 64)}},

      // ---- handle 0 and destroyed windows ----
      Row{"zero.window_calls",
          {},
          {Alive(kNoWindow), Visible(kNoWindow), Length(kNoWindow), WindowTextCount(kNoWindow, 8),
           ThreadAndProcess(kNoWindow)}},
      Row{"zero.messages",
          {},
          {Ask(Send(kNoWindow, WM_GETTEXTLENGTH)), Ask(SendInto(kNoWindow, WM_GETTEXT, 8)),
           Ask(Send(kNoWindow, LB_GETCOUNT)), Ask(Post(kNoWindow, WM_USER + 5))}},
      Row{"zero.show_and_place",
          {},
          {Ask(Show(kNoWindow, SW_SHOW)), Ask(SetPos(kNoWindow, HWND_TOP, kNoMoveSize))}},
      Row{"gone.window_calls",
          {Top("gone")},
          {Destroy(0), Pump(), Alive(0), Visible(0), Length(0), WindowText(0, 8),
           ThreadAndProcess(0)}},
      Row{"gone.messages",
          {Top("gone")},
          {Destroy(0), Pump(), Ask(Send(0, WM_GETTEXTLENGTH)), Ask(SendInto(0, WM_GETTEXT, 8)),
           Ask(Post(0, WM_USER + 5))}},
      Row{"gone.show_place_and_find",
          {Top("gone")},
          {Destroy(0), Pump(), Ask(Show(0, SW_SHOW)), Ask(SetPos(0, HWND_TOP, kNoMoveSize)),
           FindEx(0, kNoWindow, nullptr, nullptr, kNoWindow),
           Find(kWindowClass, "gone", kNoWindow)}},
      Row{"gone.children_go_with_their_parent",
          {Top("parent"), Child(0, "Edit", "child")},
          {Destroy(0), Alive(0), Alive(1), Ask(Send(1, WM_GETTEXTLENGTH))}},
      Row{"gone.close_destroys",
          {Top("closing")},
          {Ask(Send(0, WM_CLOSE)), Alive(0)},
          "result {} alive {}"},
      Row{"gone.system_close_destroys",
          {Top("closing")},
          {Send(0, WM_SYSCOMMAND, SC_CLOSE), Alive(0)},
          "alive {}"},
      Row{"gone.posted_close_destroys_in_the_pump",
          {Top("closing")},
          {Ask(Post(0, WM_CLOSE)), Alive(0), Pump(), Alive(0)},
          "posted {} alive {}{}"},

      // ---- visibility and hidden parents ----
      Row{"visible.child_of_hidden_parent",
          {Top("hidden", kWindowClass, false), Child(0, "Static", "child")},
          {Visible(0), Visible(1)}},
      Row{"visible.showing_the_parent_shows_the_child",
          {Top("hidden", kWindowClass, false), Child(0, "Static", "child")},
          {Ask(Show(0, SW_SHOW)), Visible(0), Visible(1)},
          "was {} {} {}"},
      Row{"visible.grandchild_of_hidden_middle",
          {Top("shown"), Child(0, kWindowClass, "middle", 0, 1, {0, 0, 200, 100}, false),
           Child(1, "Static", "deep")},
          {Visible(0), Visible(1), Visible(2)}},
      Row{"visible.showwindow_gives_what_was",
          {Top("shown"), Child(0, "Static", "child")},
          {Ask(Show(1, SW_HIDE)), Ask(Show(1, SW_HIDE)), Ask(Show(1, SW_SHOW)),
           Ask(Show(1, SW_SHOWNORMAL)), Visible(1)},
          "{}{}{}{} {}"},
      Row{"visible.hidden_child_of_shown_parent",
          {Top("shown"), Child(0, "Static", "child", 0, 1, {10, 10, 100, 20}, false)},
          {Visible(1)}},

      // ---- cursor and screen ----
      Case{"cursor.set_and_get",
           [](WindowMaker&) {
             // The point is well inside any usual screen, so it should come back unchanged; what
             // happens to points outside is left to the next case.
             const BOOL set = SetCursorPos(100, 50);
             POINT p;
             const BOOL got = GetCursorPos(&p);
             // Both return values are printed beside the point, so that a wrong position can be
             // told from a call that failed. When both calls work the line reads "1 1 100,50".
             return Num(set) + " " + Num(got) + " " + Num(p.x) + "," + Num(p.y);
           }},
      Case{"cursor.stays_on_the_screen",
           [](WindowMaker&) {
             // Each coordinate is off the screen in its own direction, x to the left and y far
             // below, so one call tries two edges. Windows moves such a point to the nearest one
             // on the screen.
             SetCursorPos(-20, 100000);
             POINT p;
             GetCursorPos(&p);
             // Rows are counted from 0, so the last one is the height less 1: on a screen 1080
             // high it is 1079.
             const int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
             // The height differs between machines, so the last row is printed as a word and the
             // result stays the same everywhere: "0,bottom". Any other y is printed as its number,
             // which shows where the cursor did go. The left edge needs no such word, being 0 on a
             // primary screen of any size.
             return Num(p.x) + "," + (p.y == bottom ? std::string("bottom") : Num(p.y));
           }},
      Case{"cursor.release_capture", [](WindowMaker&) { return Num(ReleaseCapture()); }},

      // ---- menus ----
      // Windows made without a menu bar; the cases of a menu bar are in menu_cases.cpp.
      Row{"menu.window_without_menu", {Top("no menu")}, {MenuOf(0)}},
      Case{"menu.calls_on_menu_0",
           [](WindowMaker&) {
             // The buffer gives GetMenuStringA a real place to write and a true size, so menu 0 is
             // its only bad argument. The result shows the call's return value and not the text.
             char buffer[8] = "#";
             // The first call takes a window and the others a menu, and each is given 0.
             // GetMenuItemID returns an unsigned number whose failure value has all bits set; the
             // cast to int makes it print as -1, like the failed GetMenuItemCount beside it, and
             // not as 4294967295.
             return Num(GetMenu(0)) + " " + Num(GetSubMenu(0, 0)) + " " +
                    Num(GetMenuItemCount(0)) + " " + Num(static_cast<int>(GetMenuItemID(0, 0))) +
                    " " + Num(GetMenuStringA(0, 0, buffer, sizeof buffer, MF_BYPOSITION));
           }},
  };
}

}  // namespace

// The table is built at the first call and kept until the program ends, so callers may hold the
// reference, or a reference to one of its cases, for as long as they like. Later calls give the
// same vector.
const std::vector<Case>& Cases() {
  // A function called on the spot fills the vector, so the finished table can be const. C++ runs
  // the initialiser of a local static once, even if several threads arrive together.
  static const std::vector<Case> cases = [] {
    // The vector that Entries returns is a temporary and is gone after this line, so what
    // MakeTable gives must not point into it. The names are string literals and outlive it.
    std::vector<Case> all = MakeTable(Entries());
    // The two calls of MenuCases must give the same container, because begin and end of different
    // vectors do not make a range. The menu cases are copied in, after the cases of this table,
    // and so run and print last.
    all.insert(all.end(), MenuCases().begin(), MenuCases().end());
    return all;
  }();
  return cases;
}

// Runs the cases one after another in table order, all with the same maker, and hands over each
// result as soon as it is there, not after the last case. PrintCases relies on that to have
// something written when a later case ends the process. There is no catch here: an exception from
// a case or from the callback stops the run and goes to the caller.
void RunCases(WindowMaker& maker,
              const std::function<void(const Case&, const std::string&)>& each) {
  for (const Case& c : Cases()) {
    // A copy of its own, not const, because the loop below changes it in place.
    std::string result = c.run(maker);
    for (char& ch : result) {
      // PrintCases writes one line for each case with a tab between name and result, so a tab or
      // line break inside a result would split the record. Each becomes one space: "a\tb" turns
      // into "a b", and "\r\n" into two spaces. The callback thus sees the cleaned text, whoever
      // the caller is. Case names do not pass through here and must hold none of these characters
      // themselves.
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    }
    // The result lives only until this round of the loop ends, so a callback that wants to keep it
    // must copy the string. The case itself belongs to the static table and may be kept by
    // reference.
    each(c, result);
  }
}

// Writes the results as text, one "name, tab, result" line for each case, in the order in which
// they run. The stream stays the caller's: it must be open for writing, and it is flushed here but
// not closed.
void PrintCases(WindowMaker& maker, std::FILE* out) {
  RunCases(maker, [out](const Case& c, const std::string& result) {
    // The result is printed through %s, so it would end at a zero byte inside it. RunCases has
    // already replaced tabs and line breaks, which is why the tab and the newline written here are
    // the only ones on the line, as long as the name has none.
    std::fprintf(out, "%s\t%s\n", c.name, result.c_str());
    std::fflush(out);  // a case that brings the process down still leaves the ones before
  });
}

}  // namespace idle::conformance
