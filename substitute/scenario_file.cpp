#include "substitute/scenario_file.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/quoted.h"
#include "substitute/json_reader.h"
#include "substitute/preferences.h"

namespace idle {
namespace {

// How deep menus may nest in a file.
constexpr int kMenuDepth = 16;

// The file's name in front of a message: as it is for any path a system takes (4096 bytes), and
// quoted, its head only, when longer.
std::string ShownFileName(const std::string& path) { return EscapeControls(ShortName(path, 4096)); }

bool ReadLine(JsonReader& r, const Json& value, const std::string& path, RoomLine& line) {
  return r.Object(value, path, {"sender", "text"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    return r.Text(v, p, key == "sender" ? line.sender : line.text);
                  });
}

// An open room (with its lines) or a room of the directory.
bool ReadRoom(JsonReader& r, const Json& value, const std::string& path, RoomSetup& room,
              bool open) {
  auto field = [&](const std::string& key, const Json& v, const std::string& p) {
    if (key == "name") return r.Text(v, p, room.name);
    if (key == "people") return r.Texts(v, p, room.people);
    if (key == "full") return r.Bool(v, p, room.full);
    if (!open) return r.Fail(p, "only an open room (of \"rooms\") shows lines");
    return r.List(v, p, room.lines, [&](const Json& e, const std::string& ep, RoomLine& line) {
      return ReadLine(r, e, ep, line);
    });
  };
  return r.Object(value, path, {"name", "people", "full", "lines"}, field);
}

bool ReadMember(JsonReader& r, const Json& value, const std::string& path, Member& member) {
  return r.Object(value, path, {"name", "online", "accepts_ims"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "name") return r.Text(v, p, member.name);
                    return r.Bool(v, p, key == "online" ? member.online : member.accepts_ims);
                  });
}

bool ReadRoomChange(JsonReader& r, const Json& value, const std::string& path, RoomChange& change) {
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
bool ReadMail(JsonReader& r, const Json& value, const std::string& path, MailItem& mail) {
  std::string line, date, sender, subject;
  bool whole = false, parts = false;
  const bool read =
      r.Object(value, path, {"line", "date", "sender", "subject", "text"},
               [&](const std::string& key, const Json& v, const std::string& p) {
                 if (key == "text") return r.Text(v, p, mail.text);
                 (key == "line" ? whole : parts) = true;
                 if (whole && parts) {
                   return r.Fail(p,
                                 "a mail gives its line or its date, sender and subject, "
                                 "not both");
                 }
                 std::string& out = key == "line"     ? line
                                    : key == "date"   ? date
                                    : key == "sender" ? sender
                                                      : subject;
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

bool ReadMails(JsonReader& r, const Json& value, const std::string& path,
               std::vector<MailItem>& out) {
  return r.List(value, path, out, [&](const Json& v, const std::string& p, MailItem& mail) {
    return ReadMail(r, v, p, mail);
  });
}

bool ReadMailSetup(JsonReader& r, const Json& value, const std::string& path, MailSetup& mail) {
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
        return r.List(
            v, p, mail.refusals, [&](const Json& e, const std::string& ep, MailRefusal& refusal) {
              return r.Object(e, ep, {"name", "reason"},
                              [&](const std::string& k, const Json& f, const std::string& fp) {
                                return r.Text(f, fp, k == "name" ? refusal.name : refusal.reason);
                              });
            });
      });
}

bool ReadMenu(JsonReader& r, const Json& value, const std::string& path, MenuSetup& menu,
              int depth) {
  if (depth > kMenuDepth) {
    return r.Fail(path, "menus nest at most " + std::to_string(kMenuDepth) + " deep");
  }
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

// A hang: its start and length, and its end too within the times a file gives.
bool ReadHang(JsonReader& r, const Json& value, const std::string& path, ClientFaults::Hang& hang) {
  const bool read = r.Object(value, path, {"at", "seconds"},
                             [&](const std::string& key, const Json& v, const std::string& p) {
                               return r.Seconds(v, p, key == "at" ? hang.at : hang.seconds);
                             });
  if (!read) return false;
  if (hang.at + hang.seconds > JsonReader::kLatestSecond) {
    return r.Fail(path, "ends at " + PlainNumber(hang.at + hang.seconds) +
                            " (at and seconds), past " + PlainNumber(JsonReader::kLatestSecond));
  }
  return true;
}

bool ReadFaults(JsonReader& r, const Json& value, const std::string& path, ClientFaults& faults) {
  return r.Object(value, path,
                  {"seed", "window_delay", "drop_posted", "refuse_mail_removal", "never_opens",
                   "quit_after", "hangs"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "seed") {
                      return r.Whole(v, p, std::numeric_limits<std::uint64_t>::max(), faults.seed);
                    }
                    if (key == "window_delay") return r.Seconds(v, p, faults.window_delay);
                    if (key == "drop_posted") return r.Number(v, p, 0, 1, faults.drop_posted);
                    if (key == "refuse_mail_removal") {
                      return r.Bool(v, p, faults.refuse_mail_removal);
                    }
                    if (key == "never_opens") return r.Texts(v, p, faults.never_opens);
                    if (key == "quit_after") {  // any negative time: never
                      if (v.is_number() && v.get<double>() < 0) {
                        faults.quit_after = v.get<double>();
                        return true;
                      }
                      return r.Seconds(v, p, faults.quit_after);
                    }
                    return r.List(
                        v, p, faults.hangs,
                        [&](const Json& e, const std::string& ep, ClientFaults::Hang& hang) {
                          return ReadHang(r, e, ep, hang);
                        });
                  });
}

// Every key of the scenario but "base", which the caller has applied.
bool ReadScenarioKey(JsonReader& r, const std::string& key, const Json& v, const std::string& p,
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
    if (!v.is_object()) return r.Fail(p, "an object {\"NAME\": \"PROFILE\"}, not " + JsonKindOf(v));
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
  if (key == "parental_controls_heading") return r.Text(v, p, s.parental_controls_heading);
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

// The parser's own words, without its prefix and its count of the place, after the line of its
// byte position. A number too large for a double is refused after the parse, without a position:
// its line is that of the first number written so.
std::string ParseError(std::string_view text, const Json::exception& e) {
  std::string what = e.what();
  std::size_t end = text.size();
  if (const auto* parse = dynamic_cast<const Json::parse_error*>(&e)) {
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) {
      what = what.substr(colon + 2);
    }
    end = std::min<std::size_t>(parse->byte == 0 ? 0 : parse->byte - 1, text.size());
  } else {
    what = what.substr(what.find(']') + 2);
    const std::size_t quote = what.find('\'');
    if (quote != std::string::npos) {
      const std::string number = what.substr(quote + 1, what.size() - quote - 2);
      end = std::min(text.find(number), text.size());
    }
  }
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) line += text[i] == '\n';
  // The parser quotes what it read last in single quotes, whole: a long one shows its head.
  const std::size_t open = what.find('\'');
  const std::size_t close = what.rfind('\'');
  if (open != std::string::npos && close > open + 1 + kQuotedChars) {
    what = what.substr(0, open) + Quoted(what.substr(open + 1, close - open - 1)) +
           what.substr(close + 1);
  }
  return std::to_string(line) + ": " + what;
}

// The scenario of the file: "base" first, wherever it stands, then the keys in their order.
bool ReadScenario(JsonReader& r, const Json& json, Scenario& scenario) {
  const JsonKeyLines& lines = r.lines();
  if (!lines.duplicate.empty()) return r.Fail(lines.duplicate, "given twice", lines.duplicate_line);
  if (json.is_object() && json.contains("base")) {
    const Json& base = json.at("base");
    std::optional<Scenario> named;
    if (base.is_string()) named = ScenarioNamed(base.get<std::string>());
    if (!named) {
      std::string names;
      for (const std::string& name : ScenarioNames()) names += (names.empty() ? "" : ", ") + name;
      return r.Fail("base",
                    "one of " + names + ", not " +
                        (base.is_string() ? Quoted(base.get<std::string>()) : JsonKindOf(base)));
    }
    scenario = std::move(*named);
  }
  return r.Object(json, "",
                  {"base", "client_running", "signed_on", "screen_name", "welcome_window", "rooms",
                   "members", "ims_on", "room_directory", "refused_room_names", "room_changes",
                   "client_process_opens", "mail", "profiles", "master_account",
                   "parental_controls_heading", "mail_preferences", "menu_bar", "faults"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    return key == "base" || ReadScenarioKey(r, key, v, p, scenario);
                  });
}

}  // namespace

std::optional<Scenario> ScenarioFromJson(std::string_view text, std::string* error) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = EscapeControls(ParseError(text, e));
    return std::nullopt;
  }
  JsonReader reader(text);
  Scenario scenario;
  if (!ReadScenario(reader, json, scenario)) {
    if (error) *error = EscapeControls(reader.error());
    return std::nullopt;
  }
  return scenario;
}

