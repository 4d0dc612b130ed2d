#pragma once
// What reached the client from outside, kept in one place: the lines its chat rooms received,
// the instant messages it sent and showed, the texts its dialogs showed and how they were
// closed, what was typed in its keyword box, the room links it opened, the commands of its
// menus, the clicks on its check boxes (its member windows' among them), the mail preferences
// it stored, the profiles asked for, the windows closed from outside, its windows as they
// opened and closed, and the mail it sent and removed. Each family of windows adds its records
// here; observers hear of each record right after it is added, in order. Times are the
// program's clock.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace idle {

// A line that a chat room received: from the user's input box or from another person.
struct ChatLineRecord {
  std::string room;
  std::string sender;
  std::string text;
  double time = 0;
};

enum class ImOutcome {
  kDelivered,  // the member took it; the send window closed
  kImsOn,      // to "$IM_ON" (alone or with ", NAME"): instant messages switched on
  kImsOff,     // to "$IM_OFF": switched off
  kRefused,    // the member cannot take messages: the client showed its dialog
};

// A message the client took from a send window, or a reply from a received message's window.
struct SentImRecord {
  std::string recipient;  // as addressed, exactly as it stood in the window
  std::string text;
  double time = 0;
  ImOutcome outcome = ImOutcome::kDelivered;
};

// A message that a member sent to the user and the client showed.
struct ReceivedImRecord {
  std::string sender;
  std::string text;
  double time = 0;
};

// A text an "America Online" dialog showed: one when it opens, one each time its text changes.
struct DialogRecord {
  std::string text;
  double time = 0;
};

// What stood in the keyword box when Enter was typed there (before trimming).
struct KeywordRecord {
  std::string typed;
  double time = 0;
};

// What a room link led to.
enum class RoomEntryOutcome {
  kEntered,  // a room the service has: its window opened (or came to the top)
  kCreated,  // a name the service did not have: a new room of that name opened
  kFull,     // the room is full: the client showed its dialog
  kRefused,  // the service does not take that name: the client showed its dialog
};

// A room link ("aol://2719:" with a prefix such as "2-2-") that the client opened.
struct RoomEntryRecord {
  std::string prefix;     // "61-2-", "2-2-" or "21-2-"
  std::string requested;  // the room name as the link gave it, trimmed
  std::string room;       // the caption of the room that opened; "" when none did
  RoomEntryOutcome outcome = RoomEntryOutcome::kEntered;
  double time = 0;
};

// A click on a member window's "ignore" check box, with the state it left the box in.
struct MemberCheckboxRecord {
  std::string room;
  std::string member;
  bool checked = false;
  double time = 0;
};

// A WM_COMMAND that reached the frame from a menu (its id in the low word), and the command
// it ran: the item's text without its "&" marks and shortcut, "" when it names no command.
struct MenuCommandRecord {
  std::uintptr_t wparam = 0;
  std::string command;
  double time = 0;
};

// A click on one of the client's check boxes, and the state it left.
struct CheckboxClickRecord {
  std::string caption;
  bool checked = false;
  double time = 0;
};

// An "America Online" dialog closed by the user or a program: how, and the text it showed.
// It is the one record of that closing (no WindowRecord, no ClosedRecord).
struct DialogDismissedRecord {
  std::string text;
  std::string how;  // "button" (clicked or the space key), "Enter", "Escape", "close"
  double time = 0;
};

// A window of the client's own (the frame, a dialog, a window in its MDI area) that opened or
// closed, with its class and its caption at that moment; a dialog dismissed is recorded as
// such instead.
struct WindowRecord {
  bool opened = true;  // false: closed
  std::string class_name;
  std::string caption;
  double time = 0;
};

// The mail preferences stored when their dialog was accepted, one per check box in order.
struct MailPreferencesRecord {
  std::vector<bool> boxes;
  double time = 0;
};

// A member's profile asked for (the name as typed, trimmed), and whether there was one.
struct ProfileRequestRecord {
  std::string name;
  bool found = false;
  double time = 0;
};

// A window of the client closed from outside with WM_CLOSE (a dialog dismissed is recorded as
// such instead).
struct ClosedRecord {
  std::string caption;
  double time = 0;
};

enum class MailOutcome {
  kDelivered,  // every address was taken: the mail went out and its window closed
  kRefused,    // the service refused an address: the client showed its "Error" report
};

// A mail that the client sent, or tried to send, from a compose window.
struct SentMailRecord {
  std::string to;  // the address line as it stood in the window
  std::string subject;
  std::string text;
  double time = 0;
  MailOutcome outcome = MailOutcome::kDelivered;
};

// A mail that the client removed from one of its mail lists.
struct RemovedMailRecord {
  std::string list;  // "New Mail", "Incoming/Saved Mail", ...
  std::string line;  // the item as the list showed it
  double time = 0;
};

