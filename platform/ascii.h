#pragma once
// ASCII letter case and blank trimming, for the places that compare or clean up ANSI or UTF-8
// text byte by byte: class names, keywords, file and command words, script steps. Bytes outside
// A-Z and a-z keep their value, so UTF-8 and code page text pass through unchanged.

#include <algorithm>
#include <string>
#include <string_view>

namespace idle::ascii {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Blank and tab only.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Blank, tab, the line ends, vertical tab and form feed (what isspace takes in the C locale).
constexpr bool IsSpace(char c) { return IsBlank(c) || (c >= '\n' && c <= '\r'); }

// `text` without the leading and trailing characters for which `drop` holds.
template <typename Drop>
constexpr std::string_view TrimIf(std::string_view text, Drop drop) {
  while (!text.empty() && drop(text.front())) text.remove_prefix(1);
  while (!text.empty() && drop(text.back())) text.remove_suffix(1);
  return text;
}
constexpr std::string_view TrimBlanks(std::string_view text) { return TrimIf(text, IsBlank); }
constexpr std::string_view TrimSpace(std::string_view text) { return TrimIf(text, IsSpace); }

}  // namespace idle::ascii
