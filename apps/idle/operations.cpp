#include "apps/idle/operations.h"

#include <algorithm>
#include <string>
#include <utility>

#include "aol/core/chat.h"
#include "aol/core/client_tree.h"
#include "aol/core/instant_message.h"
#include "aol/core/keyword.h"
#include "aol/core/window_ops.h"
#include "aol/mail/compose.h"
#include "aol/mail/mail_errors.h"
#include "aol/mail/mailbox.h"
#include "aol/mail/saved_mail.h"
#include "aol/rooms/member_profile.h"
#include "aol/rooms/menus.h"
#include "aol/rooms/preferences.h"
#include "aol/rooms/room_entry.h"
#include "aol/rooms/room_people.h"
#include "platform/ascii.h"
#include "text/decorations.h"
#include "text/text_utils.h"
#include "util/files.h"
#include "util/settings.h"
#include "util/sound.h"

namespace idle {
namespace {

using K = ParameterKind;
using R = ResultKind;
using A = const Arguments&;

Result Done() { return {}; }
Result TextOf(std::string text) { return {R::kText, std::move(text)}; }
Result NumberOf(std::int64_t number) { return {R::kNumber, {}, number}; }
Result TruthOf(bool truth) { return {R::kTruth, {}, truth ? 1 : 0}; }
Result WindowOf(Hwnd hwnd) { return {R::kWindow, {}, hwnd}; }
Result ItemsOf(const MemoryListControl& list) { return {R::kItems, {}, 0, list.items()}; }

// A list box of the command's own, filled by `fill`.
Result FilledList(const std::function<void(ListControl&)>& fill) {
  MemoryListControl list;
  fill(list);
  return ItemsOf(list);
}

// A form of the command's own that keeps every caption it is given.
class CaptionLog : public MemoryForm {
 public:
  CaptionLog() : MemoryForm(0, "idle", 0, 0, 0, 0) {}
  void SetCaption(const std::string& caption) override {
    captions_.push_back(caption);
    MemoryForm::SetCaption(caption);
  }
  Result TakeResult() { return {R::kCaptions, {}, 0, std::move(captions_)}; }

