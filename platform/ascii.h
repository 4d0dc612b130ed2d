#pragma once
// ASCII letter case, blank trimming and line ends, for the places that compare, clean up or
// split ANSI or UTF-8 text byte by byte: class names, keywords, file and command words, script
// steps, the lines of a file. Bytes outside A-Z and a-z keep their value, so UTF-8 and code page
// text pass through unchanged.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// One line of a text and the line end that closes it: CR LF, LF, CR, or none for a last line
// without one.
struct Line {
  std::string_view text;
  std::string_view end;
};

// The lines of `text`, split at CR LF, LF and CR. The empty text has none, and a line end at the
// very end closes the last line (no empty line follows it).
inline std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t stop = text.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      lines.push_back({text.substr(pos), {}});
      break;
    }
    const std::size_t end_size = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({text.substr(pos, stop - pos), text.substr(stop, end_size)});
    pos = stop + end_size;
  }
  return lines;
}

}  // namespace idle::ascii
