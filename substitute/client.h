#pragma once
// The substitute client: an online-service client that shows the window tree the library
// drives (frame "AOL Frame25", its toolbar with the keyword box, the MDI area with the
// signed-on window, chat rooms, instant message windows, member windows, the mailbox, saved
// mail, open mail, compose windows and their error reports, and its "America Online" dialogs;
// room links enter the service's rooms) and answers the messages sent to it as the real client
// would, with its menu bar and the popup menus of its toolbar, member profiles, preferences and
// parental controls too. It is written against the host face only: it owns its windows, their
// handlers, its timers and its memory, and calls nothing of the library.
//
// Texts are the client's own, in the ANSI code page. Screen names compare without regard to
// case and spaces. Everything that reaches the client from outside is recorded with the time of
// the program's clock, and observers hear of each record as it is made.
//
// Each family of windows is a class of its own on the shared ClientCore; this class joins them
// and is the one face that tests, scenarios and programs use.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/chat_rooms.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/compose.h"
#include "idle/substitute/dialogs.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/generic_windows.h"
#include "idle/substitute/instant_messages.h"
#include "idle/substitute/mail_errors.h"
#include "idle/substitute/mail_folder.h"
#include "idle/substitute/mail_reader.h"
#include "idle/substitute/mail_service.h"
#include "idle/substitute/mailbox.h"
#include "idle/substitute/member_windows.h"
#include "idle/substitute/members.h"
#include "idle/substitute/menus.h"
#include "idle/substitute/parental_controls.h"
#include "idle/substitute/preferences.h"
#include "idle/substitute/profiles.h"
#include "idle/substitute/records.h"
#include "idle/substitute/room_directory.h"
#include "idle/substitute/saved_mail.h"

namespace idle {

class SubstituteClient {
 public:
  // The delay between Enter in the keyword box and the window it opens, and between the
  // availability dialog's first text and its answer.
  static constexpr double kKeywordDelay = ClientFrame::kKeywordDelay;
  static constexpr double kAnswerDelay = InstantMessages::kAnswerDelay;
  static constexpr const char* kWaitText = InstantMessages::kWaitText;
  // The delay between a double click on a room's people list and the member window.
  static constexpr double kMemberWindowDelay = MemberWindows::kOpenDelay;
  static constexpr std::size_t kRoomCapacity = RoomDirectory::kCapacity;

  // Starts the client: its frame, toolbar and MDI area, and the signed-on window.
  explicit SubstituteClient(Host& host, ClientSettings settings = {});
  // Closes every window of the client and stops its timers.
  ~SubstituteClient();
  SubstituteClient(const SubstituteClient&) = delete;
  SubstituteClient& operator=(const SubstituteClient&) = delete;

  // Members: who is online and accepts messages. Unknown names are offline.
  void SetMember(const Member& member) { core_.members().Set(member); }
  bool CanTakeIms(const std::string& name) const { return ims_.CanTake(name); }

  // Chat rooms. OpenRoom puts a room on top of the MDI area with these people in its list
  // (the user at the end when `with_user`), and gives its window.
  Hwnd OpenRoom(const std::string& name, const std::vector<std::string>& people = {},
                bool with_user = true, std::size_t user_at = ChatRooms::kUserLast) {
    return rooms_.Open(name, people, with_user, user_at);
  }
  // The first opened room of this name, or 0.
  Hwnd Room(const std::string& name) const { return rooms_.Find(name); }
  void AddPerson(const std::string& room, const std::string& name) { rooms_.AddPerson(room, name); }
  void RemovePerson(const std::string& room, const std::string& name) {
    rooms_.RemovePerson(room, name);
  }
  // Another person's line, as the room receives it.
  void Say(const std::string& room, const std::string& sender, const std::string& text) {
    rooms_.Say(room, sender, text);
  }
  // The same for one room by its window, and its other state: what its input box holds, who
  // is ignored there, and the entries whose records the memory no longer holds.
  void SayIn(Hwnd room, const std::string& sender, const std::string& text) {
    rooms_.SayIn(room, sender, text);
  }
  void SetRoomInput(Hwnd room, const std::string& text) { rooms_.SetInput(room, text); }
  void IgnoreIn(Hwnd room, const std::string& name) { rooms_.SetIgnored(room, name, true); }
  void LoseRecord(Hwnd room, std::size_t entry) { rooms_.LoseRecord(room, entry); }
  std::string RoomView(const std::string& room) const { return rooms_.View(room); }
  // Whether a person's lines are left out of a room's view (the member window's check box).
  void IgnoreMember(const std::string& room, const std::string& name, bool ignored) {
    rooms_.SetIgnored(rooms_.Find(room), name, ignored);
  }
  bool Ignores(const std::string& room, const std::string& name) const {
    return rooms_.Ignored(rooms_.Find(room), name);
  }

