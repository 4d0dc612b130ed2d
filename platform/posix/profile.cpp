#include "idle/platform/posix/profile.h"

#include <cstddef>

#include "idle/platform/ascii.h"

namespace idle::posix {
namespace {

// Code page 1252 folded to lower case: ASCII, the Latin-1 letters and the four pairs of the
// 0x80 row.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      return static_cast<unsigned char>(c + 16);
    case 0x9F:  // Y diaeresis
      return 0xFF;
    default:
      return c;
  }
}

// Names and values are trimmed of blanks and tabs only.
using ascii::IsBlank;
using ascii::TrimBlanks;

using ascii::Line;
using ascii::SplitLines;

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;     // section or key name, trimmed
  std::size_t value_at = 0;  // for a key: where the value starts in the line's text
};

Parsed Parse(std::string_view text) {
  Parsed parsed;
  std::string_view s = TrimBlanks(text);
  if (s.empty() || s.front() == ';') return parsed;
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    parsed.kind = Kind::kSection;
    parsed.name = TrimBlanks(s.substr(1, close == std::string_view::npos ? s.npos : close - 1));
    return parsed;
  }
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = Kind::kKey;
  parsed.name = TrimBlanks(text.substr(0, equals));
  std::size_t at = equals + 1;
  while (at < text.size() && IsBlank(text[at])) ++at;
  parsed.value_at = at;
  return parsed;
}

// The index of the first line of the section's header, or npos.
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed p = Parse(lines[i].text);
    if (p.kind == Kind::kSection && ProfileNamesEqual(p.name, section)) return i;
  }
  return std::string_view::npos;
}

// The index just past the section that begins at `header`: the next header or the end.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.size() && Parse(lines[i].text).kind != Kind::kSection) ++i;
  return i;
}

std::string Join(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    out += lines[i].text;
    out += lines[i].end;
  }
  return out;
}

constexpr std::string_view kNewLine = "\r\n";

// The lines before `from` and those from `to` on: the lines between go. Should a line left
// ending in a bare CR come to stand before an empty line ended by LF, the two line ends would
// read as one CR LF and the empty line would go with them; that line ends in CR LF instead.
std::string WithoutLines(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  std::string out = Join(lines, 0, from);
  const std::string rest = Join(lines, to, lines.size());
  if (!out.empty() && out.back() == '\r' && !rest.empty() && rest.front() == '\n') out += '\n';
  return out + rest;
}

}  // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::optional<std::string> ProfileValue(std::string_view contents, std::string_view section,
                                        std::string_view key) {
  std::vector<Line> lines = SplitLines(contents);
  std::size_t header = FindSection(lines, section);
  if (header == std::string_view::npos) return std::nullopt;
  std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = Parse(lines[i].text);
    if (p.kind != Kind::kKey || !ProfileNamesEqual(p.name, key)) continue;
    std::string_view value = TrimBlanks(lines[i].text.substr(p.value_at));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::vector<std::string> ProfileSections(std::string_view contents) {
  std::vector<std::string> names;
  for (const Line& line : SplitLines(contents)) {
    Parsed p = Parse(line.text);
    if (p.kind != Kind::kSection) continue;
    bool seen = false;
    for (const std::string& name : names) seen = seen || ProfileNamesEqual(name, p.name);
    if (!seen) names.emplace_back(p.name);
  }
  return names;
}

std::vector<std::string> ProfileKeys(std::string_view contents, std::string_view section) {
  std::vector<std::string> names;
  std::vector<Line> lines = SplitLines(contents);
  std::size_t header = FindSection(lines, section);
  if (header == std::string_view::npos) return names;
  std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = Parse(lines[i].text);
    if (p.kind != Kind::kKey) continue;
    bool seen = false;
    for (const std::string& name : names) seen = seen || ProfileNamesEqual(name, p.name);
    if (!seen) names.emplace_back(p.name);
  }
  return names;
}

std::string ProfileWithValue(std::string_view contents, std::string_view section, const char* key,
                             const char* value) {
  std::vector<Line> lines = SplitLines(contents);
  std::size_t header = FindSection(lines, section);
  if (header == std::string_view::npos) {
    if (key == nullptr || value == nullptr) return std::string(contents);
    std::string out(contents);
    if (!lines.empty() && lines.back().end.empty()) out += kNewLine;
    if (!lines.empty() && !TrimBlanks(lines.back().text).empty()) out += kNewLine;
    out += "[";
    out += section;
    out += "]";
    out += kNewLine;
    out += key;
    out += "=";
    out += value;
    out += kNewLine;
    return out;
  }
  std::size_t end = SectionEnd(lines, header);
  if (key == nullptr) return WithoutLines(lines, header, end);

  std::size_t last_key = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    Parsed p = Parse(lines[i].text);
    if (p.kind != Kind::kKey) continue;
    if (ProfileNamesEqual(p.name, key)) {
      if (value == nullptr) return WithoutLines(lines, i, i + 1);
      std::string out = Join(lines, 0, i);
      out += lines[i].text.substr(0, p.value_at);
      out += value;
      out += lines[i].end;
      return out + Join(lines, i + 1, lines.size());
    }
    last_key = i;
  }
  if (value == nullptr) return std::string(contents);
  std::string out = Join(lines, 0, last_key);
  out += lines[last_key].text;
  out += lines[last_key].end.empty() ? kNewLine : lines[last_key].end;
  out += key;
  out += "=";
  out += value;
  out += kNewLine;
  return out + Join(lines, last_key + 1, lines.size());
}

}  // namespace idle::posix
