/*
 * Turns JSON text into a Scenario, or into one message that tells where the text is wrong.
 * LoadScenarioFile reads the bytes within a size limit and passes them to ScenarioFromJson, which
 * parses them and has ReadScenario apply the base and then the other keys. The readers hand
 * JsonReader a list of key names and a callback, lengthen the path as they go down, and return
 * false at the first failure, so the error set deepest is the one reported. Rules that involve
 * several keys are checked after the object is read, because the keys may come in any order.
 */
#include "idle/substitute/scenario_file.h"

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "idle/platform/codepage.h"
#include "idle/platform/quoted.h"
#include "idle/substitute/json_reader.h"
#include "idle/substitute/mail_errors.h"
#include "idle/substitute/preferences.h"

namespace idle {
namespace {

// How deep menus, and the children of windows, may nest in a file.
constexpr int kMenuDepth = 16;
// The outermost window counts as 1, so a window at depth 32 is read and one at 33 is refused.
constexpr int kWindowDepth = 32;

// The words of a check box's state, as `idle tree` writes them.
constexpr std::pair<const char*, WindowSetup::Check> kChecks[] = {
    {"unchecked", WindowSetup::Check::kUnchecked},
    {"checked", WindowSetup::Check::kChecked},
    {"indeterminate", WindowSetup::Check::kIndeterminate}};
// The standard controls a window may behave as.
constexpr const char* kBases[] = {"ListBox", "Button", "Edit"};

// The file's name in front of a message: as it is for any path a system takes (4096 bytes), and
// quoted, its head only, when longer.
std::string ShownFileName(const std::string& path) { return EscapeControls(ShortName(path, 4096)); }

// Only "sender" is tested, and the other name in the list falls through to the text. Many readers
// below leave their last key untested in the same way, so a key added to a list needs a branch of
// its own, or its value lands in the wrong field.
bool ReadLine(JsonReader& r, const Json& value, const std::string& path, RoomLine& line) {
  return r.Object(value, path, {"sender", "text"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    return r.Text(v, p, key == "sender" ? line.sender : line.text);
                  });
}

// The limit here only keeps an index within 32 bits. Whether it points at an entry of the room's
// list is for ReadRoom to check, once the number of people is known.
bool ReadIndices(JsonReader& r, const Json& value, const std::string& path,
                 std::vector<std::uint64_t>& out) {
  return r.List(value, path, out, [&](const Json& e, const std::string& ep, std::uint64_t& i) {
    return r.Whole(e, ep, std::numeric_limits<std::uint32_t>::max(), i);
  });
}

// An open room (with its lines and the state of its controls) or a room of the directory.
bool ReadRoom(JsonReader& r, const Json& value, const std::string& path, RoomSetup& room,
              bool open) {
  auto field = [&](const std::string& key, const Json& v, const std::string& p) {
    if (key == "name") return r.Text(v, p, room.name);
    if (key == "people") return r.Texts(v, p, room.people);
    if (key == "full") return r.Bool(v, p, room.full);
    // Both kinds of room share one list of keys, so a directory room that has one of the keys
    // below is turned away here, with a message that says where the key belongs. Keys valid for
    // both kinds must be handled above this line.
    if (!open) {
      return r.Fail(p, key == "lines" ? "only an open room (of \"rooms\") shows lines"
                                      : "only an open room (of \"rooms\") has its " + key);
    }
    if (key == "input") return r.Text(v, p, room.input);
    if (key == "ignored") return r.Texts(v, p, room.ignored);
    if (key == "with_user") return r.Bool(v, p, room.with_user);
    if (key == "user_at") {
      // Read into a local and assigned only on success, so user_at has a value only when one was
      // really given, and the check after the object can tell an absent place from place 0.
      std::uint64_t at = 0;
      if (!r.Whole(v, p, std::numeric_limits<std::uint32_t>::max(), at)) return false;
      room.user_at = at;
      return true;
    }
    if (key == "unreadable") return ReadIndices(r, v, p, room.unreadable);
    return r.List(v, p, room.lines, [&](const Json& e, const std::string& ep, RoomLine& line) {
      return ReadLine(r, e, ep, line);
    });
  };
  if (!r.Object(value, path,
                {"name", "people", "full", "lines", "input", "ignored", "with_user", "user_at",
                 "unreadable"},
                field)) {
    return false;
  }
  // The places in the list, once its people are known whatever the keys' order.
  if (room.user_at && *room.user_at > room.people.size()) {
    return r.Fail(path + ".user_at", "from 0 to the count of people, " +
                                         std::to_string(room.people.size()) + ", not " +
                                         std::to_string(*room.user_at));
  }
  // Unlike user_at, these are indices of existing entries, so the count itself is out of range.
  // Two people and the user make 3 entries, and 0 to 2 pass; a list with no people and no user has
  // 0 entries, and any index fails.
  const std::size_t entries = room.people.size() + (room.with_user ? 1 : 0);
  for (std::size_t i = 0; i < room.unreadable.size(); ++i) {
    if (room.unreadable[i] >= entries) {
      // The path carries the position in the array, so the message points at the one bad index and
      // not at the whole list.
      return r.Fail(path + ".unreadable[" + std::to_string(i) + "]",
                    "an entry of the list, from 0 to " + std::to_string(entries) +
                        " less 1 (the user's counted), not " + std::to_string(room.unreadable[i]));
    }
  }
  return true;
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
                    // The full 64 bits are let through because the value is compared for equality
                    // with the desktop's own 64-bit count of reads, as SimWorld::ChangeRooms does.
                    return r.Whole(v, p, std::numeric_limits<std::uint64_t>::max(),
                                   change.after_reads);
                  });
}

