#include "idle/substitute/scenario_file_properties.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

// Whether `text` is UTF-8 without control characters (C0, DEL or C1), which a terminal could
// take for commands.
bool Printable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    // Continuation bytes and the leads 0xC0 and 0xC1, which could only begin overlong forms, get
    // length 0 and are refused.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // U+0080 to U+009F are written C2 80 to C2 9F; U+00A0 is the first to pass.
    if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;  // C1
    i += length;
  }
  return true;
}

}  // namespace

std::string CheckScenarioFileProperties(std::string_view text) {
  std::string error;
  const std::optional<Scenario> scenario = ScenarioFromJson(text, &error);
  if (!scenario) {
    if (error.empty()) return "a text refused without an error";
    if (!Printable(error)) return "the error is not one printable line: " + error;
    std::size_t digits = 0;
    while (digits < error.size() && error[digits] >= '0' && error[digits] <= '9') ++digits;
    // Nine digits at most keep the number within what stoul can hold.
    if (digits == 0 || digits > 9 || error.compare(digits, 2, ": ") != 0) {
      return "the error does not begin with its line: " + error;
    }
    const auto lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t line = std::stoul(error.substr(0, digits));
    if (line < 1 || line > lines) return "the error names a line the text has not: " + error;
    return "";
  }
  const std::string written = ScenarioToJson(*scenario);
  const std::optional<Scenario> back = ScenarioFromJson(written, &error);
  if (!back) return "the file written does not read back: " + error;
  if (!(*back == *scenario)) return "the file written reads back to another scenario";
  if (ScenarioToJson(*back) != written) return "the file read back is written otherwise";
  return "";
}

}  // namespace idle
