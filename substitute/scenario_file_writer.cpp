// ScenarioToJson: a scenario as the file that ScenarioFromJson reads back to it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "substitute/scenario_file.h"

namespace idle {
namespace {

using Json = nlohmann::ordered_json;

// Value turns each type of field into JSON, and Put and the list template choose the overload by
// the field's type. The overloads for structs are declared ahead because a template finds only the
// ones declared before it; a new element type needs its declaration here too. Pass text as
// std::string: a char pointer would convert to bool and pick this overload.
Json Value(bool value) { return value; }
Json Value(double value) { return value; }
Json Value(int value) { return value; }
Json Value(std::uint64_t value) { return value; }
// JSON text is UTF-8, and dump() throws on a string that is not, so ANSI text is converted before
// it enters the tree.
Json Value(const std::string& ansi) { return AnsiToUtf8(ansi); }
Json Value(const RoomLine& line);
Json Value(const Member& member);
Json Value(const RoomChange& change);
Json Value(const MailItem& mail);
Json Value(const MailRefusal& refusal);
Json Value(const MenuSetup& menu);
Json Value(const ClientFaults::Hang& hang);

template <class T>
Json Value(const std::vector<T>& items) {
  // Starts as an array rather than a default Json, so that an empty list is written as [] and not
  // as null.
  Json list = Json::array();
  for (const T& item : items) list.push_back(Value(item));
  return list;
}

// Puts `value` under `key` when it differs from the default.
template <class T>
void Put(Json& object, const char* key, const T& value, const T& default_value) {
  // Only == is asked of the type. A list is compared whole: one mail more than the default writes
  // the entire list, not the difference. The object is ordered, so the order of the Put calls is
  // the order of the keys in the file.
  if (!(value == default_value)) object[key] = Value(value);
}

Json Value(const RoomLine& line) {
  Json object = Json::object();
  // The temporary default lives until the call ends, which is long enough for the reference Put
  // takes.
  Put(object, "sender", line.sender, RoomLine{}.sender);
  Put(object, "text", line.text, RoomLine{}.text);
  return object;
}

// A room of the directory shows no lines, and its file says none.
Json RoomValue(const RoomSetup& room, bool open) {
  const RoomSetup defaults;
  Json object = Json::object();
  Put(object, "name", room.name, defaults.name);
  Put(object, "people", room.people, defaults.people);
  Put(object, "full", room.full, defaults.full);
  if (open) Put(object, "lines", room.lines, defaults.lines);
  return object;
}

// Rooms have no Value overload because their form depends on `open`, so lists of them come here
// instead of going through Put. A room equal to the defaults still adds an empty object, which
// keeps the number and order of the rooms.
Json Rooms(const std::vector<RoomSetup>& rooms, bool open) {
  Json list = Json::array();
  for (const RoomSetup& room : rooms) list.push_back(RoomValue(room, open));
  return list;
}

Json Value(const Member& member) {
  const Member defaults;
  Json object = Json::object();
  Put(object, "name", member.name, defaults.name);
  Put(object, "online", member.online, defaults.online);
  Put(object, "accepts_ims", member.accepts_ims, defaults.accepts_ims);
  return object;
}

Json Value(const RoomChange& change) {
  const RoomChange defaults;
  Json object = Json::object();
  Put(object, "room", change.room, defaults.room);
  Put(object, "person", change.person, defaults.person);
  Put(object, "after_reads", change.after_reads, defaults.after_reads);
  Put(object, "joins", change.joins, defaults.joins);
  return object;
}

// A mail line of the client's form is written as its date, sender and subject, which read
// back to the same line; another as the line itself.
Json Value(const MailItem& mail) {
  Json object = Json::object();
  const std::size_t first = mail.line.find('\t');
  // Without a first tab the second is npos as well, and the line is written whole. In
  // "05/03/99\tAnn\tHi" the tabs are at 8 and 12, giving the date from 0, the sender as 3
  // characters from 9 and the subject from 13. Further tabs stay in the subject.
  const std::size_t second = first == std::string::npos ? first : mail.line.find('\t', first + 1);
  // A line of two tabs alone has three empty parts, which Put would all leave out, so it is
  // written as "line" instead.
  if (second != std::string::npos && mail.line.size() > 2) {
    // Put deduces one type from both values, so the default has to be a std::string and not a
    // literal.
    Put(object, "date", mail.line.substr(0, first), std::string());
    Put(object, "sender", mail.line.substr(first + 1, second - first - 1), std::string());
    Put(object, "subject", mail.line.substr(second + 1), std::string());
  } else {
    Put(object, "line", mail.line, std::string());
  }
  Put(object, "text", mail.text, MailItem{}.text);
  return object;
}

Json Value(const MailRefusal& refusal) {
  Json object = Json::object();
  Put(object, "name", refusal.name, MailRefusal{}.name);
  Put(object, "reason", refusal.reason, MailRefusal{}.reason);
  return object;
}

Json Value(const MenuSetup& menu) {
  const MenuSetup defaults;
  Json object = Json::object();
  Put(object, "text", menu.text, defaults.text);
  Put(object, "items", menu.items, defaults.items);
  Put(object, "command", menu.command, defaults.command);
  return object;
}

Json Value(const ClientFaults::Hang& hang) {
  const ClientFaults::Hang defaults;
  Json object = Json::object();
  Put(object, "at", hang.at, defaults.at);
  Put(object, "seconds", hang.seconds, defaults.seconds);
  return object;
}

Json MailValue(const MailSetup& mail) {
  const MailSetup defaults;
  Json object = Json::object();
  Put(object, "new_mail", mail.new_mail, defaults.new_mail);
  Put(object, "old_mail", mail.old_mail, defaults.old_mail);
  Put(object, "sent_mail", mail.sent_mail, defaults.sent_mail);
  Put(object, "saved_mail", mail.saved_mail, defaults.saved_mail);
  Put(object, "mailbox_open", mail.mailbox_open, defaults.mailbox_open);
  Put(object, "saved_mail_open", mail.saved_mail_open, defaults.saved_mail_open);
  Put(object, "answers", mail.answers, defaults.answers);
  Put(object, "removal_delay", mail.removal_delay, defaults.removal_delay);
  Put(object, "refusals", mail.refusals, defaults.refusals);
  return object;
}

Json FaultsValue(const ClientFaults& faults) {
  const ClientFaults defaults;
  Json object = Json::object();
  Put(object, "seed", faults.seed, defaults.seed);
  Put(object, "window_delay", faults.window_delay, defaults.window_delay);
  Put(object, "drop_posted", faults.drop_posted, defaults.drop_posted);
  Put(object, "refuse_mail_removal", faults.refuse_mail_removal, defaults.refuse_mail_removal);
  Put(object, "never_opens", faults.never_opens, defaults.never_opens);
  Put(object, "quit_after", faults.quit_after, defaults.quit_after);
  Put(object, "hangs", faults.hangs, defaults.hangs);
  return object;
}

// The widest a line of the file grows by putting a list or an object on one line.
constexpr std::size_t kWidth = 80;

// Appends `value` on one line to `text`, stopping once `text` is longer than `limit`.
void Compact(const Json& value, std::size_t limit, std::string& text) {
  // Scalars and empty lists or objects have no parts to lay out; dump() also quotes and escapes
  // strings.
  if (!value.is_structured() || value.empty()) {
    text += value.dump();
    return;
  }
  text += value.is_object() ? "{" : "[";
  bool first = true;
  for (const auto& [key, item] : value.items()) {
    // Leaves the text unfinished, without its closing brackets. That does no harm because it is
    // then already longer than the limit, and Format discards such a text.
    if (text.size() > limit) return;
    if (!first) text += ", ";
    first = false;
    // The key goes through dump() to be quoted and escaped. For an array items() gives the index
    // as key, which is not written.
    if (value.is_object()) text += Json(key).dump() + ": ";
    Compact(item, limit, text);
  }
  text += value.is_object() ? "}" : "]";
}

// `value` as it stands after `column` characters of its line at `indent`: on that line when
// it fits, otherwise one member or element a line, two spaces further in.
void Format(const Json& value, std::size_t indent, std::size_t column, std::string& out) {
  // A scalar is written whole even when it runs past the width.
  if (!value.is_structured() || value.empty()) {
    out += value.dump();
    return;
  }
  // The outermost value, at indent 0, is broken into lines even if it would fit. The test of the
  // column also keeps the unsigned kWidth - column from wrapping round.
  if (indent > 0 && column < kWidth) {
    std::string compact;
    Compact(value, kWidth - column, compact);
    // Measured again because the last item and the closing bracket are added after the last check
    // in Compact. Sizes are in bytes, so a UTF-8 character beyond ASCII counts more than once.
    if (compact.size() <= kWidth - column) {
      out += compact;
      return;
    }
  }
  const std::string inner(indent + 2, ' ');
  out += value.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (const auto& [key, item] : value.items()) {
    if (!first) out += ",\n";
    first = false;
    out += inner;
    std::string head = value.is_object() ? Json(key).dump() + ": " : "";
    out += head;
    // For "rooms" in the outermost object the indent is 2 and the head 9 characters, so the column
    // is 12 with the comma and 68 characters are left for the value.
    Format(item, indent + 2, inner.size() + head.size() + 1, out);  // room for the comma
  }
  out += "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string ScenarioToJson(const Scenario& s) {
  // The defaults to compare with: a scenario equal to them gives just "{}" and a newline. A field
  // added to Scenario needs a line below, or it is silently missing from the file.
  const Scenario d;
  Json json = Json::object();
  Put(json, "client_running", s.client_running, d.client_running);
  Put(json, "signed_on", s.signed_on, d.signed_on);
  Put(json, "screen_name", s.screen_name, d.screen_name);
  Put(json, "welcome_window", s.welcome_window, d.welcome_window);
  if (s.rooms != d.rooms) json["rooms"] = Rooms(s.rooms, true);
  Put(json, "members", s.members, d.members);
  Put(json, "ims_on", s.ims_on, d.ims_on);
  if (s.room_directory != d.room_directory) json["room_directory"] = Rooms(s.room_directory, false);
  Put(json, "refused_room_names", s.refused_room_names, d.refused_room_names);
  Put(json, "room_changes", s.room_changes, d.room_changes);
  Put(json, "client_process_opens", s.client_process_opens, d.client_process_opens);
  if (s.mail != d.mail) json["mail"] = MailValue(s.mail);
  if (s.profiles != d.profiles) {
    Json profiles = Json::object();
    // The names become keys without passing through Value, so they are converted here. The map
    // yields them sorted, which gives equal scenarios the same text.
    for (const auto& [name, profile] : s.profiles) profiles[AnsiToUtf8(name)] = AnsiToUtf8(profile);
    json["profiles"] = profiles;
  }
  Put(json, "master_account", s.master_account, d.master_account);
  Put(json, "parental_controls_heading", s.parental_controls_heading, d.parental_controls_heading);
  if (s.mail_preferences != d.mail_preferences) {
    Json boxes = Json::array();
    for (const bool box : s.mail_preferences) boxes.push_back(box);
    json["mail_preferences"] = boxes;
  }
  Put(json, "menu_bar", s.menu_bar, d.menu_bar);
  if (s.faults != d.faults) json["faults"] = FaultsValue(s.faults);
  std::string out;
  Format(json, 0, 0, out);
  return out + "\n";
}

}  // namespace idle
