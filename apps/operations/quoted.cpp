#include "apps/operations/quoted.h"

#include <cstdio>

#include "text/utf8.h"

namespace idle {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  std::size_t shown = 0;
  std::size_t pos = 0;
  for (; pos < text.size() && shown < kQuotedChars; ++shown) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    const std::string_view bytes = text.substr(pos, c.size);
    pos += c.size;
    char escape[8] = "";
    if (c.value == '"' || c.value == '\\') {
      out += '\\';
      out += bytes;
    } else if (c.value == '\t') {
      out += "\\t";
    } else if (c.value == '\r') {
      out += "\\r";
    } else if (c.value == '\n') {
      out += "\\n";
    } else if (c.value < 0x20 || c.value == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c.value));
    } else if (c.value >= 0x80 && c.value <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.value));
    } else if (c.value >= utf8::kInvalidBase) {
      std::snprintf(escape, sizeof escape, "\\x%02X",
                    static_cast<unsigned>(c.value - utf8::kInvalidBase));
    } else {
      out += bytes;
    }
    out += escape;
  }
  out += '"';
  if (pos < text.size()) out += "...";
  return out;
}

}  // namespace idle
