#include "idle/substitute/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "idle/platform/ascii.h"
#include "idle/platform/codepage.h"
#include "idle/platform/quoted.h"

namespace idle {
namespace {

// The nearest known key when the unknown one is likely a slip of it, otherwise all of them.
std::string UnknownKey(const std::string& key, std::initializer_list<const char*> keys) {
  std::string nearest, known;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  for (const char* name : keys) {
    known += (known.empty() ? "" : ", ") + std::string(name);
    // A key twice as long as a name is further from it than a slip: its length less the name's
    // is more than a third of it. Its distance, which takes key times name steps, is not needed.
    if (key.size() > 2 * std::strlen(name) + 6) continue;
    const std::size_t distance = ascii::EditDistanceNoCase(key, name);
    if (distance < best) best = distance, nearest = name;
  }
  if (best <= std::max<std::size_t>(2, key.size() / 3)) {
    return "unknown key (did you mean " + nearest + "?)";
  }
  return "unknown key (the keys here: " + known + ")";
}

// A path as a message shows it: each key longer than a message shows bare is quoted, with its
// length (ShortName), and a path long all the same (a key of many dots) is quoted whole.
std::string ShownPath(const std::string& path) {
  if (path.size() <= kQuotedChars) return path;
  std::string shown;
  for (std::size_t pos = 0; pos < path.size();) {
    if (path[pos] == '.' || path[pos] == '[') {
      const std::size_t end = path[pos] == '[' ? path.find(']', pos) : pos;
      const std::size_t next = end == std::string::npos ? path.size() : end + 1;
      shown.append(path, pos, next - pos);
      pos = next;
      continue;
    }
    const std::size_t end = std::min(path.find_first_of(".[", pos), path.size());
    shown += ShortName(std::string_view(path).substr(pos, end - pos));
    pos = end;
  }
  return shown.size() <= 2 * kMaxQuotedBytes ? shown : Quoted(path);
}

}  // namespace

std::string PlainNumber(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length of the character that starts here when it is printable UTF-8, otherwise 0.
    std::size_t length = byte >= 0x20 && byte < 0x7F   ? 1
                         : byte >= 0xF0 && byte < 0xF5 ? 4
                         : byte >= 0xE0                ? 3
                         : byte >= 0xC2 && byte < 0xE0 ? 2
                                                       : 0;
    if (byte >= 0xF5) length = 0;
    // A character cut off by the end of the text counts as none, which also keeps the loop below
    // inside the text.
    if (i + length > text.size()) length = 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
    }
    // C1 controls, and the longer forms of shorter characters.
    const auto next = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((byte == 0xC2 && next < 0xA0) || (byte == 0xE0 && next < 0xA0) ||
        (byte == 0xF0 && next < 0x90)) {
      length = 0;
    }
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
      // Steps over one byte only, so that what follows a bad lead byte is judged afresh: E2 41
      // gives \xE2 and then A.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string JsonKindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true or false";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // The signed, unsigned and floating types all end up here.
    default:
      return "a number";
  }
}

bool JsonReader::Fail(const std::string& path, const std::string& what, int line) {
  if (error_.empty()) {
    error_ = std::to_string(line > 0 ? line : LineOf(lines_, path)) + ": " +
             (path.empty() ? "" : ShownPath(path) + ": ") + what;
  }
  return false;
}

bool JsonReader::Object(const Json& value, const std::string& path,
                        std::initializer_list<const char*> keys, const Field& field) {
  if (!value.is_object()) return Fail(path, "an object {...}, not " + JsonKindOf(value));
  for (const auto& item : value.items()) {
    const std::string& key = item.key();
    const Json& member = item.value();
    const std::string member_path = path.empty() ? key : path + "." + key;
    // Checked before `field` runs, which therefore meets listed keys only. A listed key that is
    // absent is not reported here.
    if (std::none_of(keys.begin(), keys.end(), [&](const char* name) { return key == name; })) {
      return Fail(member_path, UnknownKey(key, keys));
    }
    if (!field(key, member, member_path)) return false;
  }
  return true;
}

bool JsonReader::Bool(const Json& value, const std::string& path, bool& out) {
  if (!value.is_boolean()) return Fail(path, "true or false, not " + JsonKindOf(value));
  out = value.get<bool>();
  return true;
}

bool JsonReader::Text(const Json& value, const std::string& path, std::string& out) {
  if (!value.is_string()) return Fail(path, "a text \"...\", not " + JsonKindOf(value));
  return Convert(value.get<std::string>(), path, out);
}

bool JsonReader::Convert(const std::string& utf8, const std::string& path, std::string& out) {
  // The client's texts end at their first NUL: the rest would be lost without a word.
  if (utf8.find('\0') != std::string::npos) {
    return Fail(path, "no NUL (\\u0000) in a text, which would end it there: " + Quoted(utf8));
  }
  out = Utf8ToAnsi(utf8);
  if (AnsiToUtf8(out) != utf8) {
    return Fail(path, "the client's code page (" + std::to_string(ProgramCodePage().Number()) +
                          ") cannot hold every character of " + Quoted(utf8));
  }
  return true;
}

bool JsonReader::Number(const Json& value, const std::string& path, double low, double high,
                        double& out) {
  if (!value.is_number()) return Fail(path, "a number, not " + JsonKindOf(value));
  const double number = value.get<double>();
  if (!(number >= low && number <= high)) {
    return Fail(path,
                "from " + PlainNumber(low) + " to " + PlainNumber(high) + ", not " + value.dump());
  }
  out = number;
  return true;
}

bool JsonReader::Whole(const Json& value, const std::string& path, std::uint64_t high,
                       std::uint64_t& out) {
  // The parser stores a number as unsigned only when it is written whole and without a minus, so
  // -1, 1.0 and 1e3 are refused. The kind is tested first, so that get is reached only for a value
  // that fits it.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > high) {
    return Fail(path, "a whole number from 0 to " + std::to_string(high) + ", not " +
                          (value.is_number() ? value.dump() : JsonKindOf(value)));
  }
  out = value.get<std::uint64_t>();
  return true;
}

bool JsonReader::Texts(const Json& value, const std::string& path, std::vector<std::string>& out) {
  return List(value, path, out, [this](const Json& v, const std::string& p, std::string& s) {
    return Text(v, p, s);
  });
}

}  // namespace idle
