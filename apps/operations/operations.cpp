#include "idle/apps/operations/operations.h"

#include <string>
#include <utility>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/controls.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/compose.h"
#include "idle/aol/mail/mail_errors.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/aol/mail/saved_mail.h"
#include "idle/aol/rooms/member_profile.h"
#include "idle/aol/rooms/menus.h"
#include "idle/aol/rooms/preferences.h"
#include "idle/aol/rooms/room_entry.h"
#include "idle/aol/rooms/room_people.h"
#include "idle/apps/operations/operation_entries.h"
#include "idle/platform/ascii.h"

namespace idle {
namespace operation_entries {

std::vector<Operation> ClientOperations() {
  return {
      // The chat room and the user.
      FindsWindow("FindChatRoom", FindChatRoom),
      OnText("ChatSend", "line", ChatSend),
      OnText("ChatSendLines", "text", ChatSendLines),
      GivesText("GetUserScreenName", GetUserScreenName),
      // Instant messages.
      {"SendInstantMessage",
       {{"recipient", K::kText}, {"text", K::kText}},
       R::kNone,
       [](A a) {
         SendInstantMessage(a.Text(0), a.Text(1));
         return Done();
       }},
      Plain("ImsOn", ImsOn),
      Plain("ImsOff", ImsOff),
      OnText("ImsOnFor", "screen_name", ImsOnFor),
      OnText("ImsOffFor", "screen_name", ImsOffFor),
      {"IsOnline",
       {{"screen_name", K::kText}},
       R::kTruth,
       [](A a) { return TruthOf(IsOnline(a.Text(0))); }},
      FindsWindow("FindImWindow", FindImWindow),
      GivesText("GetImText", GetImText),
      GivesText("GetImLastMessage", GetImLastMessage),
      GivesText("GetImSender", GetImSender),
      OnText("ImRespond", "reply", ImRespond),
      OnText("RunKeyword", "keyword", RunKeyword),
      // The clock, and windows by handle (whoever's they are), which need no client; the
      // client's window tree.
      WithoutClient(OnNumber("Pause", "seconds", Pause)),
      WithoutClient(OnWindow("ShowWin", ShowWin)),
      WithoutClient(OnWindow("HideWin", HideWin)),
      WithoutClient(OnWindow("CloseWin", CloseWin)),
      WithoutClient({"SetControlText",
                     {{"hwnd", K::kWindow}, {"text", K::kText}},
                     R::kNone,
                     [](A a) {
                       SetControlText(a.Window(0), a.Text(1));
                       return Done();
                     }}),
      WithoutClient(OnWindow("ClickIcon", ClickIcon)),
      WithoutClient(OnWindow("PressSpace", PressSpace)),
      WithoutClient(ReadsWindow("GetWindowCaption", GetWindowCaption)),
      WithoutClient(ReadsWindow("GetControlText", GetControlText)),
      WithoutClient(ReadsWindow("GetFirstListItemText", GetFirstListItemText)),
      WithoutClient(
          {"NthChild",
           {{"parent", K::kWindow}, {"class_name", K::kText}, {"n", K::kNumber}},
           R::kWindow,
           [](A a) { return WindowOf(NthChild(a.Window(0), a.Text(1).c_str(), a.Number(2))); }}),
      FindsWindow("FindMdiArea", FindMdiArea),
      // General steps on any window: the client's or another program's, by the handle given
      // (or the top of the desktop), so that a wait for the client's frame needs no client.
      WithoutClient(
          {"WaitForWindow",
           {{"parent", K::kWindow}, {"class_name", K::kText}, {"caption", K::kText}},
           R::kWindow,
           [](A a) { return WindowOf(WaitForWindow(a.Window(0), a.Text(1), a.Text(2))); }}),
      WithoutClient({"GetListItems",
                     {{"hwnd", K::kWindow}},
                     R::kItems,
                     [](A a) {
                       return Result{R::kItems, {}, 0, GetListItems(a.Window(0))};
                     }}),
      WithoutClient({"GetCheckState",
                     {{"hwnd", K::kWindow}},
                     R::kNumber,
                     [](A a) { return NumberOf(GetCheckState(a.Window(0))); }}),
      WithoutClient({"SelectListItem",
                     {{"hwnd", K::kWindow}, {"text", K::kText}},
                     R::kNumber,
                     [](A a) { return NumberOf(SelectListItem(a.Window(0), a.Text(1))); }}),
  };
}

std::vector<Operation> RoomOperations() {
  return {
      OnText("EnterRoom61", "room_name", EnterRoom61),
      OnText("EnterRoom2", "room_name", EnterRoom2),
      OnText("EnterRoom21", "room_name", EnterRoom21),
      OnText("WaitForRoom", "room_name", WaitForRoom),
      {"ReadRoomPeople",
       {},
       R::kItems,
       [](A) {
         Result result{R::kItems};
         if (auto people = ReadRoomPeople()) result.items = std::move(*people);
         return result;
       }},
      Counts("CountRoomPeople", CountRoomPeople),
      {"ListRoomPeople",
       {{"include_self", K::kTruth}},
       R::kItems,
       [](A a) { return FilledList([&](ListControl& l) { ListRoomPeople(l, a.TruthValue(0)); }); }},
      {"ListRoomPeopleCombo",
       {{"include_self", K::kTruth}},
       R::kCombo,
       [](A a) {
         MemoryListControl combo;
         ListRoomPeopleCombo(combo, a.TruthValue(0));
         return Result{R::kCombo, combo.Text(), 0, combo.items()};
       }},
      FindsWindow("FindMemberWindow", FindMemberWindow),
      OnNumber("ClickMemberCheckbox", "index", ClickMemberCheckbox),
      OnText("ClickMemberCheckboxByName", "screen_name", ClickMemberCheckboxByName),
      // Menus and the toolbar.
      {"RunMenuByIndex",
       {{"menu", K::kNumber}, {"item", K::kNumber}},
       R::kNone,
       [](A a) {
         RunMenuByIndex(a.Number(0), a.Number(1));
         return Done();
       }},
      OnText("RunMenuByText", "text", RunMenuByText),
      {"PickToolbarMenu",
       {{"icon", K::kNumber}, {"keys", K::kKeys}},
       R::kNone,
       [](A a) {
         PickToolbarMenu(a.Number(0), a.Keys(1));
         return Done();
       }},
      Plain("PickToolbarMenuDown5", PickToolbarMenuDown5),
      Plain("PickToolbarMenuDown4", PickToolbarMenuDown4),
      Plain("PickToolbarMenuDown2", PickToolbarMenuDown2),
      Plain("PickToolbarMenuUpRight", PickToolbarMenuUpRight),
      // The profile and the settings windows.
      {"GetMemberProfile",
       {{"screen_name", K::kText}},
       R::kText,
       [](A a) { return TextOf(GetMemberProfile(a.Text(0))); }},
      Plain("SetMailPreferences", SetMailPreferences),
      {"CheckParentalControls",
       {},
       R::kTruth,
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
      {"RemoveDuplicateMail",
       {{"show_progress", K::kTruth}},
       R::kCaptions,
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
      {"RemoveDuplicateSavedMail",
       {{"show_progress", K::kTruth}},
       R::kCaptions,
       [](A a) {
         return CaptionsOf(
             [&](Form& f) { RemoveDuplicateSavedMail(f, a.TruthValue(0) != kFalse); });
       }},
      // Writing mail, and the client's report on refused addresses.
      {"WriteMail",
       {{"address", K::kText}, {"subject", K::kText}, {"message", K::kText}},
       R::kNone,
       [](A a) {
         WriteMail(a.Text(0), a.Text(1), a.Text(2));
         return Done();
       }},
      {"SendFromOpenMail",
       {{"address", K::kText}, {"message", K::kText}, {"drop_subject_start", K::kTruth}},
       R::kNone,
       [](A a) {
         SendFromOpenMail(a.Text(0), a.Text(1), a.TruthValue(2) != kFalse);
         return Done();
       }},
      {"CheckScreenName",
       {{"screen_name", K::kText}},
       R::kTruth,
       [](A a) { return TruthOf(CheckScreenName(a.Text(0))); }},
      FindsWindow("FindOpenMail", FindOpenMail),
      FindsWindow("FindSendNowWindow", FindSendNowWindow),
      Plain("CloseMailWindows", CloseMailWindows),
      {"CountMailErrors", {}, R::kNumber, [](A) { return NumberOf(CountMailErrors()); }},
      ReadsField("GetMailErrorName", GetMailErrorName, "n"),
  };
}

}  // namespace operation_entries

namespace {

std::vector<Operation> BuildTable() {
  namespace e = operation_entries;
  std::vector<Operation> table;
  for (auto family : {e::ClientOperations, e::RoomOperations, e::MailOperations, e::TextOperations,
                      e::FileOperations}) {
    for (Operation& operation : family()) table.push_back(std::move(operation));
  }
  return table;
}

}  // namespace

namespace {
ScopedCaptionSink* caption_sink = nullptr;
}  // namespace

ScopedCaptionSink::ScopedCaptionSink(Sink sink) : sink_(std::move(sink)), before_(caption_sink) {
  caption_sink = this;
}

ScopedCaptionSink::~ScopedCaptionSink() { caption_sink = before_; }

const ScopedCaptionSink::Sink* ScopedCaptionSink::Current() {
  return caption_sink != nullptr ? &caption_sink->sink_ : nullptr;
}

std::span<const Operation> AllOperations() {
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindOperation(std::string_view name) {
  const Operation* loose = nullptr;
  for (const Operation& operation : AllOperations()) {
    if (operation.name == name) return &operation;
    if (!loose && ascii::EqualsNoCase(operation.name, name)) loose = &operation;
  }
  return loose;
}

std::string_view LeftOutOperations() {
  return "Left out: SetOnTop, SetNotOnTop, DragForm and SlideOffDown, SlideOffLeft, SlideOffUp,\n"
         "SlideOffRight, which act only on the program's own window; FindClientWindow, which\n"
         "takes a test in code; and what other operations stand on: the mail lists' MailList,\n"
         "the UTF-8 character functions and the property checks of the tests. Each decoration\n"
         "is an operation of its own name.\n";
}

}  // namespace idle