// A mail: its line in the client's own form, or the date, sender and subject that make it.
bool ReadMail(JsonReader& r, const Json& value, const std::string& path, MailItem& mail) {
  std::string line, date, sender, subject;
  // These record which form was begun, not what it held, so an empty "line" still rules out a
  // date. The "text" key returns before they are set, as it goes with either form.
  bool whole = false, parts = false;
  const bool read =
      r.Object(value, path, {"line", "date", "sender", "subject", "text"},
               [&](const std::string& key, const Json& v, const std::string& p) {
                 if (key == "text") return r.Text(v, p, mail.text);
                 (key == "line" ? whole : parts) = true;
                 // The failure falls on the key that brings in the second form, whichever of the
                 // two was read first.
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
                 // In the finished line the date and the sender each end at a Tab, so one inside
                 // them would cut the field short and push its rest into the next. The subject
                 // comes last and may hold a Tab.
                 if ((key == "date" || key == "sender") && out.find('\t') != std::string::npos) {
                   return r.Fail(p, "no Tab in a mail's " + key + " (a Tab ends it)");
                 }
                 return true;
               });
  if (!read) return false;
  // One part is enough to choose the made line, with the parts not given left empty. A mail with
  // neither form, such as one with only a text, gets an empty line.
  mail.line = parts ? MailOf(date, sender, subject).line : line;
  return true;
}

bool ReadMails(JsonReader& r, const Json& value, const std::string& path,
               std::vector<MailItem>& out) {
  return r.List(value, path, out, [&](const Json& v, const std::string& p, MailItem& mail) {
    return ReadMail(r, v, p, mail);
  });
}

// Serves two places: the names the service refuses in the mail setup, and the refused names from
// which an error report is made.
bool ReadRefusal(JsonReader& r, const Json& value, const std::string& path, MailRefusal& refusal) {
  return r.Object(value, path, {"name", "reason"},
                  [&](const std::string& k, const Json& f, const std::string& fp) {
                    return r.Text(f, fp, k == "name" ? refusal.name : refusal.reason);
                  });
}

// A compose window: "forwards" for a "Send Now" window only.
bool ReadCompose(JsonReader& r, const Json& value, const std::string& path, ComposeSetup& mail,
                 bool send_now) {
  return r.Object(
      value, path, {"forwards", "to", "copy_to", "subject", "message"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "forwards") {
          // The two kinds of compose window share this reader and its key list, so the one key
          // that belongs to a single kind is checked against the flag from the caller.
          if (!send_now) return r.Fail(p, "only a \"send_now\" window forwards");
          return r.Text(v, p, mail.forwards);
        }
        if (key == "subject") {
          // The local keeps a failed read from touching mail.subject, which is assigned only when
          // the file gives the key and its value can be read.
          std::string subject;
          if (!r.Text(v, p, subject)) return false;
          mail.subject = std::move(subject);
          return true;
        }
        return r.Text(v, p, key == "to" ? mail.to : key == "copy_to" ? mail.copy_to : mail.message);
      });
}

// An "Error" report: its text whole, or the refusals that make the client's own.
bool ReadErrorReport(JsonReader& r, const Json& value, const std::string& path,
                     std::string& report) {
  // Marks that a key was seen and not that it had content, so an empty "text" counts as a report
  // given, while an object with no keys fails after the read.
  bool given = false;
  const bool read = r.Object(
      value, path, {"text", "refused"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (given) return r.Fail(p, "a report gives its text or its refused names, not both");
        given = true;
        if (key == "text") return r.Text(v, p, report);
        // The refusals are needed only to compose the message: they become the client's own
        // wording through MailErrors::Report, and the scenario keeps that text, just as if it had
        // been given whole.
        std::vector<MailRefusal> refused;
        if (!r.List(v, p, refused, [&](const Json& e, const std::string& ep, MailRefusal& refusal) {
              return ReadRefusal(r, e, ep, refusal);
            })) {
          return false;
        }
        report = MailErrors::Report(refused);
        return true;
      });
  if (read && !given) return r.Fail(path, "a report gives its text or its refused names");
  return read;
}