 private:
  std::vector<std::string> captions_;
};

Result CaptionsOf(const std::function<void(Form&)>& run) {
  CaptionLog form;
  run(form);
  return form.TakeResult();
}

// An operation without parameters.
Operation Plain(std::string_view name, void (*run)()) {
  return {name, {}, R::kNone, [run](A) { run(); return Done(); }};
}
// An operation of one text parameter and no result.
Operation OnText(std::string_view name, std::string_view parameter, void (*run)(const std::string&),
                 K kind = K::kText) {
  return {name, {{parameter, kind}}, R::kNone, [run](A a) { run(a.Text(0)); return Done(); }};
}
// An operation of one number parameter and no result.
Operation OnNumber(std::string_view name, std::string_view parameter, void (*run)(int)) {
  return {name, {{parameter, K::kNumber}}, R::kNone, [run](A a) { run(a.Number(0)); return Done(); }};
}
// An operation of one window parameter and no result.
Operation OnWindow(std::string_view name, void (*run)(Hwnd)) {
  return {name, {{"hwnd", K::kWindow}}, R::kNone, [run](A a) { run(a.Window(0)); return Done(); }};
}
Operation ReadsWindow(std::string_view name, std::string (*read)(Hwnd)) {
  return {name, {{"hwnd", K::kWindow}}, R::kText, [read](A a) { return TextOf(read(a.Window(0))); }};
}
Operation FindsWindow(std::string_view name, Hwnd (*find)()) {
  return {name, {}, R::kWindow, [find](A) { return WindowOf(find()); }};
}
Operation GivesText(std::string_view name, std::string (*read)()) {
  return {name, {}, R::kText, [read](A) { return TextOf(read()); }};
}
Operation Counts(std::string_view name, int (*count)()) {
  return {name, {}, R::kNumber, [count](A) { return NumberOf(count()); }};
}
Operation ReadsField(std::string_view name, std::string (*read)(int index)) {
  return {name, {{"index", K::kNumber}}, R::kText, [read](A a) { return TextOf(read(a.Number(0))); }};
}
Operation FillsList(std::string_view name, void (*fill)(ListControl&)) {
  return {name, {}, R::kItems, [fill](A) { return FilledList(fill); }};
}
Operation OnPath(std::string_view name, void (*run)(const std::string&)) {
  return OnText(name, "path", run, K::kPath);
}
// A text transformation: one text in, one out.
Operation Transforms(std::string_view name, std::string (*apply)(std::string_view)) {
  return {name, {{"text", K::kText}}, R::kText, [apply](A a) { return TextOf(apply(a.Text(0))); }};
}

std::vector<Operation> ClientOperations() {
  return {
      // The chat room and the user.
      FindsWindow("FindChatRoom", FindChatRoom),
      OnText("ChatSend", "line", ChatSend),
      OnText("ChatSendLines", "text", ChatSendLines),
      GivesText("GetUserScreenName", GetUserScreenName),
      // Instant messages.
      {"SendInstantMessage", {{"recipient", K::kText}, {"text", K::kText}}, R::kNone,
       [](A a) { SendInstantMessage(a.Text(0), a.Text(1)); return Done(); }},
      Plain("ImsOn", ImsOn),
      Plain("ImsOff", ImsOff),
      OnText("ImsOnFor", "screen_name", ImsOnFor),
      OnText("ImsOffFor", "screen_name", ImsOffFor),
      {"IsOnline", {{"screen_name", K::kText}}, R::kTruth,
       [](A a) { return TruthOf(IsOnline(a.Text(0))); }},
      FindsWindow("FindImWindow", FindImWindow),
      GivesText("GetImText", GetImText),
      GivesText("GetImLastMessage", GetImLastMessage),
      GivesText("GetImSender", GetImSender),
      OnText("ImRespond", "reply", ImRespond),
      OnText("RunKeyword", "keyword", RunKeyword),
      // Windows by handle, and the client's window tree.
      OnNumber("Pause", "seconds", Pause),
      OnWindow("ShowWin", ShowWin),
      OnWindow("HideWin", HideWin),
      OnWindow("CloseWin", CloseWin),
      {"SetControlText", {{"hwnd", K::kWindow}, {"text", K::kText}}, R::kNone,
       [](A a) { SetControlText(a.Window(0), a.Text(1)); return Done(); }},
      OnWindow("ClickIcon", ClickIcon),
      OnWindow("PressSpace", PressSpace),
      ReadsWindow("GetWindowCaption", GetWindowCaption),
      ReadsWindow("GetControlText", GetControlText),
      ReadsWindow("GetFirstListItemText", GetFirstListItemText),
      {"NthChild", {{"parent", K::kWindow}, {"class_name", K::kText}, {"n", K::kNumber}},
       R::kWindow,
       [](A a) { return WindowOf(NthChild(a.Window(0), a.Text(1).c_str(), a.Number(2))); }},
      FindsWindow("FindMdiArea", FindMdiArea),
  };
}

std::vector<Operation> RoomOperations() {
  return {
      OnText("EnterRoom61", "room_name", EnterRoom61),
      OnText("EnterRoom2", "room_name", EnterRoom2),
      OnText("EnterRoom21", "room_name", EnterRoom21),
      OnText("WaitForRoom", "room_name", WaitForRoom),
      {"ReadRoomPeople", {}, R::kItems,
       [](A) {
         Result result{R::kItems};
         if (auto people = ReadRoomPeople()) result.items = std::move(*people);
         return result;
       }},
      Counts("CountRoomPeople", CountRoomPeople),
      {"ListRoomPeople", {{"include_self", K::kTruth}}, R::kItems,
       [](A a) { return FilledList([&](ListControl& l) { ListRoomPeople(l, a.TruthValue(0)); }); }},
      {"ListRoomPeopleCombo", {{"include_self", K::kTruth}}, R::kCombo,
       [](A a) {
         MemoryListControl combo;
         ListRoomPeopleCombo(combo, a.TruthValue(0));
         return Result{R::kCombo, combo.Text(), 0, combo.items()};
       }},
      FindsWindow("FindMemberWindow", FindMemberWindow),
      OnNumber("ClickMemberCheckbox", "index", ClickMemberCheckbox),
      OnText("ClickMemberCheckboxByName", "screen_name", ClickMemberCheckboxByName),
      // Menus and the toolbar.
      {"RunMenuByIndex", {{"menu", K::kNumber}, {"item", K::kNumber}}, R::kNone,
       [](A a) { RunMenuByIndex(a.Number(0), a.Number(1)); return Done(); }},
      OnText("RunMenuByText", "text", RunMenuByText),
      {"PickToolbarMenu", {{"icon", K::kNumber}, {"keys", K::kKeys}}, R::kNone,
       [](A a) { PickToolbarMenu(a.Number(0), a.Keys(1)); return Done(); }},
      Plain("PickToolbarMenuDown5", PickToolbarMenuDown5),
      Plain("PickToolbarMenuDown4", PickToolbarMenuDown4),
      Plain("PickToolbarMenuDown2", PickToolbarMenuDown2),
      Plain("PickToolbarMenuUpRight", PickToolbarMenuUpRight),
      // The profile and the settings windows.
      {"GetMemberProfile", {{"screen_name", K::kText}}, R::kText,
       [](A a) { return TextOf(GetMemberProfile(a.Text(0))); }},
      Plain("SetMailPreferences", SetMailPreferences),
      {"CheckParentalControls", {}, R::kTruth,
       [](A) { return TruthOf(CheckParentalControls() != kFalse); }},
  };
}

std::vector<Operation> MailOperations() {
  return {
      FindsWindow("FindMailbox", FindMailbox),
      Counts("CountMailPage1", CountMailPage1),
      Counts("CountMailPage2", CountMailPage2),
      Counts("CountMailPage3", CountMailPage3),
      OnNumber("OpenMailPage1", "index", OpenMailPage1),
      OnNumber("OpenMailPage2", "index", OpenMailPage2),
      OnNumber("OpenMailPage3", "index", OpenMailPage3),
      FillsList("ListMailPage1", ListMailPage1),
      FillsList("ListMailPage2", ListMailPage2),
      FillsList("ListMailPage3", ListMailPage3),
      ReadsField("GetMailField2", GetMailField2),
      ReadsField("GetMailField3", GetMailField3),
      OnNumber("RemoveMail", "index", RemoveMail),
      OnText("RemoveMatchingMail", "text", RemoveMatchingMail),
      OnText("RemoveNonMatchingMail", "text", RemoveNonMatchingMail),
      {"RemoveDuplicateMail", {{"show_progress", K::kTruth}}, R::kCaptions,
       [](A a) {
         return CaptionsOf([&](Form& f) { RemoveDuplicateMail(f, a.TruthValue(0) != kFalse); });
       }},
      // Saved mail.
      Counts("CountSavedMail", CountSavedMail),
      OnNumber("OpenSavedMail", "index", OpenSavedMail),
      FillsList("ListSavedMail", ListSavedMail),
      ReadsField("GetSavedMailField2", GetSavedMailField2),
      ReadsField("GetSavedMailField3", GetSavedMailField3),
      OnNumber("RemoveSavedMail", "index", RemoveSavedMail),
      {"RemoveDuplicateSavedMail", {{"show_progress", K::kTruth}}, R::kCaptions,
       [](A a) {
         return CaptionsOf(
             [&](Form& f) { RemoveDuplicateSavedMail(f, a.TruthValue(0) != kFalse); });
       }},
      // Writing mail, and the client's report on refused addresses.
      {"WriteMail", {{"address", K::kText}, {"subject", K::kText}, {"message", K::kText}},
       R::kNone, [](A a) { WriteMail(a.Text(0), a.Text(1), a.Text(2)); return Done(); }},
      {"SendFromOpenMail",
       {{"address", K::kText}, {"message", K::kText}, {"drop_subject_start", K::kTruth}},
       R::kNone,
       [](A a) {
         SendFromOpenMail(a.Text(0), a.Text(1), a.TruthValue(2) != kFalse);
         return Done();
       }},
      {"CheckScreenName", {{"screen_name", K::kText}}, R::kTruth,
       [](A a) { return TruthOf(CheckScreenName(a.Text(0))); }},
      FindsWindow("FindOpenMail", FindOpenMail),
      FindsWindow("FindSendNowWindow", FindSendNowWindow),
      Plain("CloseMailWindows", CloseMailWindows),
      {"CountMailErrors", {}, R::kNumber, [](A) { return NumberOf(CountMailErrors()); }},
      ReadsField("GetMailErrorName", [](int n) { return GetMailErrorName(n); }),
  };
}

std::vector<Operation> TextOperations() {
  std::vector<Operation> table = {
      {"ReplaceText", {{"text", K::kText}, {"sought", K::kText}, {"replacement", K::kText}},
       R::kText, [](A a) { return TextOf(ReplaceText(a.Text(0), a.Text(1), a.Text(2))); }},
      {"ContainsText", {{"text", K::kText}, {"sought", K::kText}}, R::kTruth,
       [](A a) { return TruthOf(ContainsText(a.Text(0), a.Text(1))); }},
      {"SwapText", {{"text", K::kText}, {"first", K::kText}, {"second", K::kText}}, R::kText,
       [](A a) { return TextOf(SwapText(a.Text(0), a.Text(1), a.Text(2))); }},
      {"CountLines", {{"text", K::kText}}, R::kNumber,
       [](A a) { return NumberOf(CountLines(a.Text(0))); }},
      {"GetLine", {{"text", K::kText}, {"n", K::kNumber}}, R::kText,
       [](A a) { return TextOf(GetLine(a.Text(0), a.Number(1))); }},
      Transforms("ReverseText", ReverseText),
      Transforms("DoubleChars", DoubleChars),
      {"GetCharAt", {{"text", K::kText}, {"n", K::kNumber}}, R::kText,
       [](A a) { return TextOf(GetCharAt(a.Text(0), a.Number(1))); }},
      Transforms("GetTextBeforeColon", GetTextBeforeColon),
      Transforms("GetTextAfterTab", GetTextAfterTab),
      {"JoinListItems", {{"items", K::kItems}}, R::kText,
       [](A a) { return TextOf(JoinListItems(MemoryListControl(a.Items(0)))); }},
  };
  // The decorations under the names their one list gives them.
  for (const NamedDecoration& decoration : AllDecorations()) {
    table.push_back(Transforms(decoration.name, decoration.apply));
  }
  return table;
}

std::vector<Operation> FileOperations() {
  return {
      {"FileExists", {{"path", K::kPath}}, R::kTruth,
       [](A a) { return TruthOf(FileExists(a.Text(0))); }},
      {"ReadFileAttributes", {{"path", K::kPath}}, R::kNumber,
       [](A a) { return NumberOf(ReadFileAttributes(a.Text(0))); }},
      OnPath("MakeFileReadOnly", MakeFileReadOnly),
      OnPath("ClearFileAttributes", ClearFileAttributes),
      OnPath("HideFile", HideFile),
      {"SaveTextControl", {{"text", K::kText}, {"path", K::kPath}}, R::kNone,
       [](A a) { SaveTextControl(MemoryTextControl(a.Text(0)), a.Text(1)); return Done(); }},
      {"LoadTextControl", {{"path", K::kPath}}, R::kText,
       [](A a) {
         MemoryTextControl control;
         LoadTextControl(control, a.Text(0));
         return TextOf(control.Text());
       }},
      {"SaveList", {{"path", K::kPath}, {"items", K::kItems}}, R::kNone,
       [](A a) { SaveList(a.Text(0), MemoryListControl(a.Items(1))); return Done(); }},
      {"LoadList", {{"path", K::kPath}}, R::kItems,
       [](A a) { return FilledList([&](ListControl& l) { LoadList(a.Text(0), l); }); }},
      {"SaveListPair", {{"path", K::kPath}, {"first", K::kItems}, {"second", K::kItems}},
       R::kNone,
       [](A a) {
         SaveListPair(a.Text(0), MemoryListControl(a.Items(1)), MemoryListControl(a.Items(2)));
         return Done();
       }},
      {"LoadListPair", {{"path", K::kPath}}, R::kPairs,
       [](A a) {
         MemoryListControl first, second;
         LoadListPair(a.Text(0), first, second);
         Result result{R::kPairs};
         const int count = std::max(first.ListCount(), second.ListCount());
         for (int i = 0; i < count; ++i) result.items.push_back(first.List(i) + '\t' + second.List(i));
         return result;
       }},
      // Settings and sound.
      {"WriteIni",
       {{"section", K::kText}, {"key", K::kText}, {"value", K::kText}, {"file", K::kPath}},
       R::kNone, [](A a) { WriteIni(a.Text(0), a.Text(1), a.Text(2), a.Text(3)); return Done(); }},
      {"ReadIni", {{"section", K::kText}, {"key", K::kText}, {"file", K::kPath}}, R::kText,
       [](A a) { return TextOf(ReadIni(a.Text(0), a.Text(1), a.Text(2))); }},
      OnPath("PlayWave", PlayWave),
      OnPath("PlayMedia", PlayMedia),
      OnPath("StopMedia", StopMedia),
  };
}

std::vector<Operation> BuildTable() {
  std::vector<Operation> table;
  for (auto family : {ClientOperations, RoomOperations, MailOperations, TextOperations,
                      FileOperations}) {
    for (Operation& operation : family()) table.push_back(std::move(operation));
  }
  return table;
}

}  // namespace

std::span<const Operation> AllOperations() {
  // Built on the first call and kept until the program ends, so spans and pointers into it stay
  // valid. The language makes this first call safe from several threads, and waiting for it avoids
  // depending on the order in which globals of other files are set up.
  static const std::vector<Operation> table = BuildTable();
  return table;
}

// One pass serves both kinds of match. "chatsend" finds ChatSend by the loose one.
const Operation* FindOperation(std::string_view name) {
  const Operation* loose = nullptr;
  for (const Operation& operation : AllOperations()) {
    // Returns at once, even if a loose match was seen earlier, so names that differ only in letter
    // case can each be reached by their exact spelling.
    if (operation.name == name) return &operation;
    // Keeps the first loose match and goes on looking, since an exact one may still follow.
    if (!loose && ascii::EqualsNoCase(operation.name, name)) loose = &operation;
  }
  return loose;
}

// Kept by hand: an operation that joins one of the families has to be taken out of this text. It
// ends with a line end and can be printed as it is.
std::string_view LeftOutOperations() {
  return "Left out: SetOnTop, SetNotOnTop, DragForm and SlideOffDown, SlideOffLeft, SlideOffUp,\n"
         "SlideOffRight, which act only on the program's own window; FindClientWindow, which\n"
         "takes a test in code; and what other operations stand on: the mail lists' MailList,\n"
         "the UTF-8 character functions and the property checks of the tests. Each decoration\n"
         "is an operation of its own name.\n";
}

}  // namespace idle
