// ScenarioToJson: a scenario as the file that ScenarioFromJson reads back to it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/codepage.h"
#include "idle/substitute/mail_errors.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

using Json = nlohmann::ordered_json;

// Value turns one field into JSON, and the type of the field picks the overload. Take care with a
// const char*: it would convert to bool before std::string and come out as true, so pass a
// std::string or assign the literal to the JSON directly.
Json Value(bool value) { return value; }
Json Value(double value) { return value; }
Json Value(int value) { return value; }
Json Value(std::uint64_t value) { return value; }
// Texts are held in the client's code page, while JSON needs UTF-8. Strings that do not pass
// through here, such as the profiles, have to make the same conversion.
Json Value(const std::string& ansi) { return AnsiToUtf8(ansi); }
// These are declared ahead of the templates below, whose calls to Value are bound to the overloads
// visible where the template stands. An overload for a type such as std::uint32_t that came later
// would not be found.
Json Value(const RoomLine& line);
Json Value(const Member& member);
Json Value(const RoomChange& change);
Json Value(const MailItem& mail);
Json Value(const MailRefusal& refusal);
Json Value(const MenuSetup& menu);
Json Value(const ClientFaults::Hang& hang);
Json Value(const ImMessage& message);
Json Value(const ImWindowSetup& im);
Json Value(const DialogSetup& dialog);
Json Value(const ProfileWindowSetup& window);
Json Value(const WindowSetup& window);
Json Value(const ScenarioEvent& event);
Json Value(std::uint32_t value) { return value; }

template <class T>
Json Value(const std::vector<T>& items) {
  // Starts as an array so that an empty vector gives [] and not null. An element that is all
  // defaults still adds its {}, which keeps the positions that names such as "rooms[1]" count by.
  Json list = Json::array();
  for (const T& item : items) list.push_back(Value(item));
  return list;
}

// Puts `value` under `key` when it differs from the default.
template <class T>
void Put(Json& object, const char* key, const T& value, const T& default_value) {
  // Both arguments must have the same type T, which is why callers pass 0.0 or std::string() and
  // not a plain 0 or "". The JSON type keeps the order in which keys are added, so the order of
  // the Put calls is the order in the file.
  if (!(value == default_value)) object[key] = Value(value);
}
// Puts the value that is given.
template <class T>
void Put(Json& object, const char* key, const std::optional<T>& value) {
  // No default is compared here. A value that is given is written even if it is 0 or empty, since
  // leaving it out would read back as not given.
  if (value) object[key] = Value(*value);
}

Json Value(const RoomLine& line) {
  Json object = Json::object();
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
  // The reader refuses "lines" and "input" for a room of the directory, so a file that had them
  // there would not load.
  if (!open) return object;
  Put(object, "lines", room.lines, defaults.lines);
  Put(object, "input", room.input, defaults.input);
  Put(object, "ignored", room.ignored, defaults.ignored);
  Put(object, "with_user", room.with_user, defaults.with_user);
  // An optional: 0 puts the user in front of the people and is written, while no value writes no
  // key.
  Put(object, "user_at", room.user_at);
  Put(object, "unreadable", room.unreadable, defaults.unreadable);
  return object;
}