bool ReadMailSetup(JsonReader& r, const Json& value, const std::string& path, MailSetup& mail) {
  return r.Object(value, path,
                  {"new_mail", "old_mail", "sent_mail", "saved_mail", "mailbox_open",
                   "saved_mail_open", "answers", "removal_delay", "refusals", "open_mail",
                   "write_mail", "send_now", "error_reports"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "new_mail") return ReadMails(r, v, p, mail.new_mail);
                    if (key == "old_mail") return ReadMails(r, v, p, mail.old_mail);
                    if (key == "sent_mail") return ReadMails(r, v, p, mail.sent_mail);
                    if (key == "saved_mail") return ReadMails(r, v, p, mail.saved_mail);
                    if (key == "mailbox_open") return r.Bool(v, p, mail.mailbox_open);
                    if (key == "saved_mail_open") return r.Bool(v, p, mail.saved_mail_open);
                    if (key == "answers") return r.Bool(v, p, mail.answers);
                    if (key == "removal_delay") return r.Seconds(v, p, mail.removal_delay);
                    if (key == "open_mail") return ReadMails(r, v, p, mail.open_mail);
                    if (key == "write_mail" || key == "send_now") {
                      // The flag picks the list that is filled and goes on to ReadCompose, so the
                      // two choices cannot disagree: an entry of "send_now" is always read as a
                      // window that may forward.
                      const bool send_now = key == "send_now";
                      return r.List(
                          v, p, send_now ? mail.send_now : mail.write_mail,
                          [&](const Json& e, const std::string& ep, ComposeSetup& compose) {
                            return ReadCompose(r, e, ep, compose, send_now);
                          });
                    }
                    if (key == "error_reports") {
                      return r.List(v, p, mail.error_reports,
                                    [&](const Json& e, const std::string& ep, std::string& report) {
                                      return ReadErrorReport(r, e, ep, report);
                                    });
                    }
                    // What is left is "refusals". A new mail key has to be tested above, or its
                    // value would be read as refusals.
                    return r.List(v, p, mail.refusals,
                                  [&](const Json& e, const std::string& ep, MailRefusal& refusal) {
                                    return ReadRefusal(r, e, ep, refusal);
                                  });
                  });
}

bool ReadMenu(JsonReader& r, const Json& value, const std::string& path, MenuSetup& menu,
              int depth) {
  // The menus of the bar come in at depth 1 and each "items" adds 1, so depth 16 is read and 17 is
  // refused before its keys are looked at. The limit also bounds how far this function calls
  // itself.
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
                    // The limit of 0xFFFF is applied while the value is still 64 bits wide, so the
                    // cast to int below cannot change it.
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
  // Both values can pass on their own while their sum is too late, so the end is checked once both
  // are read. An end exactly at the latest second passes. SimWorld::StartClient adds the same two
  // numbers to its start time to find when the hang is over.
  if (hang.at + hang.seconds > JsonReader::kLatestSecond) {
    return r.Fail(path, "ends at " + PlainNumber(hang.at + hang.seconds) +
                            " (at and seconds), past " + PlainNumber(JsonReader::kLatestSecond));
  }
  return true;
}

