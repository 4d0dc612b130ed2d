#include "substitute/scenario_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/codepage.h"
#include "substitute/json_key_lines.h"
#include "substitute/preferences.h"

namespace idle {
namespace {

// Kept in the file's order, so that the first fault in the file is the one reported.
using Json = nlohmann::ordered_json;

// The longest a time in a scenario may be: about 31 years, as the rehearsal's own bound.
constexpr double kLatestSecond = 1e9;
// How deep menus may nest in a file.
constexpr int kMenuDepth = 16;

std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

// The number of single-character edits that turn one word into the other.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

class Reader {
 public:
  explicit Reader(std::string_view text) : lines_(ScanJsonKeyLines(text)) {}

  const std::string& error() const { return error_; }
  const JsonKeyLines& lines() const { return lines_; }

  bool Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) {
      error_ = std::to_string(LineOf(lines_, path)) + ": " + (path.empty() ? "" : path + ": ") + what;
    }
    return false;
  }

  // An object of these keys: `field` reads each key given, in the file's order.
  using Field = std::function<bool(const std::string& key, const Json& value, const std::string&)>;
  bool Object(const Json& value, const std::string& path, std::initializer_list<const char*> keys,
              const Field& field) {
    if (!value.is_object()) return Fail(path, "an object {...}, not " + KindOf(value));
    for (const auto& [key, member] : value.items()) {
      const std::string member_path = path.empty() ? key : path + "." + key;
      bool known = false;
      for (const char* name : keys) known = known || key == name;
      if (!known) return Fail(member_path, UnknownKey(key, keys));
      if (!field(key, member, member_path)) return false;
    }
    return true;
  }

  bool Bool(const Json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) return Fail(path, "true or false, not " + KindOf(value));
    out = value.get<bool>();
    return true;
  }

  // A text, UTF-8 in the file, held in the client's code page.
  bool Text(const Json& value, const std::string& path, std::string& out) {
    if (!value.is_string()) return Fail(path, "a text \"...\", not " + KindOf(value));
    return Convert(value.get<std::string>(), path, out);
  }

  bool Convert(const std::string& utf8, const std::string& path, std::string& out) {
    out = Utf8ToAnsi(utf8);
    if (AnsiToUtf8(out) != utf8) {
      return Fail(path, "the client's code page (" + std::to_string(ProgramCodePage().Number()) +
                            ") cannot hold every character of \"" + utf8 + "\"");
    }
    return true;
  }

  bool Number(const Json& value, const std::string& path, double low, double high, double& out) {
    if (!value.is_number()) return Fail(path, "a number, not " + KindOf(value));
    const double number = value.get<double>();
    if (!(number >= low && number <= high)) {
      return Fail(path, "from " + Plain(low) + " to " + Plain(high) + ", not " + value.dump());
    }
    out = number;
    return true;
  }

  bool Seconds(const Json& value, const std::string& path, double& out) {
    return Number(value, path, 0, kLatestSecond, out);
  }

  bool Whole(const Json& value, const std::string& path, std::uint64_t high, std::uint64_t& out) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > high) {
      return Fail(path, "a whole number from 0 to " + std::to_string(high) + ", not " +
                            (value.is_number() ? value.dump() : KindOf(value)));
    }
    out = value.get<std::uint64_t>();
    return true;
  }

  // A list, each element read by `element`.
  template <class T, class Element>
  bool List(const Json& value, const std::string& path, std::vector<T>& out, Element element) {
    if (!value.is_array()) return Fail(path, "a list [...], not " + KindOf(value));
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
      T item{};
      if (!element(value[i], path + "[" + std::to_string(i) + "]", item)) return false;
      out.push_back(std::move(item));
    }
    return true;
  }

  bool Texts(const Json& value, const std::string& path, std::vector<std::string>& out) {
    return List(value, path, out, [this](const Json& v, const std::string& p, std::string& s) {
      return Text(v, p, s);
    });
  }

 private:
  static std::string Plain(double number) {
    std::ostringstream text;
    text << number;
    return text.str();
  }

  static std::string UnknownKey(const std::string& key, std::initializer_list<const char*> keys) {
    std::string nearest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    std::string known;
    for (const char* name : keys) {
      known += (known.empty() ? "" : ", ") + std::string(name);
      const std::size_t distance = EditDistance(key, name);
      if (distance < best) best = distance, nearest = name;
    }
    if (best <= std::max<std::size_t>(2, key.size() / 3)) {
      return "unknown key (did you mean " + nearest + "?)";
    }
    return "unknown key (the keys here: " + known + ")";
  }

  JsonKeyLines lines_;
  std::string error_;
};

