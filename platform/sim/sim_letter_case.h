#pragma once
// Letter case in code page 1252 as Windows maps it, for what the simulated desktop compares
// without regard to case: captions (FindWindowA). Besides
// A-Z, the code page's own letters pair up (à-þ with À-Þ, š Š, œ Œ, ž Ž, ÿ Ÿ); ß, µ and ƒ have no
// capital in it, and × and ÷ are no letters.

#include <algorithm>
#include <string_view>

namespace idle::ansi_case {

constexpr char Upper(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
    return static_cast<char>(byte - 0x20);
  }
  switch (byte) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<char>(byte - 0x10);
    case 0xFF:  // ÿ
      return static_cast<char>(0x9F);
    default:
      return c;
  }
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace idle::ansi_case