bool ReadFaults(JsonReader& r, const Json& value, const std::string& path, ClientFaults& faults) {
  return r.Object(value, path,
                  {"seed", "window_delay", "drop_posted", "refuse_mail_removal", "never_opens",
                   "quit_after", "hangs", "ignored_checkbox_clicks"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "seed") {
                      // Any 64-bit value is a usable seed, so the only limit is the type's own.
                      return r.Whole(v, p, std::numeric_limits<std::uint64_t>::max(), faults.seed);
                    }
                    if (key == "window_delay") return r.Seconds(v, p, faults.window_delay);
                    // A share from 0 to 1, not a number of messages.
                    if (key == "drop_posted") return r.Number(v, p, 0, 1, faults.drop_posted);
                    if (key == "refuse_mail_removal") {
                      return r.Bool(v, p, faults.refuse_mail_removal);
                    }
                    if (key == "never_opens") return r.Texts(v, p, faults.never_opens);
                    if (key == "ignored_checkbox_clicks") {
                      return r.Whole(v, p, std::numeric_limits<std::uint32_t>::max(),
                                     faults.ignored_checkbox_clicks);
                    }
                    if (key == "quit_after") {  // any negative time: never
                      // A negative number skips the range check of Seconds and is kept as written,
                      // so -1 stays -1. Zero is not negative and goes the ordinary way, as does a
                      // value that is no number, which is then refused with the usual message.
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

bool ReadIm(JsonReader& r, const Json& value, const std::string& path, ImWindowSetup& im) {
  return r.Object(
      value, path, {"sender", "messages", "reply"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "sender") return r.Text(v, p, im.sender);
        if (key == "reply") return r.Text(v, p, im.reply);
        return r.List(
            v, p, im.messages, [&](const Json& e, const std::string& ep, ImMessage& message) {
              // Each message has a sender of its own beside the window's. The inner callback works
              // on its own key, value and path, so that "sender" here fills the message and an
              // error points into it.
              return r.Object(e, ep, {"sender", "text"},
                              [&](const std::string& k, const Json& f, const std::string& fp) {
                                return r.Text(f, fp, k == "sender" ? message.sender : message.text);
                              });
            });
      });
}

bool ReadDialog(JsonReader& r, const Json& value, const std::string& path, DialogSetup& dialog) {
  return r.Object(value, path, {"text", "buttons"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    if (key == "text") return r.Text(v, p, dialog.text);
                    return r.Texts(v, p, dialog.buttons);
                  });
}

bool ReadLayout(JsonReader& r, const Json& value, const std::string& path, VersionLayout& layout) {
  return r.Object(
      value, path,
      {"toolbar_icons", "im_icons", "mailbox_icons", "mailbox_pages", "saved_mail_count"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "saved_mail_count") return r.Bool(v, p, layout.saved_mail_count);
        // Pages and icons have different limits, and pages also have a lower one: a layout may
        // have no icons, but a mailbox needs a page.
        const bool pages = key == "mailbox_pages";
        std::uint64_t count = 0;
        if (!r.Whole(v, p, pages ? Mailbox::kPages : VersionLayout::kMostIcons, count)) {
          return false;
        }
        if (pages && count == 0) return r.Fail(p, "a mailbox has 1 to 3 pages, not 0");
        // The reference picks the field by key, with "mailbox_icons" as the one left over. The
        // count is stored only after its checks.
        int& out = key == "toolbar_icons" ? layout.toolbar_icons
                   : key == "im_icons"    ? layout.im_icons
                   : pages                ? layout.mailbox_pages
                                          : layout.mailbox_icons;
        out = static_cast<int>(count);
        return true;
      });
}

// A window of no family, with its children; "parent" for those of Scenario::windows only.
bool ReadWindow(JsonReader& r, const Json& value, const std::string& path, WindowSetup& window,
                int depth) {
  // The depth says more than how far to go: a depth of 1 marks a window of the scenario's own
  // list, and anything deeper is a child, which the "parent" key below depends on.
  if (depth > kWindowDepth) {
    return r.Fail(path, "windows nest at most " + std::to_string(kWindowDepth) + " deep");
  }
  const bool read = r.Object(
      value, path,
      {"class", "caption", "text", "items", "check", "base", "style", "id", "hidden", "children",
       "parent"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "class") return r.Text(v, p, window.class_name);
        if (key == "caption") return r.Text(v, p, window.caption);
        if (key == "text") {
          // As with a mail's subject, the local means that window.text is assigned only when the
          // key is there and its value was read.
          std::string text;
          if (!r.Text(v, p, text)) return false;
          window.text = std::move(text);
          return true;
        }
        if (key == "items") return r.Texts(v, p, window.items);
        if (key == "check") {
          std::string word;
          if (!r.Text(v, p, word)) return false;
          // The words are compared exactly, so "Checked" with a capital letter matches none of
          // them and ends in the error below.
          for (const auto& [name, check] : kChecks) {
            if (word == name) {
              window.check = check;
              return true;
            }
          }
          // Text from the file is held in the client's code page by now, so it is turned back into
          // UTF-8 for the message.
          return r.Fail(p, "unchecked, checked or indeterminate, not " + Quoted(AnsiToUtf8(word)));
        }
        if (key == "base") {
          // The word is stored before it is compared. A wrong one stays in the window, but the
          // failure makes ScenarioFromJson drop the whole scenario. An empty string is not in the
          // list and fails too; to have no base, a file leaves the key out.
          if (!r.Text(v, p, window.base)) return false;
          for (const char* base : kBases) {
            if (window.base == base) return true;
          }
          return r.Fail(p, "ListBox, Button or Edit, not " + Quoted(AnsiToUtf8(window.base)));
        }
        if (key == "style") {
          std::uint64_t style = 0;
          // Limited to 32 bits before the cast, so a style too large is refused and not cut down
          // to its low bits.
          if (!r.Whole(v, p, std::numeric_limits<std::uint32_t>::max(), style)) return false;
          window.style = static_cast<std::uint32_t>(style);
          return true;
        }
        if (key == "id") {
          std::uint64_t id = 0;
          if (!r.Whole(v, p, 0xFFFF, id)) return false;
          window.id = static_cast<int>(id);
          return true;
        }
        if (key == "hidden") return r.Bool(v, p, window.hidden);
        if (key == "parent") {
          // A child is placed by the window that lists it, and CheckNames looks at the parents of
          // the outermost windows only, so a name given here would go unchecked.
          if (depth > 1) return r.Fail(p, "a child stands in its window: no parent of its own");
          return r.Text(v, p, window.parent);
        }
        return r.List(v, p, window.children,
                      [&](const Json& e, const std::string& ep, WindowSetup& child) {
                        return ReadWindow(r, e, ep, child, depth + 1);
                      });
      });
  // Checked after the object because an absent key never reaches the callback. Children pass
  // through the same line, so the path tells which window of the tree lacks its class.
  if (read && window.class_name.empty()) return r.Fail(path, "a window needs its class");
  return read;
}

