#pragma once
// Texts compared after both are turned to lower case, as the room operations compare names:
// character by character under utf8::LowerChar, so that a name's letters outside A to Z (é, Ä)
// compare as the client's code page pairs them.

#include <cstddef>
#include <string_view>

#include "idle/text/utf8.h"

namespace idle {

inline bool SameLowered(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const utf8::Char x = utf8::DecodeAt(a, i);
    const utf8::Char y = utf8::DecodeAt(b, j);
    if (utf8::LowerChar(x.value) != utf8::LowerChar(y.value)) return false;
    i += x.size;
    j += y.size;
  }
  return i == a.size() && j == b.size();
}

}  // namespace idle
