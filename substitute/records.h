#pragma once
// What reached the client from outside, kept in one place: the lines its chat rooms received,
// the instant messages it sent and showed, the texts its dialogs showed, what was typed in
// its keyword box, the commands of its menus, the clicks on its check boxes, the mail
// preferences it stored, the profiles asked for and the windows closed from outside. Each family of
// windows adds its records here; observers hear of each record right after it is added, in order.
// Times are the program's clock.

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

// A window of the client closed from outside: with WM_CLOSE, or a dialog dismissed.
struct ClosedRecord {
  std::string caption;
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
    kMenuCommand,      // text: the command
    kCheckboxClick,    // who: the box's caption; text: "1" checked, "0" cleared
    kMailPreferences,  // text: a "1" or "0" for each box
    kProfileRequest,   // who: the name; text: "1" found, "0" not
    kClosed,           // text: the window's caption
  };
  Kind kind = Kind::kChatLine;
  double time = 0;
  std::string room;  // kChatLine
  std::string who;   // sender of a line or a received message, recipient of a sent one
  std::string text;
  ImOutcome outcome = ImOutcome::kDelivered;  // kSentIm
};

class ClientRecord {
 public:
  void Add(const ChatLineRecord& record);
  void Add(const SentImRecord& record);
  void Add(const ReceivedImRecord& record);
  void Add(const DialogRecord& record);
  void Add(const KeywordRecord& record);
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

 private:
  void Notify(const ClientEvent& event);

  std::vector<ChatLineRecord> chat_lines_;
  std::vector<SentImRecord> sent_ims_;
  std::vector<ReceivedImRecord> received_ims_;
  std::vector<DialogRecord> dialogs_;
  std::vector<KeywordRecord> keywords_;
  std::vector<MenuCommandRecord> menu_commands_;
  std::vector<CheckboxClickRecord> checkbox_clicks_;
  std::vector<MailPreferencesRecord> mail_preferences_;
  std::vector<ProfileRequestRecord> profile_requests_;
  std::vector<ClosedRecord> closed_windows_;
  std::map<int, Observer> observers_;
  int next_observer_ = 1;
  bool closed_ = false;
};

}  // namespace idle
