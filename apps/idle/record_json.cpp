/*
 * Splits one record line from left to right into an ordered JSON object: the text up to the first
 * space as a number, the next word as the kind, then the quoted fields. One position moves through
 * the line, and the unquoting step advances it past each value. At the first malformed field,
 * reading stops and the object keeps what came before.
 */
#include "idle/apps/idle/record_json.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

namespace idle {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a field from its opening quote at `at`, undoing the line's escapes; `at` ends
// past its closing quote.
std::string Unquote(std::string_view line, std::size_t& at) {
  std::string value;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] != '\\' || at + 1 == line.size()) {
      value += line[at];
      continue;
    }
    const char c = line[++at];
    if (c == 'n') {
      value += '\n';
    } else if (c == 'r') {
      value += '\r';
    } else if (c == 't') {
      // Both hex digits must be there: \x41 gives 4 * 16 + 1 = 65, "A". Otherwise the x stands for
      // itself.
      value += '\t';
    } else if (c == 'x' && at + 2 < line.size() && HexDigit(line[at + 1]) >= 0 &&
               HexDigit(line[at + 2]) >= 0) {
      value += static_cast<char>(HexDigit(line[at + 1]) * 16 + HexDigit(line[at + 2]));
      at += 2;
    } else {
      value += c;  // \" and \\, and what else a backslash was put before
    }
  }
  // With no closing quote this lands past the line's end, which ends the caller's loop.
  ++at;
  return value;
}

}  // namespace

nlohmann::ordered_json RecordLineJson(std::string_view line) {
  nlohmann::ordered_json json;
  const std::size_t time_end = line.find(' ');
  // strtod needs a terminated string, hence the copy; text that is no number gives 0.
  json["time"] = std::strtod(std::string(line.substr(0, time_end)).c_str(), nullptr);
  if (time_end == std::string_view::npos) return json;
  std::size_t at = time_end + 1;
  const std::size_t kind_end = line.find(' ', at);
  json["kind"] = std::string(line.substr(at, kind_end - at));
  at = kind_end;
  while (at != std::string_view::npos && at < line.size()) {
    const std::size_t name_begin = line.find_first_not_of(' ', at);
    if (name_begin == std::string_view::npos) break;
    const std::size_t equals = line.find('=', name_begin);
    if (equals == std::string_view::npos || equals + 1 >= line.size() || line[equals + 1] != '"') {
      break;
    }
    const std::string name(line.substr(name_begin, equals - name_begin));
    at = equals + 1;
    // A repeated name overwrites the earlier value.
    json[name] = Unquote(line, at);
  }
  return json;
}

}  // namespace idle