  // The service's rooms, entered by room links: ListRoom lists one (or replaces its
  // listing), RefuseRoomName makes the service refuse a name.
  void ListRoom(const RoomListing& room) { directory_.Add(room); }
  void RefuseRoomName(const std::string& name) { directory_.Refuse(name); }
  const RoomListing* ListedRoom(const std::string& name) const { return directory_.Find(name); }

  // Shows an "America Online" dialog, as the client does for news of its own.
  Hwnd ShowDialog(const std::string& text) { return dialogs_.Show(text); }
  Hwnd ShowDialog(const DialogSetup& dialog) { return dialogs_.Show(dialog); }

  // Instant messages. ReceiveIm shows a member's message when the user's messages are on for
  // them, and gives whether it did.
  bool ReceiveIm(const std::string& sender, const std::string& text) {
    return ims_.Receive(sender, text);
  }
  // Shows a conversation held before in its window, as it stood (InstantMessages::Show).
  Hwnd ShowIm(const ImWindowSetup& conversation) { return ims_.Show(conversation); }
  bool ims_on() const { return ims_.ims_on(); }
  bool ImsAllowedFrom(const std::string& name) const { return ims_.AllowedFrom(name); }

  // Mail. The mailbox's pages 1, 2 and 3 hold the new, old and sent mail, "Incoming/Saved
  // Mail" the saved mail, each in its list's order; a page outside 1 to 3 holds nothing.
  void AddMail(int page, const MailItem& mail) {
    if (page >= 1 && page <= Mailbox::kPages) mailbox_.page(page).Add(mail);
  }
  std::vector<MailItem> MailOnPage(int page) const {
    return page >= 1 && page <= Mailbox::kPages ? mailbox_.page(page).items()
                                                : std::vector<MailItem>{};
  }
  void AddSavedMail(const MailItem& mail) { saved_mail_.folder().Add(mail); }
  std::vector<MailItem> saved_mail() const { return saved_mail_.folder().items(); }
  // The mail windows, opened at once, on top; each gives its window (0 when it cannot open).
  Hwnd OpenMailbox() { return mailbox_.Open(); }
  Hwnd OpenSavedMail() { return saved_mail_.Open(); }
  Hwnd OpenWriteMail() { return compose_.OpenWriteMail(); }
  Hwnd OpenMail(const MailItem& mail) { return mail_reader_.Open(mail); }
  // A compose window with its boxes filled, a report of refused mail, a member's profile.
  Hwnd ShowCompose(const ComposeSetup& setup, bool send_now) {
    return compose_.Show(setup, send_now);
  }
  Hwnd ShowMailErrors(const std::string& report) { return mail_errors_.ShowReport(report); }
  Hwnd ShowProfile(const std::string& name, const std::string& profile) {
    return profiles_.Show(name, profile);
  }
  // A window of no family of the client's, in `parent` (0: a top-level window of its own).
  Hwnd OpenWindow(const WindowSetup& setup, Hwnd parent) {
    return generic_windows_.Open(setup, parent, frame_.mdi_client());
  }
  // What stands in the keyword box, as typed.
  void SetKeywordText(const std::string& text);
  // Closes the client's oldest window of that caption in the MDI area, else its oldest
  // top-level one; false when it has none.
  bool CloseWindowOf(const std::string& caption);
  Hwnd mailbox() const { return mailbox_.window(); }
  Hwnd saved_mail_window() const { return saved_mail_.window(); }
  // The service: whether it answers at all, how long a removal takes, the addresses it refuses
  // beside "*" and the names it does not know, and the date of mail sent.
  void SetMailAnswers(bool answers) { mail_service_.SetAnswers(answers); }
  void SetMailRemovalDelay(double seconds) { mail_service_.SetRemovalDelay(seconds); }
  void RefuseMail(const MailRefusal& refusal) { mail_service_.Refuse(refusal); }
  void SetMailDate(std::string today) { mail_service_.SetToday(std::move(today)); }
  // Menus, profiles and settings.
  void SetMenuBar(const std::vector<MenuSetup>& menus) { menus_.SetMenuBar(menus); }
  void SetProfile(const std::string& name, const std::string& profile) {
    profiles_.Set(name, profile);
  }
  void SetMasterAccount(bool master) { parental_controls_.SetMasterAccount(master); }
  void SetParentalControlsHeading(const std::string& heading) {
    parental_controls_.SetHeading(heading);
  }
  void SetMailPreferences(const std::vector<bool>& boxes) { preferences_.SetMail(boxes); }
  const std::vector<bool>& mail_preferences() const { return preferences_.mail(); }