// Takes a flag and is not an overload of Value, because the same RoomSetup is written in two ways,
// depending on whether it comes from the open rooms or from the directory.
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
  // The search for the second Tab starts after the first. In "05/03/99\tBob\tRe:\tTabs" they stand
  // at 8 and 12, which gives the date from 0, the sender from 9 with length 3, and the subject
  // "Re:\tTabs" from 13, with its own Tab kept.
  const std::size_t second = first == std::string::npos ? first : mail.line.find('\t', first + 1);
  // A line of two Tabs alone has three empty parts. Put would write none of them and the mail
  // would read back with an empty line, so it goes to the file as "line". Any longer line with two
  // Tabs has at least one part that is not empty.
  if (second != std::string::npos && mail.line.size() > 2) {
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
  // Goes through the vector template back to this function, one level for each submenu. The reader
  // accepts menus up to 16 deep.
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

Json ComposeValue(const ComposeSetup& mail, bool send_now) {
  const ComposeSetup defaults;
  Json object = Json::object();
  // The reader accepts "forwards" in a "send_now" window and refuses it in "write_mail", so the
  // caller's flag decides whether it may be written.
  if (send_now) Put(object, "forwards", mail.forwards, defaults.forwards);
  Put(object, "to", mail.to, defaults.to);
  Put(object, "copy_to", mail.copy_to, defaults.copy_to);
  Put(object, "subject", mail.subject);
  Put(object, "message", mail.message, defaults.message);
  return object;
}

Json ComposeValues(const std::vector<ComposeSetup>& windows, bool send_now) {
  Json list = Json::array();
  for (const ComposeSetup& window : windows) list.push_back(ComposeValue(window, send_now));
  return list;
}

// A report of the client's own form is written as its refused names, which make it again;
// another as its text.
Json ErrorReportValue(const std::string& report) {
  std::vector<MailRefusal> refused;
  // The beginning that a report of the client's form shares, whatever names it refuses. Each
  // refused name then adds a line break and a line with the name, " - " and the reason.
  const std::string head = std::string(MailErrors::kHeading) + "\r\n" + MailErrors::kSubheading;
  bool parsed = report.compare(0, head.size(), head) == 0;
  for (std::size_t at = head.size(); parsed && at < report.size();) {
    const std::size_t begin = at + 2;
    std::size_t end = report.find("\r\n", begin);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(begin, end - begin);
    // The first " - " divides the line. In "Zed - Mailbox full" it stands at 3, so the name is the
    // first 3 characters and the reason starts at 6.
    const std::size_t dash = line.find(" - ");
    parsed = report.compare(at, 2, "\r\n") == 0 && dash != std::string::npos;
    if (parsed) refused.push_back({line.substr(0, dash), line.substr(dash + 3)});
    at = end;
  }
  Json object = Json::object();
  // The names found are trusted only if they make the very same report again. A text that merely
  // resembles the form is therefore kept word for word.
  if (parsed && MailErrors::Report(refused) == report) {
    // Assigned directly and not through Put, so that an empty list or an empty text is written
    // too. The reader needs one of the two keys and refuses a report with neither.
    object["refused"] = Value(refused);
  } else {
    object["text"] = Value(report);
  }
  return object;
}

Json Value(const ImMessage& message) {
  Json object = Json::object();
  Put(object, "sender", message.sender, ImMessage{}.sender);
  Put(object, "text", message.text, ImMessage{}.text);
  return object;
}

Json Value(const ImWindowSetup& im) {
  const ImWindowSetup defaults;
  Json object = Json::object();
  Put(object, "sender", im.sender, defaults.sender);
  Put(object, "messages", im.messages, defaults.messages);
  Put(object, "reply", im.reply, defaults.reply);
  return object;
}

Json Value(const DialogSetup& dialog) {
  const DialogSetup defaults;
  Json object = Json::object();
  Put(object, "text", dialog.text, defaults.text);
  // Written whole when it differs from the default, so a dialog set up without buttons can come
  // out as "buttons": [].
  Put(object, "buttons", dialog.buttons, defaults.buttons);
  return object;
}

Json Value(const ProfileWindowSetup& window) {
  Json object = Json::object();
  Put(object, "name", window.name, ProfileWindowSetup{}.name);
  Put(object, "profile", window.profile, ProfileWindowSetup{}.profile);
  return object;
}

const char* CheckWord(WindowSetup::Check check) {
  switch (check) {
    case WindowSetup::Check::kUnchecked:
      return "unchecked";
    case WindowSetup::Check::kChecked:
      return "checked";
    // Covers each value other than the two above, so the caller must first leave out the value
    // that means no check state. The three words are the ones the reader accepts.
    default:
      return "indeterminate";
  }
}

Json Value(const WindowSetup& window) {
  const WindowSetup defaults;
  Json object = Json::object();
  // Written even when empty, unlike the other keys, because the reader refuses a window without
  // its class.
  object["class"] = Value(window.class_name);
  Put(object, "caption", window.caption, defaults.caption);
  Put(object, "text", window.text);
  Put(object, "items", window.items, defaults.items);
  // The word is assigned as it is, since Value has no overload for the enum and would take a const
  // char* for a bool.
  if (window.check != defaults.check) object["check"] = CheckWord(window.check);
  Put(object, "base", window.base, defaults.base);
  Put(object, "style", window.style, defaults.style);
  Put(object, "id", window.id, defaults.id);
  Put(object, "hidden", window.hidden, defaults.hidden);
  // Children are written by this same function. They must keep the default parent, as the reader
  // refuses a "parent" in a child.
  Put(object, "children", window.children, defaults.children);
  Put(object, "parent", window.parent, defaults.parent);
  return object;
}

Json Value(const ScenarioEvent& event) {
  Json object = Json::object();
  // Writes one key for the trigger, without comparing it with a default: an event at time 0 still
  // needs its "at", or the reader would find neither a time nor a count. "within" goes with a time
  // alone.
  switch (event.when) {
    case ScenarioEvent::When::kAt:
      object["at"] = event.at;
      Put(object, "within", event.within, 0.0);
      break;
    case ScenarioEvent::When::kAfterClicks:
      object["after_clicks"] = event.count;
      break;
    case ScenarioEvent::When::kAfterLines:
      object["after_lines"] = event.count;
      break;
    case ScenarioEvent::When::kAfterRemovals:
      object["after_removals"] = event.count;
      break;
  }
  Json parts = Json::object();
  // Writes each part even when it is empty, so the object for the happening shows its full set of
  // keys.
  const auto part = [&](const char* key, const std::string& value) { parts[key] = Value(value); };
  // Again one key, as the reader refuses two happenings. The person of the event is called
  // "sender" where something is said and "person" where someone joins or leaves. For a dialog or a
  // closing the value is the event's text itself, with no object around it.
  switch (event.what) {
    case ScenarioEvent::What::kIm:
      part("sender", event.person);
      part("text", event.text);
      object["im"] = parts;
      break;
    case ScenarioEvent::What::kJoins:
    case ScenarioEvent::What::kLeaves:
      part("room", event.room);
      part("person", event.person);
      object[event.what == ScenarioEvent::What::kJoins ? "joins" : "leaves"] = parts;
      break;
    case ScenarioEvent::What::kSays:
      part("room", event.room);
      part("sender", event.person);
      part("text", event.text);
      object["says"] = parts;
      break;
    case ScenarioEvent::What::kDialog:
      object["dialog"] = Value(event.text);
      break;
    case ScenarioEvent::What::kCloses:
      object["closes"] = Value(event.text);
      break;
  }
  return object;
}

Json LayoutValue(const VersionLayout& layout) {
  const VersionLayout defaults;
  Json object = Json::object();
  Put(object, "toolbar_icons", layout.toolbar_icons, defaults.toolbar_icons);
  Put(object, "im_icons", layout.im_icons, defaults.im_icons);
  Put(object, "mailbox_icons", layout.mailbox_icons, defaults.mailbox_icons);
  Put(object, "mailbox_pages", layout.mailbox_pages, defaults.mailbox_pages);
  Put(object, "saved_mail_count", layout.saved_mail_count, defaults.saved_mail_count);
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
  Put(object, "open_mail", mail.open_mail, defaults.open_mail);
  // Tested for being empty and passed through ComposeValues, because the flag for "forwards"
  // cannot go through Put and Value.
  if (!mail.write_mail.empty()) object["write_mail"] = ComposeValues(mail.write_mail, false);
  if (!mail.send_now.empty()) object["send_now"] = ComposeValues(mail.send_now, true);
  if (!mail.error_reports.empty()) {
    Json reports = Json::array();
    // The reports are plain strings, so the vector overload would write them as texts.
    // ErrorReportValue makes an object of each.
    for (const std::string& report : mail.error_reports)
      reports.push_back(ErrorReportValue(report));
    object["error_reports"] = reports;
  }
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
  Put(object, "ignored_checkbox_clicks", faults.ignored_checkbox_clicks,
      defaults.ignored_checkbox_clicks);
  return object;
}

// The widest a line of the file grows by putting a list or an object on one line.
constexpr std::size_t kWidth = 80;

// Appends `value` on one line to `text`, stopping once `text` is longer than `limit`.
void Compact(const Json& value, std::size_t limit, std::string& text) {
  // Numbers, texts and empty lists or objects have nothing to divide, so the library writes them.
  // This is also where the recursion ends.
  if (!value.is_structured() || value.empty()) {
    text += value.dump();
    return;
  }
  text += value.is_object() ? "{" : "[";
  bool first = true;
  for (const auto& [key, item] : value.items()) {
    // Leaves the text unfinished once it is too long. That is enough for the caller, which sees a
    // size over the limit and throws the text away, and it spares writing out a large subtree
    // again at each level.
    if (text.size() > limit) return;
    if (!first) text += ", ";
    first = false;
    // Dumping the key as a JSON string adds its quotes and escapes. For a list, items() gives the
    // position as the key, which is not written.
    if (value.is_object()) text += Json(key).dump() + ": ";
    Compact(item, limit, text);
  }
  text += value.is_object() ? "}" : "]";
}

// `value` as it stands after `column` characters of its line at `indent`: on that line when
// it fits, otherwise one member or element a line, two spaces further in.
void Format(const Json& value, std::size_t indent, std::size_t column, std::string& out) {
  if (!value.is_structured() || value.empty()) {
    out += value.dump();
    return;
  }
  // The file's outermost object has indent 0 and is always spread over lines unless it is empty.
  // The test on column comes first because the subtraction below is unsigned and would wrap to a
  // huge limit after a long key.
  if (indent > 0 && column < kWidth) {
    std::string compact;
    Compact(value, kWidth - column, compact);
    // Sizes are in bytes, so an accented letter counts as two and its line may break a little
    // before 80 characters.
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
    // Column is what the line already holds plus one for a comma. For "mail" at the top that is 2
    // spaces, 8 characters of key and 1, so its value goes on the same line if it takes at most
    // 69.
    Format(item, indent + 2, inner.size() + head.size() + 1, out);  // room for the comma
  }
  out += "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string ScenarioToJson(const Scenario& s) {
  // The scenario that the reader starts from when a file names no base. A field equal to its
  // counterpart here can be left out. The writer puts no "base" in the file, so the differences
  // are always from this one. A new field needs its line below, or it is lost on the way through a
  // file.
  const Scenario d;
  Json json = Json::object();
  Put(json, "client_running", s.client_running, d.client_running);
  Put(json, "signed_on", s.signed_on, d.signed_on);
  Put(json, "screen_name", s.screen_name, d.screen_name);
  Put(json, "welcome_window", s.welcome_window, d.welcome_window);
  Put(json, "keyword_text", s.keyword_text, d.keyword_text);
  // Compared here and not in Put because Rooms needs its flag: true for the open rooms, false for
  // the directory further down.
  if (s.rooms != d.rooms) json["rooms"] = Rooms(s.rooms, true);
  Put(json, "members", s.members, d.members);
  Put(json, "ims_on", s.ims_on, d.ims_on);
  Put(json, "ims", s.ims, d.ims);
  Put(json, "dialogs", s.dialogs, d.dialogs);
  if (s.room_directory != d.room_directory) json["room_directory"] = Rooms(s.room_directory, false);
  Put(json, "refused_room_names", s.refused_room_names, d.refused_room_names);
  Put(json, "room_changes", s.room_changes, d.room_changes);
  Put(json, "client_process_opens", s.client_process_opens, d.client_process_opens);
  // MailValue is called just when something differs, so a file gets no empty "mail" object. The
  // layout and the faults are handled in the same way.
  if (s.mail != d.mail) json["mail"] = MailValue(s.mail);
  if (s.profiles != d.profiles) {
    Json profiles = Json::object();
    // The name is the key of the JSON object, so it needs the conversion to UTF-8 as much as the
    // profile does. A profile with an empty text is written too, since the name alone says that
    // there is one.
    for (const auto& [name, profile] : s.profiles) profiles[AnsiToUtf8(name)] = AnsiToUtf8(profile);
    json["profiles"] = profiles;
  }
  Put(json, "profile_windows", s.profile_windows, d.profile_windows);
  Put(json, "master_account", s.master_account, d.master_account);
  Put(json, "parental_controls_heading", s.parental_controls_heading, d.parental_controls_heading);
  if (s.mail_preferences != d.mail_preferences) {
    Json boxes = Json::array();
    // Writes the whole list once any box differs, because a box is known by its position.
    for (const bool box : s.mail_preferences) boxes.push_back(box);
    json["mail_preferences"] = boxes;
  }
  Put(json, "menu_bar", s.menu_bar, d.menu_bar);
  if (s.layout != d.layout) json["layout"] = LayoutValue(s.layout);
  Put(json, "windows", s.windows, d.windows);
  Put(json, "z_order", s.z_order, d.z_order);
  Put(json, "events", s.events, d.events);
  if (s.faults != d.faults) json["faults"] = FaultsValue(s.faults);
  std::string out;
  // Starts at indent 0 and column 0, which keeps the outer object on lines of its own. The line
  // break that ends the file is added after it.
  Format(json, 0, 0, out);
  return out + "\n";
}

}  // namespace idle