std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error) {
  std::string text;
  bool read = false;
  bool too_large = false;
  try {  // a folder opens, and fails as it is read; a name that is not UTF-8 names no file
    // The name is UTF-8, which Windows takes only in a path of its own wide characters.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    std::ifstream file(name, std::ios::binary);
    std::error_code no_size;
    const std::uintmax_t size = std::filesystem::is_regular_file(name, no_size)
                                    ? std::filesystem::file_size(name, no_size)
                                    : 0;
    too_large = !no_size && size > kMaxScenarioFileBytes;
    if (!no_size && !too_large) text.reserve(static_cast<std::size_t>(size));
    // A pipe or a device tells no size: it is read until its end or one byte past the most.
    std::vector<char> chunk(std::size_t{1} << 16);
    while (file && !too_large) {
      file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
      too_large = text.size() > kMaxScenarioFileBytes;
    }
    read = !file.bad() && (too_large || file.eof());
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) {
    if (error) *error = ShownFileName(path) + ": cannot be read";
    return std::nullopt;
  }
  if (too_large) {
    if (error) {
      *error = ShownFileName(path) + ": larger than " +
               std::to_string(kMaxScenarioFileBytes >> 20) +
               " MiB, the most a scenario file may hold";
    }
    return std::nullopt;
  }
  std::optional<Scenario> scenario = ScenarioFromJson(text, error);
  if (!scenario && error) *error = ShownFileName(path) + ":" + *error;
  return scenario;
}

}  // namespace idle