bool ReadEvent(JsonReader& r, const Json& value, const std::string& path, ScenarioEvent& event) {
  // Each holds the key that filled its role, or stays empty while none has. An event needs exactly
  // one of each: a time or count in "when", a happening in "what".
  std::string when, what;
  bool within = false;
  // Takes the first key of a kind and refuses a second, naming both. With "at" taken and
  // "after_clicks" next, the message reads "an event has one time or count, not at and
  // after_clicks".
  const auto one_of = [&](const std::string& key, std::string& given, const char* kind) {
    if (!given.empty()) {
      return r.Fail(path + "." + key,
                    std::string("an event has one ") + kind + ", not " + given + " and " + key);
    }
    given = key;
    return true;
  };
  // The room, the person (or sender) and the text of what happens, as its key has them.
  const JsonReader::Field parts = [&](const std::string& k, const Json& f, const std::string& fp) {
    // The person and the sender share one field, as an event never has both. The callback serves
    // three shapes of object, and it is the key list passed along with it that decides which names
    // each may have.
    return r.Text(f, fp, k == "room" ? event.room : k == "text" ? event.text : event.person);
  };
  const bool read = r.Object(
      value, path,
      {"at", "within", "after_clicks", "after_lines", "after_removals", "im", "joins", "leaves",
       "says", "dialog", "closes"},
      [&](const std::string& key, const Json& v, const std::string& p) {
        if (key == "within") {
          within = true;
          return r.Seconds(v, p, event.within);
        }
        if (key == "at") {
          event.when = ScenarioEvent::When::kAt;
          return one_of(key, when, "time or count") && r.Seconds(v, p, event.at);
        }
        // True for a key that begins with "after_": a search that may only match at position 0.
        if (key.rfind("after_", 0) == 0) {
          event.when = key == "after_clicks"  ? ScenarioEvent::When::kAfterClicks
                       : key == "after_lines" ? ScenarioEvent::When::kAfterLines
                                              : ScenarioEvent::When::kAfterRemovals;
          if (!one_of(key, when, "time or count")) return false;
          if (!r.Whole(v, p, std::numeric_limits<std::uint32_t>::max(), event.count)) {
            return false;
          }
          // A count of 0 would be reached before anything had happened, so counting starts at 1.
          return event.count > 0 || r.Fail(p, "a count from 1, not 0");
        }
        // The keys for the time have all returned by now, so whatever comes here is a happening
        // and takes the one place for it.
        if (!one_of(key, what, "happening")) return false;
        if (key == "im") {
          event.what = ScenarioEvent::What::kIm;
          return r.Object(v, p, {"sender", "text"}, parts);
        }
        if (key == "joins" || key == "leaves") {
          event.what = key == "joins" ? ScenarioEvent::What::kJoins : ScenarioEvent::What::kLeaves;
          return r.Object(v, p, {"room", "person"}, parts);
        }
        if (key == "says") {
          event.what = ScenarioEvent::What::kSays;
          return r.Object(v, p, {"room", "sender", "text"}, parts);
        }
        // These two are given as plain text and not as an object, and share the event's text
        // field: the dialog's words, or what closes.
        event.what = key == "dialog" ? ScenarioEvent::What::kDialog : ScenarioEvent::What::kCloses;
        return r.Text(v, p, event.text);
      });
  if (!read) return false;
  // An empty role means that no key of its kind was read. This can be told only now, after the
  // whole object.
  if (when.empty()) {
    return r.Fail(path,
                  "an event needs its time (at) or its count (after_clicks, after_lines "
                  "or after_removals)");
  }
  if (what.empty()) {
    return r.Fail(path, "an event needs what happens: im, joins, leaves, says, dialog or closes");
  }
  // "within" may be read before "at", so the two are compared here and not where "within" is read.
  if (within && when != "at") return r.Fail(path + ".within", "only an event at a time has one");
  return true;
}