bool ReadLine(Reader& r, const Json& value, const std::string& path, RoomLine& line) {
  return r.Object(value, path, {"sender", "text"}, [&](const std::string& key, const Json& v,
                                                       const std::string& p) {
    return r.Text(v, p, key == "sender" ? line.sender : line.text);
  });
}

// An open room (with its lines) or a room of the directory.
bool ReadRoom(Reader& r, const Json& value, const std::string& path, RoomSetup& room, bool open) {
  auto field = [&](const std::string& key, const Json& v, const std::string& p) {
    if (key == "name") return r.Text(v, p, room.name);
    if (key == "people") return r.Texts(v, p, room.people);
    if (key == "full") return r.Bool(v, p, room.full);
    return r.List(v, p, room.lines, [&](const Json& e, const std::string& ep, RoomLine& line) {
      return ReadLine(r, e, ep, line);
    });
  };
  return open ? r.Object(value, path, {"name", "people", "full", "lines"}, field)
              : r.Object(value, path, {"name", "people", "full"}, field);
}

bool ReadMember(Reader& r, const Json& value, const std::string& path, Member& member) {
  return r.Object(value, path, {"name", "online", "accepts_ims"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "name") return r.Text(v, p, member.name);
                    return r.Bool(v, p, key == "online" ? member.online : member.accepts_ims);
                  });
}

bool ReadRoomChange(Reader& r, const Json& value, const std::string& path, RoomChange& change) {
  return r.Object(value, path, {"room", "person", "after_reads", "joins"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "room") return r.Text(v, p, change.room);
                    if (key == "person") return r.Text(v, p, change.person);
                    if (key == "joins") return r.Bool(v, p, change.joins);
                    return r.Whole(v, p, std::numeric_limits<std::uint64_t>::max(),
                                   change.after_reads);
                  });
}

// A mail: its line in the client's own form, or the date, sender and subject that make it.
bool ReadMail(Reader& r, const Json& value, const std::string& path, MailItem& mail) {
  std::string line, date, sender, subject;
  bool whole = false, parts = false;
  const bool read = r.Object(
      value, path, {"line", "date", "sender", "subject", "text"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "text") return r.Text(v, p, mail.text);
        (key == "line" ? whole : parts) = true;
        if (whole && parts) return r.Fail(p, "a mail gives its line or its date, sender and "
                                             "subject, not both");
        std::string& out = key == "line" ? line : key == "date" ? date
                                              : key == "sender" ? sender : subject;
        if (!r.Text(v, p, out)) return false;
        if ((key == "date" || key == "sender") && out.find('\t') != std::string::npos) {
          return r.Fail(p, "no Tab in a mail's " + key + " (a Tab ends it)");
        }
        return true;
      });
  if (!read) return false;
  mail.line = parts ? MailOf(date, sender, subject).line : line;
  return true;
}

bool ReadMails(Reader& r, const Json& value, const std::string& path, std::vector<MailItem>& out) {
  return r.List(value, path, out, [&](const Json& v, const std::string& p, MailItem& mail) {
    return ReadMail(r, v, p, mail);
  });
}

