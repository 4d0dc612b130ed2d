#pragma once
// Letter case in code page 1252 as Windows maps it, for what the simulated desktop compares
// without regard to case: captions (FindWindowA) and the items of a sorted list box. Besides
// A-Z, the code page's own letters pair up (À-Þ with à-þ, Š š, Œ œ, Ž ž, Ÿ ÿ); ß, µ and ƒ have
// no capital in it, and × and ÷ are no letters.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace idle::ansi_case {

constexpr char Lower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
    return static_cast<char>(byte + 0x20);
  }
  switch (byte) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
      return static_cast<char>(byte + 0x10);
    case 0x9F:  // Ÿ
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`: by the code page's values of
// the small letters, so that case aside "ann" and "Ann" are equal and sort before "bob". (Windows
// sorts by its locale's rules; for letters outside A-Z these orders differ.)
inline int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Lower(a[i]));
    const auto y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace idle::ansi_case