// Every key of the scenario but "base", which the caller has applied.
bool ReadScenarioKey(JsonReader& r, const std::string& key, const Json& v, const std::string& p,
                     Scenario& s) {
  // A key that the file leaves out never gets here, so its field keeps the value of the base, or
  // the default where there is no base.
  if (key == "client_running") return r.Bool(v, p, s.client_running);
  if (key == "signed_on") return r.Bool(v, p, s.signed_on);
  if (key == "screen_name") return r.Text(v, p, s.screen_name);
  if (key == "welcome_window") return r.Bool(v, p, s.welcome_window);
  if (key == "keyword_text") return r.Text(v, p, s.keyword_text);
  if (key == "ims") {
    return r.List(v, p, s.ims, [&](const Json& e, const std::string& ep, ImWindowSetup& im) {
      return ReadIm(r, e, ep, im);
    });
  }
  if (key == "dialogs") {
    return r.List(v, p, s.dialogs, [&](const Json& e, const std::string& ep, DialogSetup& d) {
      return ReadDialog(r, e, ep, d);
    });
  }
  if (key == "profile_windows") {
    return r.List(v, p, s.profile_windows,
                  [&](const Json& e, const std::string& ep, ProfileWindowSetup& window) {
                    return r.Object(
                        e, ep, {"name", "profile"},
                        [&](const std::string& k, const Json& f, const std::string& fp) {
                          return r.Text(f, fp, k == "name" ? window.name : window.profile);
                        });
                  });
  }
  if (key == "layout") return ReadLayout(r, v, p, s.layout);
  if (key == "windows") {
    return r.List(v, p, s.windows, [&](const Json& e, const std::string& ep, WindowSetup& w) {
      // The windows of this list are the outermost, depth 1, which is what lets them name a
      // parent.
      return ReadWindow(r, e, ep, w, 1);
    });
  }
  if (key == "z_order") return r.Texts(v, p, s.z_order);
  if (key == "events") {
    return r.List(v, p, s.events, [&](const Json& e, const std::string& ep, ScenarioEvent& event) {
      return ReadEvent(r, e, ep, event);
    });
  }
  if (key == "rooms" || key == "room_directory") {
    // Both lists hold the same type and share a reader; the flag carries the difference on to
    // ReadRoom, which allows the window's own keys only for an open room.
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
    // The file's profiles take the place of those from the base and are not added to them, so an
    // empty object leaves none.
    s.profiles.clear();
    for (const auto& [name, profile] : v.items()) {
      const std::string profile_path = p + "." + name;
      std::string ansi_name, text;
      // The name is converted like any other text, since it is a value here and not a fixed key.
      // The path keeps the name as the file spells it, so a message shows what to look for.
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
    // Only an array is counted here; any other kind goes on to List to be judged there. Too many
    // boxes are refused before the first is read.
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
      // The menus of the bar start at depth 1, from which ReadMenu counts its limit.
      return ReadMenu(r, e, ep, menu, 1);
    });
  }
  // Only "faults" is left. A new key of the scenario needs a test above this line as well as its
  // name in the list in ReadScenario.
  return ReadFaults(r, v, p, s.faults);
}

// The parser's own words, without its prefix and its count of the place, after the line of its
// byte position. A number too large for a double is refused after the parse, without a position:
// its line is that of the first number written so.
std::string ParseError(std::string_view text, const Json::exception& e) {
  // The end found below is the offset up to which lines are counted; the end of the text is the
  // fallback when no better place is known.
  std::string what = e.what();
  std::size_t end = text.size();
  if (const auto* parse = dynamic_cast<const Json::parse_error*>(&e)) {
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) {
      what = what.substr(colon + 2);
    }
    // The parser counts bytes from 1, so its position less 1 is the offset of the byte it stopped
    // at. With position 4 in a text that starts with a brace, two line breaks and a comma, the end
    // is 3, both breaks are counted and the line is 3. Position 0 is kept from wrapping round, and
    // one past the text is cut to its size.
    end = std::min<std::size_t>(parse->byte == 0 ? 0 : parse->byte - 1, text.size());
  } else {
    what = what.substr(what.find(']') + 2);
    const std::size_t quote = what.find('\'');
    if (quote != std::string::npos) {
      // Takes what stands between the opening quote and the last character, the closing quote:
      // "number overflow parsing '1e999'" gives 1e999. If the text does not have it, find gives
      // npos and the minimum falls back to the end of the text.
      const std::string number = what.substr(quote + 1, what.size() - quote - 2);
      end = std::min(text.find(number), text.size());
    }
  }
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) line += text[i] == '\n';
  // The parser quotes what it read last in single quotes, whole: a long one shows its head.
  const std::size_t open = what.find('\'');
  const std::size_t close = what.rfind('\'');
  // The quoted part is close - open - 1 characters long, so this holds only when it is longer than
  // kQuotedChars. With a single quote mark both positions are the same and the message stays as it
  // is.
  if (open != std::string::npos && close > open + 1 + kQuotedChars) {
    what = what.substr(0, open) + Quoted(what.substr(open + 1, close - open - 1)) +
           what.substr(close + 1);
  }
  // The line number comes first so that LoadScenarioFile can put the file's name and a colon in
  // front of it, giving name:line: message.
  return std::to_string(line) + ": " + what;
}