bool ReadMailSetup(Reader& r, const Json& value, const std::string& path, MailSetup& mail) {
  return r.Object(
      value, path,
      {"new_mail", "old_mail", "sent_mail", "saved_mail", "mailbox_open", "saved_mail_open",
       "answers", "removal_delay", "refusals"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "new_mail") return ReadMails(r, v, p, mail.new_mail);
        if (key == "old_mail") return ReadMails(r, v, p, mail.old_mail);
        if (key == "sent_mail") return ReadMails(r, v, p, mail.sent_mail);
        if (key == "saved_mail") return ReadMails(r, v, p, mail.saved_mail);
        if (key == "mailbox_open") return r.Bool(v, p, mail.mailbox_open);
        if (key == "saved_mail_open") return r.Bool(v, p, mail.saved_mail_open);
        if (key == "answers") return r.Bool(v, p, mail.answers);
        if (key == "removal_delay") return r.Seconds(v, p, mail.removal_delay);
        return r.List(v, p, mail.refusals,
                      [&](const Json& e, const std::string& ep, MailRefusal& refusal) {
                        return r.Object(e, ep, {"name", "reason"},
                                        [&](const std::string& k, const Json& f,
                                            const std::string& fp) {
                                          return r.Text(f, fp, k == "name" ? refusal.name
                                                                           : refusal.reason);
                                        });
                      });
      });
}

bool ReadMenu(Reader& r, const Json& value, const std::string& path, MenuSetup& menu, int depth) {
  if (depth > kMenuDepth) return r.Fail(path, "menus nest at most " +
                                                  std::to_string(kMenuDepth) + " deep");
  return r.Object(value, path, {"text", "items", "command"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "text") return r.Text(v, p, menu.text);
                    if (key == "items") {
                      return r.List(v, p, menu.items,
                                    [&](const Json& e, const std::string& ep, MenuSetup& item) {
                                      return ReadMenu(r, e, ep, item, depth + 1);
                                    });
                    }
                    std::uint64_t command = 0;  // a menu command's id is a word
                    if (!r.Whole(v, p, 0xFFFF, command)) return false;
                    menu.command = static_cast<int>(command);
                    return true;
                  });
}

bool ReadFaults(Reader& r, const Json& value, const std::string& path, ClientFaults& faults) {
  return r.Object(
      value, path,
      {"seed", "window_delay", "drop_posted", "refuse_mail_removal", "never_opens", "quit_after",
       "hangs"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "seed") {
          return r.Whole(v, p, std::numeric_limits<std::uint64_t>::max(), faults.seed);
        }
        if (key == "window_delay") return r.Seconds(v, p, faults.window_delay);
        if (key == "drop_posted") return r.Number(v, p, 0, 1, faults.drop_posted);
        if (key == "refuse_mail_removal") return r.Bool(v, p, faults.refuse_mail_removal);
        if (key == "never_opens") return r.Texts(v, p, faults.never_opens);
        if (key == "quit_after") {  // any negative time: never
          if (v.is_number() && v.get<double>() < 0 && std::isfinite(v.get<double>())) {
            faults.quit_after = v.get<double>();
            return true;
          }
          return r.Seconds(v, p, faults.quit_after);
        }
        return r.List(v, p, faults.hangs,
                      [&](const Json& e, const std::string& ep, ClientFaults::Hang& hang) {
                        return r.Object(e, ep, {"at", "seconds"},
                                        [&](const std::string& k, const Json& f,
                                            const std::string& fp) {
                                          return r.Seconds(f, fp, k == "at" ? hang.at : hang.seconds);
                                        });
                      });
      });
}

