/*
 * Builds the quoted text in one pass that decodes a character, escapes or copies it, and stops
 * after kQuotedChars. `pos` ends at the first byte not shown, which tells a whole text from a cut
 * one. ShortName turns to the same form for names too long to stand bare.
 */
#include "idle/platform/quoted.h"

#include <cstdio>

#include "idle/platform/codepage.h"

namespace idle {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  std::size_t shown = 0;
  std::size_t pos = 0;
  for (; pos < text.size() && shown < kQuotedChars; ++shown) {
    const std::size_t start = pos;
    const long c = DecodeUtf8(text, pos);
    const std::string_view bytes = text.substr(start, pos - start);
    char escape[8] = "";
    if (c < 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[start]));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += bytes;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
    } else if (c >= 0x80 && c <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
    } else {
      out += bytes;
    }
    out += escape;
  }
  if (pos == text.size()) return out + '"';
  return out + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string ShortName(std::string_view name, std::size_t most) {
  return name.size() <= most ? std::string(name) : Quoted(name);
}

}  // namespace idle