// Whether `name` names a window the scenario gives at the start (StartWindowNames), whether or
// not it opens; `windows[i]` only for a window in the MDI area or at the top.
bool GivesWindow(const Scenario& s, const std::string& name) {
  if (name == "frame") return true;
  if (name == "welcome") return s.welcome_window;
  if (name == "mailbox") return s.mail.mailbox_open;
  if (name == "saved_mail") return s.mail.saved_mail_open;
  const std::size_t open = name.find('[');
  // An empty name has no bracket and returns at the first test, before back() is called on it. For
  // "rooms[0]" the bracket is at 5, the key is "rooms" and the digits are the 8 - 5 - 2 = 1
  // character between the brackets.
  if (open == std::string::npos || open == 0 || name.back() != ']') return false;
  const std::string key = name.substr(0, open);
  const std::string digits = name.substr(open + 1, name.size() - open - 2);
  // Nine digits at most keep stoul from overflowing, and digits alone keep it from throwing.
  // Leading zeros are refused so that a window has one spelling: "rooms[00]" would otherwise pass
  // beside "rooms[0]", and CheckNames, which compares the names as text, would not see them as the
  // same.
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos ||
      (digits.size() > 1 && digits[0] == '0')) {
    return false;
  }
  const std::size_t i = std::stoul(digits);
  const std::pair<const char*, std::size_t> lists[] = {
      {"rooms", s.rooms.size()},
      {"ims", s.ims.size()},
      {"dialogs", s.dialogs.size()},
      {"open_mail", s.mail.open_mail.size()},
      {"write_mail", s.mail.write_mail.size()},
      {"send_now", s.mail.send_now.size()},
      {"error_reports", s.mail.error_reports.size()},
      {"profile_windows", s.profile_windows.size()},
  };
  for (const auto& [list, size] : lists) {
    // The first list of that name settles it, and an index equal to its size is already outside.
    if (key == list) return i < size;
  }
  // The index is compared with the size before the window is looked at, so the order of these
  // conditions matters.
  return key == "windows" && i < s.windows.size() &&
         (s.windows[i].parent.empty() || s.windows[i].parent == "top");
}

// What refers to other keys, once all are read: the names of z_order and the windows' parents.
bool CheckNames(JsonReader& r, const Scenario& s) {
  // Works on the finished scenario, so names that came with the base are checked too. A file that
  // shortens a list of its base can thus fail on a z_order it never wrote.
  for (std::size_t i = 0; i < s.z_order.size(); ++i) {
    const std::string path = "z_order[" + std::to_string(i) + "]";
    const std::string& name = s.z_order[i];
    if (!GivesWindow(s, name)) {
      return r.Fail(path, Quoted(AnsiToUtf8(name)) +
                              " names no window of the start (such as \"rooms[0]\", "
                              "\"mailbox\" or \"frame\")");
    }
    // Looks only among the names before this one, so a repeated name is reported at its second
    // place and never at its first.
    if (std::find(s.z_order.begin(), s.z_order.begin() + static_cast<std::ptrdiff_t>(i), name) !=
        s.z_order.begin() + static_cast<std::ptrdiff_t>(i)) {
      return r.Fail(path, Quoted(AnsiToUtf8(name)) + " given twice");
    }
  }
  for (std::size_t i = 0; i < s.windows.size(); ++i) {
    const std::string& parent = s.windows[i].parent;
    // These three need no lookup: the empty parent and "top" name no window of the scenario, and
    // the frame counts as given whatever the scenario holds.
    if (parent.empty() || parent == "top" || parent == "frame") continue;
    // The prefix has to be tested on its own because GivesWindow says yes to an outermost
    // "windows[0]", which may stand in z_order but may not be a parent.
    if (parent.rfind("windows[", 0) == 0 || !GivesWindow(s, parent)) {
      return r.Fail("windows[" + std::to_string(i) + "].parent",
                    "\"\", \"top\", \"frame\" or a window of the start other than one of "
                    "\"windows\" (whose children stand in it), not " +
                        Quoted(AnsiToUtf8(parent)));
    }
  }
  return true;
}