// One record, for observers.
struct ClientEvent {
  enum class Kind {
    kChatLine,
    kSentIm,
    kReceivedIm,
    kDialog,
    kKeyword,
    kRoomEntry,
    kMemberCheckbox,
    kDialogDismissed,
    kWindowOpened,
    kWindowClosed,
    kSentMail,
    kRemovedMail,
    kMenuCommand,      // text: the command
    kCheckboxClick,    // who: the box's caption; text: "1" checked, "0" cleared
    kMailPreferences,  // text: a "1" or "0" for each box
    kProfileRequest,   // who: the name; text: "1" found, "0" not
    kClosed,           // text: the window's caption
  };
  Kind kind = Kind::kChatLine;
  double time = 0;
  // kChatLine, kRoomEntry (the room that opened), kMemberCheckbox; the list of kRemovedMail
  std::string room = {};
  // sender of a line or a received message, recipient of a sent one; the member of a check box
  std::string who = {};
  // kRoomEntry: the name requested; kMemberCheckbox: "checked" or "unchecked"; kDialogDismissed:
  // the dialog's text; kWindowOpened, kWindowClosed: the window's caption
  std::string text = {};
  ImOutcome outcome = ImOutcome::kDelivered;                   // kSentIm
  RoomEntryOutcome room_outcome = RoomEntryOutcome::kEntered;  // kRoomEntry
  std::string how = {};  // kRoomEntry: the link's prefix; kDialogDismissed: how it was closed
  std::string window_class = {};                       // kWindowOpened, kWindowClosed
  std::string subject = {};                            // kSentMail
  MailOutcome mail_outcome = MailOutcome::kDelivered;  // kSentMail
};

class ClientRecord {
 public:
  void Add(const ChatLineRecord& record);
  void Add(const SentImRecord& record);
  void Add(const ReceivedImRecord& record);
  void Add(const DialogRecord& record);
  void Add(const KeywordRecord& record);
  void Add(const RoomEntryRecord& record);
  void Add(const MemberCheckboxRecord& record);
  void Add(const DialogDismissedRecord& record);
  void Add(const WindowRecord& record);
  void Add(const SentMailRecord& record);
  void Add(const RemovedMailRecord& record);
  void Add(const MenuCommandRecord& record);
  void Add(const CheckboxClickRecord& record);
  void Add(const MailPreferencesRecord& record);
  void Add(const ProfileRequestRecord& record);
  void Add(const ClosedRecord& record);

  // The records of each kind, in the order they were added.
  const std::vector<ChatLineRecord>& chat_lines() const { return chat_lines_; }
  std::vector<ChatLineRecord> LinesOf(const std::string& room) const;
  const std::vector<SentImRecord>& sent_ims() const { return sent_ims_; }
  const std::vector<ReceivedImRecord>& received_ims() const { return received_ims_; }
  const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
  const std::vector<KeywordRecord>& keywords() const { return keywords_; }
  const std::vector<RoomEntryRecord>& room_entries() const { return room_entries_; }
  const std::vector<MemberCheckboxRecord>& member_checkboxes() const { return member_checkboxes_; }
  const std::vector<DialogDismissedRecord>& dismissed_dialogs() const { return dismissed_dialogs_; }
  const std::vector<WindowRecord>& windows() const { return windows_; }
  const std::vector<SentMailRecord>& sent_mail() const { return sent_mail_; }
  const std::vector<RemovedMailRecord>& removed_mail() const { return removed_mail_; }
  const std::vector<MenuCommandRecord>& menu_commands() const { return menu_commands_; }
  const std::vector<CheckboxClickRecord>& checkbox_clicks() const { return checkbox_clicks_; }
  const std::vector<MailPreferencesRecord>& mail_preferences() const { return mail_preferences_; }
  const std::vector<ProfileRequestRecord>& profile_requests() const { return profile_requests_; }
  const std::vector<ClosedRecord>& closed() const { return closed_windows_; }

  // An observer may add or remove observers, itself included, while it hears: the change
  // holds from the next record on.
  using Observer = std::function<void(const ClientEvent&)>;
  int AddObserver(Observer observer);
  void RemoveObserver(int id);
  // Drops every observer: from then on records are still kept, but no one hears of them.
  void Close();
  // From now on records go to the observers alone and none is kept (those kept before stay):
  // for a client that runs for long while an observer writes its records as they come.
  void KeepNothing() { keeping_ = false; }

 private:
  template <typename Record>
  void Keep(std::vector<Record>& records, const Record& record) {
    if (keeping_) records.push_back(record);
  }
  void Notify(const ClientEvent& event);

  std::vector<ChatLineRecord> chat_lines_;
  std::vector<SentImRecord> sent_ims_;
  std::vector<ReceivedImRecord> received_ims_;
  std::vector<DialogRecord> dialogs_;
  std::vector<KeywordRecord> keywords_;
  std::vector<RoomEntryRecord> room_entries_;
  std::vector<MemberCheckboxRecord> member_checkboxes_;
  std::vector<DialogDismissedRecord> dismissed_dialogs_;
  std::vector<WindowRecord> windows_;
  std::vector<SentMailRecord> sent_mail_;
  std::vector<RemovedMailRecord> removed_mail_;
  std::vector<MenuCommandRecord> menu_commands_;
  std::vector<CheckboxClickRecord> checkbox_clicks_;
  std::vector<MailPreferencesRecord> mail_preferences_;
  std::vector<ProfileRequestRecord> profile_requests_;
  std::vector<ClosedRecord> closed_windows_;
  std::map<int, Observer> observers_;
  int next_observer_ = 1;
  bool closed_ = false;
  bool keeping_ = true;
};

}  // namespace idle
