#include "idle/platform/posix/profile_properties.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "idle/platform/ascii.h"
#include "idle/platform/posix/profile.h"

namespace idle::posix {
namespace {

using ascii::Line;

enum class Edit { kSetValue, kRemoveKey, kRemoveSection };

struct Entry {
  std::string section, key;
  std::optional<std::string> value;
};

// Every key of every section as the reader lists them, with its value.
std::vector<Entry> Entries(std::string_view contents) {
  std::vector<Entry> entries;
  for (const std::string& section : ProfileSections(contents)) {
    for (const std::string& key : ProfileKeys(contents, section)) {
      entries.push_back({section, key, ProfileValue(contents, section, key)});
    }
  }
  return entries;
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// Names and a value that a file's line can hold so that they read back as written: on one line,
// without the blanks and tabs the reader trims, the section without "]", the key without "="
// and not taken for a section or a comment, the value not in a pair of quotes the reader drops.
bool Representable(std::string_view section, std::string_view key, std::string_view value) {
  const auto trimmed = [](std::string_view s) { return ascii::TrimBlanks(s) == s; };
  if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) return false;
  if (!trimmed(section) || !trimmed(key) || !trimmed(value)) return false;
  if (section.find(']') != section.npos || key.find('=') != key.npos) return false;
  if (!key.empty() && (key.front() == '[' || key.front() == ';')) return false;
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  return !quoted;
}

// How many lines `before` and `after` share at their start and, of the rest, at their end. The
// last line of `before`, when it has no line end, matches the same text with one; a bare CR may
// have become CR LF (where it would otherwise meet the LF of an empty line).
std::pair<std::size_t, std::size_t> SharedLines(const std::vector<Line>& before,
                                                const std::vector<Line>& after) {
  const auto same = [&](std::size_t i, std::size_t j) {
    const Line& b = before[i];
    const Line& a = after[j];
    if (b.text != a.text) return false;
    return b.end == a.end || (i + 1 == before.size() && b.end.empty()) ||
           (b.end == "\r" && a.end == "\r\n");
  };
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && same(prefix, prefix)) ++prefix;
  std::size_t suffix = 0;
  while (prefix + suffix < before.size() && prefix + suffix < after.size() &&
         same(before.size() - 1 - suffix, after.size() - 1 - suffix)) {
    ++suffix;
  }
  return {prefix, suffix};
}

std::string Describe(Edit edit, std::string_view section, std::string_view key) {
  const char* what = edit == Edit::kSetValue    ? "setting"
                     : edit == Edit::kRemoveKey ? "removing"
                                                : "removing the section of";
  return std::string(what) + " [" + std::string(section) + "] " + std::string(key) + ": ";
}

}  // namespace

std::string CheckProfileProperties(std::string_view data) {
  Edit edit = Edit::kSetValue;
  if (!data.empty()) {
    edit = static_cast<Edit>(static_cast<unsigned char>(data[0]) % 3);
    data.remove_prefix(1);
  }
  std::string parts[4];
  for (std::string& part : parts) {
    const std::size_t end = data.find('\0');
    part = std::string(data.substr(0, end));
    data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
  }
  const std::string& contents = parts[0];
  const std::string& section = parts[1];
  const std::string& key = parts[2];
  const std::string& value = parts[3];
  const std::string about = Describe(edit, section, key);

  const std::vector<Entry> before = Entries(contents);
  for (const Entry& entry : before) {
    if (!entry.value) return "a listed key has no value: [" + entry.section + "] " + entry.key;
  }
  const bool existed = ProfileValue(contents, section, key).has_value();
  const bool section_existed = [&] {
    const std::vector<std::string> sections = ProfileSections(contents);
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& s) { return ProfileNamesEqual(s, section); });
  }();

  const std::string after =
      edit == Edit::kSetValue    ? ProfileWithValue(contents, section, key.c_str(), value.c_str())
      : edit == Edit::kRemoveKey ? ProfileWithValue(contents, section, key.c_str(), nullptr)
                                 : ProfileWithValue(contents, section, nullptr, nullptr);

  const bool representable = Representable(section, key, edit == Edit::kSetValue ? value : "");
  if (edit == Edit::kSetValue && representable && ProfileValue(after, section, key) != value) {
    return about + "the value does not read back";
  }
  if (edit != Edit::kSetValue) {
    const bool found = edit == Edit::kRemoveKey ? existed : section_existed;
    if (!found && after != contents) return about + "nothing to remove, yet the file changed";
  }

  if (representable) {
    for (const Entry& entry : before) {
      const bool touched = ProfileNamesEqual(entry.section, section) &&
                           (edit == Edit::kRemoveSection || ProfileNamesEqual(entry.key, key));
      if (touched) continue;
      if (ProfileValue(after, entry.section, entry.key) != entry.value) {
        return about + "[" + entry.section + "] " + entry.key + " changed";
      }
    }
  }

  // One place changes: a line replaced, inserted or removed (a few for a new section), or, for
  // a section removed, one run of lines taken out.
  const std::vector<Line> old_lines = ascii::SplitLines(contents);
  const std::vector<Line> new_lines = ascii::SplitLines(after);
  const auto [prefix, suffix] = SharedLines(old_lines, new_lines);
  const std::size_t kept = prefix + suffix;
  const std::size_t changed_old = old_lines.size() - kept;
  const std::size_t changed_new = new_lines.size() - kept;
  // Line ends in the names or the value make lines of their own.
  const std::string added = section + key + value;
  const auto extra = static_cast<std::size_t>(std::count(added.begin(), added.end(), '\r') +
                                              std::count(added.begin(), added.end(), '\n'));
  const bool local = edit == Edit::kSetValue    ? changed_old <= 1 && changed_new <= 3 + extra
                     : edit == Edit::kRemoveKey ? changed_old <= 1 && changed_new == 0
                                                : changed_new == 0;
  if (!local) return about + "lines beyond the edit changed";
  return "";
}

}  // namespace idle::posix