// The scenario of the file: "base" first, wherever it stands, then the keys in their order.
bool ReadScenario(JsonReader& r, const Json& json, Scenario& scenario) {
  const JsonKeyLines& lines = r.lines();
  // A parsed object keeps one value for a key written twice, so the repeat can be seen only in the
  // line record made from the text. It is refused before anything is read from the object.
  if (!lines.duplicate.empty()) return r.Fail(lines.duplicate, "given twice", lines.duplicate_line);
  if (json.is_object() && json.contains("base")) {
    const Json& base = json.at("base");
    std::optional<Scenario> named;
    // A base that is no string and a name that is unknown both leave this empty and share the
    // error below, which lists the names there are and shows either the wrong name or the kind of
    // value found.
    if (base.is_string()) named = ScenarioNamed(base.get<std::string>());
    if (!named) {
      std::string names;
      for (const std::string& name : ScenarioNames()) names += (names.empty() ? "" : ", ") + name;
      return r.Fail("base",
                    "one of " + names + ", not " +
                        (base.is_string() ? Quoted(base.get<std::string>()) : JsonKindOf(base)));
    }
    // Replaces the scenario as a whole, so it has to come before the other keys are read, or it
    // would wipe out what they had set.
    scenario = std::move(*named);
  }
  return r.Object(json, "",
                  {"base",
                   "client_running",
                   "signed_on",
                   "screen_name",
                   "welcome_window",
                   "keyword_text",
                   "rooms",
                   "members",
                   "ims_on",
                   "ims",
                   "dialogs",
                   "room_directory",
                   "refused_room_names",
                   "room_changes",
                   "client_process_opens",
                   "mail",
                   "profiles",
                   "profile_windows",
                   "master_account",
                   "parental_controls_heading",
                   "mail_preferences",
                   "menu_bar",
                   "layout",
                   "windows",
                   "z_order",
                   "events",
                   "faults"},
                  [&](const std::string& key, const Json& v, const std::string& p) {
                    // The base is already applied, but it must stay in the key list to be allowed,
                    // so it is passed over here. CheckNames runs only when every key was read
                    // without failure.
                    return key == "base" || ReadScenarioKey(r, key, v, p, scenario);
                  }) &&
         CheckNames(r, scenario);
}

}  // namespace

// Parses first and reads the values afterwards, since a syntax error leaves no object to walk. The
// error pointer may be null, and it is written only on failure. Messages can quote the text, so
// control characters in them are escaped before they leave.
std::optional<Scenario> ScenarioFromJson(std::string_view text, std::string* error) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = EscapeControls(ParseError(text, e));
    return std::nullopt;
  }
  // The reader gets the text as well as the parsed value, because the parsed value no longer knows
  // on which line a key stood.
  JsonReader reader(text);
  Scenario scenario;
  if (!ReadScenario(reader, json, scenario)) {
    if (error) *error = EscapeControls(reader.error());
    return std::nullopt;
  }
  return scenario;
}

// Reads the file in pieces and keeps three results apart: not readable, too large, and read but
// wrong. Each puts the file's name in front of its message, and a null error pointer only drops
// the message.
std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error) {
  std::string text;
  bool read = false;
  bool too_large = false;
  int reason = 0;  // the system's, when it gave one
  try {  // a folder opens, and fails as it is read; a name that is not UTF-8 names no file
    // The name is UTF-8, which Windows takes only in a path of its own wide characters.
    errno = 0;
    // The bytes are copied into a u8string so that the path takes them as UTF-8 and not in the
    // system's own narrow encoding.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    std::ifstream file(name, std::ios::binary);
    std::error_code no_size;
    const std::uintmax_t size = std::filesystem::is_regular_file(name, no_size)
                                    ? std::filesystem::file_size(name, no_size)
                                    : 0;
    // A regular file known to be too large is not read at all: the loop below does not start.
    // Where the size could not be had, the loop finds out for itself.
    too_large = !no_size && size > kMaxScenarioFileBytes;
    if (!no_size && !too_large) text.reserve(static_cast<std::size_t>(size));
    // A pipe or a device tells no size: it is read until its end or one byte past the most.
    std::vector<char> chunk(std::size_t{1} << 16);
    while (file && !too_large) {
      file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read usually comes up short and sets the end and fail flags, but its bytes still
      // count, so gcount is used and not the chunk's size. A file of 100000 bytes arrives as 65536
      // and then 34464, after which the stream tests false and the loop ends.
      text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
      too_large = text.size() > kMaxScenarioFileBytes;
    }
    // A file that never opened has neither reached its end nor passed the limit, so it counts as
    // not read. Stopping early because of the size is not a read failure and gets its own message
    // below.
    read = !file.bad() && (too_large || file.eof());
    // Taken at once, before later calls can change errno.
    reason = errno;
  } catch (const std::exception&) {
    read = false;
    reason = errno;
  }
  if (!read) {
    if (error) {
      *error = ShownFileName(path) + ": cannot be read";
      // A reason of 0 means that the system gave none, and the message then ends without one.
      if (reason != 0) *error += std::string(": ") + std::strerror(reason);
    }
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
  // No space follows the colon, so that a message that begins with its line number reads as
  // name:line: message.
  if (!scenario && error) *error = ShownFileName(path) + ":" + *error;
  return scenario;
}

}  // namespace idle
