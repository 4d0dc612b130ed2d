#include "substitute/records.h"

#include <utility>

namespace idle {

void ClientRecord::Add(const ChatLineRecord& record) {
  chat_lines_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kChatLine, record.time, record.room, record.sender,
                     record.text});
}

void ClientRecord::Add(const SentImRecord& record) {
  sent_ims_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kSentIm, record.time, "", record.recipient, record.text,
                     record.outcome});
}

void ClientRecord::Add(const ReceivedImRecord& record) {
  received_ims_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kReceivedIm, record.time, "", record.sender, record.text});
}

void ClientRecord::Add(const DialogRecord& record) {
  dialogs_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kDialog, record.time, "", "", record.text});
}

void ClientRecord::Add(const KeywordRecord& record) {
  keywords_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kKeyword, record.time, "", "", record.typed});
}

void ClientRecord::Add(const SentMailRecord& record) {
  sent_mail_.push_back(record);
  ClientEvent event{ClientEvent::Kind::kSentMail, record.time, "", record.to, record.text};
  event.subject = record.subject;
  event.mail_outcome = record.outcome;
  Notify(event);
}

void ClientRecord::Add(const RemovedMailRecord& record) {
  removed_mail_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kRemovedMail, record.time, record.list, "", record.line});
}

std::vector<ChatLineRecord> ClientRecord::LinesOf(const std::string& room) const {
  std::vector<ChatLineRecord> lines;
  for (const ChatLineRecord& line : chat_lines_) {
    if (line.room == room) lines.push_back(line);
  }
  return lines;
}

int ClientRecord::AddObserver(Observer observer) {
  const int id = next_observer_++;
  observers_[id] = std::move(observer);
  return id;
}

void ClientRecord::RemoveObserver(int id) { observers_.erase(id); }

void ClientRecord::Close() {
  closed_ = true;
  observers_.clear();
}

void ClientRecord::Notify(const ClientEvent& event) {
  if (closed_ || observers_.empty()) return;
  const auto observers = observers_;  // the observers of this record, whatever they change
  for (const auto& [id, observer] : observers) observer(event);
}

}  // namespace idle
