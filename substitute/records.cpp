#include "idle/substitute/records.h"

#include <utility>

namespace idle {

void ClientRecord::Add(const ChatLineRecord& record) {
  Keep(chat_lines_, record);
  Notify(ClientEvent{ClientEvent::Kind::kChatLine, record.time, record.room, record.sender,
                     record.text});
}

void ClientRecord::Add(const SentImRecord& record) {
  Keep(sent_ims_, record);
  Notify(ClientEvent{ClientEvent::Kind::kSentIm, record.time, "", record.recipient, record.text,
                     record.outcome});
}

void ClientRecord::Add(const ReceivedImRecord& record) {
  Keep(received_ims_, record);
  Notify(ClientEvent{ClientEvent::Kind::kReceivedIm, record.time, "", record.sender, record.text});
}

void ClientRecord::Add(const DialogRecord& record) {
  Keep(dialogs_, record);
  Notify(ClientEvent{ClientEvent::Kind::kDialog, record.time, "", "", record.text});
}

void ClientRecord::Add(const KeywordRecord& record) {
  Keep(keywords_, record);
  Notify(ClientEvent{ClientEvent::Kind::kKeyword, record.time, "", "", record.typed});
}

void ClientRecord::Add(const RoomEntryRecord& record) {
  Keep(room_entries_, record);
  ClientEvent event{ClientEvent::Kind::kRoomEntry, record.time, record.room, "", record.requested};
  event.room_outcome = record.outcome;
  event.how = record.prefix;
  Notify(event);
}

void ClientRecord::Add(const MemberCheckboxRecord& record) {
  Keep(member_checkboxes_, record);
  Notify(ClientEvent{ClientEvent::Kind::kMemberCheckbox, record.time, record.room, record.member,
                     record.checked ? "checked" : "unchecked"});
}

void ClientRecord::Add(const DialogDismissedRecord& record) {
  Keep(dismissed_dialogs_, record);
  ClientEvent event{ClientEvent::Kind::kDialogDismissed, record.time, "", "", record.text};
  event.how = record.how;
  Notify(event);
}

void ClientRecord::Add(const WindowRecord& record) {
  Keep(windows_, record);
  ClientEvent event;
  event.kind = record.opened ? ClientEvent::Kind::kWindowOpened : ClientEvent::Kind::kWindowClosed;
  event.time = record.time;
  event.text = record.caption;
  event.window_class = record.class_name;
  Notify(event);
}

void ClientRecord::Add(const SentMailRecord& record) {
  Keep(sent_mail_, record);
  ClientEvent event{ClientEvent::Kind::kSentMail, record.time, "", record.to, record.text};
  event.subject = record.subject;
  event.mail_outcome = record.outcome;
  Notify(event);
}

void ClientRecord::Add(const RemovedMailRecord& record) {
  Keep(removed_mail_, record);
  Notify(ClientEvent{ClientEvent::Kind::kRemovedMail, record.time, record.list, "", record.line});
}

void ClientRecord::Add(const MenuCommandRecord& record) {
  Keep(menu_commands_, record);
  Notify(ClientEvent{ClientEvent::Kind::kMenuCommand, record.time, "", "", record.command});
}

void ClientRecord::Add(const CheckboxClickRecord& record) {
  Keep(checkbox_clicks_, record);
  Notify(ClientEvent{ClientEvent::Kind::kCheckboxClick, record.time, "", record.caption,
                     record.checked ? "1" : "0"});
}

void ClientRecord::Add(const MailPreferencesRecord& record) {
  Keep(mail_preferences_, record);
  std::string boxes;
  for (bool checked : record.boxes) boxes += checked ? '1' : '0';
  Notify(ClientEvent{ClientEvent::Kind::kMailPreferences, record.time, "", "", boxes});
}

void ClientRecord::Add(const ProfileRequestRecord& record) {
  Keep(profile_requests_, record);
  Notify(ClientEvent{ClientEvent::Kind::kProfileRequest, record.time, "", record.name,
                     record.found ? "1" : "0"});
}

void ClientRecord::Add(const ClosedRecord& record) {
  Keep(closed_windows_, record);
  Notify(ClientEvent{ClientEvent::Kind::kClosed, record.time, "", "", record.caption});
}

// Returns copies in the order the lines were added. The room name must match exactly, case
// included.
std::vector<ChatLineRecord> ClientRecord::LinesOf(const std::string& room) const {
  std::vector<ChatLineRecord> lines;
  for (const ChatLineRecord& line : chat_lines_) {
    if (line.room == room) lines.push_back(line);
  }
  return lines;
}

int ClientRecord::AddObserver(Observer observer) {
  // The counter only moves on, so the id of a removed observer is not handed out again and a late
  // RemoveObserver cannot hit a newer one.
  const int id = next_observer_++;
  observers_[id] = std::move(observer);
  return id;
}

void ClientRecord::RemoveObserver(int id) { observers_.erase(id); }

void ClientRecord::Close() {
  // The flag outlasts the clearing: an observer added after Close is kept but hears nothing.
  closed_ = true;
  observers_.clear();
}

void ClientRecord::Notify(const ClientEvent& event) {
  if (closed_ || observers_.empty()) return;
  // The loop runs over a copy because an observer may add or remove observers, or close the
  // record, while it is being called. One removed during the round, even by itself, still gets
  // this event if its turn is to come, and one added during it hears only from the next.
  const auto observers = observers_;  // the observers of this record, whatever they change
  for (const auto& [id, observer] : observers) observer(event);
}

}  // namespace idle