// Every key of the scenario but "base", which the caller has applied.
bool ReadScenarioKey(Reader& r, const std::string& key, const Json& v, const std::string& p,
                     Scenario& s) {
  if (key == "client_running") return r.Bool(v, p, s.client_running);
  if (key == "signed_on") return r.Bool(v, p, s.signed_on);
  if (key == "screen_name") return r.Text(v, p, s.screen_name);
  if (key == "welcome_window") return r.Bool(v, p, s.welcome_window);
  if (key == "rooms" || key == "room_directory") {
    const bool open = key == "rooms";
    return r.List(v, p, open ? s.rooms : s.room_directory,
                  [&](const Json& e, const std::string& ep, RoomSetup& room) {
                    return ReadRoom(r, e, ep, room, open);
                  });
  }
  if (key == "members") {
    return r.List(v, p, s.members, [&](const Json& e, const std::string& ep, Member& member) {
      return ReadMember(r, e, ep, member);
    });
  }
  if (key == "ims_on") return r.Bool(v, p, s.ims_on);
  if (key == "refused_room_names") return r.Texts(v, p, s.refused_room_names);
  if (key == "room_changes") {
    return r.List(v, p, s.room_changes,
                  [&](const Json& e, const std::string& ep, RoomChange& change) {
                    return ReadRoomChange(r, e, ep, change);
                  });
  }
  if (key == "client_process_opens") return r.Bool(v, p, s.client_process_opens);
  if (key == "mail") return ReadMailSetup(r, v, p, s.mail);
  if (key == "profiles") {
    // Any keys here: they are the members' screen names.
    if (!v.is_object()) return r.Fail(p, "an object {\"NAME\": \"PROFILE\"}, not " + KindOf(v));
    s.profiles.clear();
    for (const auto& [name, profile] : v.items()) {
      const std::string profile_path = p + "." + name;
      std::string ansi_name, text;
      if (!r.Convert(name, profile_path, ansi_name) || !r.Text(profile, profile_path, text)) {
        return false;
      }
      s.profiles[ansi_name] = std::move(text);
    }
    return true;
  }
  if (key == "master_account") return r.Bool(v, p, s.master_account);
  if (key == "mail_preferences") {
    if (v.is_array() && v.size() > static_cast<std::size_t>(Preferences::kMailBoxes)) {
      return r.Fail(p, "at most " + std::to_string(Preferences::kMailBoxes) + " boxes, not " +
                           std::to_string(v.size()));
    }
    return r.List(v, p, s.mail_preferences, [&](const Json& e, const std::string& ep, bool& box) {
      return r.Bool(e, ep, box);
    });
  }
  if (key == "menu_bar") {
    return r.List(v, p, s.menu_bar, [&](const Json& e, const std::string& ep, MenuSetup& menu) {
      return ReadMenu(r, e, ep, menu, 1);
    });
  }
  return ReadFaults(r, v, p, s.faults);
}

}  // namespace

std::optional<Scenario> ScenarioFromJson(std::string_view text, std::string* error) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser's own words, without its prefix and its own count of the place.
    std::string what = e.what();
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) {
      what = what.substr(colon + 2);
    }
    const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1;
    for (std::size_t i = 0; i < end; ++i) line += text[i] == '\n';
    if (error) *error = std::to_string(line) + ": " + what;
    return std::nullopt;
  }
  Reader reader(text);
  if (!reader.lines().duplicate.empty()) {
    reader.Fail(reader.lines().duplicate, "given twice");
    if (error) *error = reader.error();
    return std::nullopt;
  }
  Scenario scenario;
  if (json.is_object() && json.contains("base")) {
    const Json& base = json["base"];
    std::optional<Scenario> named;
    if (base.is_string()) named = ScenarioNamed(base.get<std::string>());
    if (!named) {
      std::string names;
      for (const std::string& name : ScenarioNames()) names += (names.empty() ? "" : ", ") + name;
      reader.Fail("base", "one of " + names + ", not " + (base.is_string() ? base.dump() : KindOf(base)));
      if (error) *error = reader.error();
      return std::nullopt;
    }
    scenario = std::move(*named);
  }
  const bool read = reader.Object(
      json, "",
      {"base", "client_running", "signed_on", "screen_name", "welcome_window", "rooms", "members",
       "ims_on", "room_directory", "refused_room_names", "room_changes", "client_process_opens",
       "mail", "profiles", "master_account", "mail_preferences", "menu_bar", "faults"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        return key == "base" || ReadScenarioKey(reader, key, v, p, scenario);
      });
  if (!read) {
    if (error) *error = reader.error();
    return std::nullopt;
  }
  return scenario;
}

std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file || file.bad()) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::optional<Scenario> scenario = ScenarioFromJson(text, error);
  if (!scenario && error) *error = path + ":" + *error;
  return scenario;
}

}  // namespace idle