  // The records, in the order they were made.
  const std::vector<ChatLineRecord>& chat_lines() const { return records().chat_lines(); }
  std::vector<ChatLineRecord> LinesOf(const std::string& room) const {
    return records().LinesOf(room);
  }
  const std::vector<SentImRecord>& sent_ims() const { return records().sent_ims(); }
  const std::vector<ReceivedImRecord>& received_ims() const { return records().received_ims(); }
  const std::vector<DialogRecord>& dialogs() const { return records().dialogs(); }
  const std::vector<KeywordRecord>& keywords() const { return records().keywords(); }
  const std::vector<RoomEntryRecord>& room_entries() const { return records().room_entries(); }
  const std::vector<MemberCheckboxRecord>& member_checkboxes() const {
    return records().member_checkboxes();
  }
  const std::vector<DialogDismissedRecord>& dismissed_dialogs() const {
    return records().dismissed_dialogs();
  }
  const std::vector<SentMailRecord>& sent_mail() const { return records().sent_mail(); }
  const std::vector<RemovedMailRecord>& removed_mail() const { return records().removed_mail(); }
  const std::vector<MenuCommandRecord>& menu_commands() const { return records().menu_commands(); }
  const std::vector<CheckboxClickRecord>& checkbox_clicks() const {
    return records().checkbox_clicks();
  }
  const std::vector<MailPreferencesRecord>& stored_mail_preferences() const {
    return records().mail_preferences();
  }
  const std::vector<ProfileRequestRecord>& profile_requests() const {
    return records().profile_requests();
  }
  const std::vector<ClosedRecord>& closed() const { return records().closed(); }
  // The client's own windows as they opened and closed.
  const std::vector<WindowRecord>& windows() const { return records().windows(); }

  // From now on records go to the observers alone, none kept (ClientRecord::KeepNothing), and
  // the rooms' views keep their latest lines only (ChatRooms::LimitViews): a client that runs
  // for days in constant memory.
  void KeepOnlyRecent(std::size_t view_bytes) {
    core_.records().KeepNothing();
    rooms_.LimitViews(view_bytes);
  }

  // Observers hear of every record right after it is made, in order.
  using Observer = ClientRecord::Observer;
  int AddObserver(Observer observer) { return core_.records().AddObserver(std::move(observer)); }
  void RemoveObserver(int id) { core_.records().RemoveObserver(id); }

  // The client's own faults, from now on (OwnFaults); quit_after counts from now.
  void SetFaults(OwnFaults faults) { core_.SetFaults(std::move(faults)); }
  // What the client does by itself: `action` once, `delay` seconds from now (unless it has
  // quit by then), or each time it counts a click, a line the user sends or a removal.
  void After(double delay, std::function<void()> action) { core_.After(delay, std::move(action)); }
  void OnCount(ClientCore::CountListener listener) { core_.OnCount(std::move(listener)); }
  // False once it has quit (OwnFaults::quit_after): its windows are gone, its timers stopped,
  // and it answers nothing more; its records stay.
  bool running() const { return !core_.closed(); }

  const ClientSettings& settings() const { return core_.settings(); }
  Hwnd frame() const { return frame_.frame(); }
  Hwnd mdi_client() const { return frame_.mdi_client(); }
  Hwnd keyword_box() const { return frame_.keyword_box(); }
  Hwnd welcome_window() const { return frame_.welcome_window(); }

 private:
  const ClientRecord& records() const { return core_.records(); }

  // The families, in the order they start: the frame first, since the others open their
  // windows in its MDI area or answer its keywords.
  ClientCore core_;
  ClientFrame frame_{core_};
  Dialogs dialogs_{core_};
  ChatRooms rooms_{core_, frame_};
  InstantMessages ims_{core_, frame_, dialogs_};
  MemberWindows member_windows_{core_, frame_, rooms_};
  RoomDirectory directory_{core_, frame_, rooms_, dialogs_};
  // Mail: the lists open the mail windows of the reader, which the compose windows follow.
  MailService mail_service_{core_};
  MailErrors mail_errors_{core_, frame_};
  Mailbox mailbox_{core_, frame_, mail_service_, [this](const MailItem& m) { OpenMail(m); }};
  SavedMail saved_mail_{core_, frame_, mail_service_, [this](const MailItem& m) { OpenMail(m); }};
  Compose compose_{core_, frame_, dialogs_, mail_errors_, mail_service_, mailbox_};
  MailReader mail_reader_{core_, frame_, compose_};
  ClientMenus menus_{core_, frame_};
  Profiles profiles_{core_, frame_, dialogs_, menus_};
  Preferences preferences_{core_, frame_, menus_};
  ParentalControls parental_controls_{core_, frame_, menus_};
  GenericWindows generic_windows_{core_};
};

}  // namespace idle
