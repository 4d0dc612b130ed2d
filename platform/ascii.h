#pragma once
// ASCII letter case, blank trimming and line ends, for the places that compare, clean up or
// split ANSI or UTF-8 text byte by byte: class names, keywords, file and command words, script
// steps, the lines of a file. Bytes outside A-Z and a-z keep their value, so UTF-8 and code page
// text pass through unchanged.

#include <algorithm>
#include <cstddef>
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

// The fewest one-byte insertions, removals and changes that turn one word into the other,
// letter case aside: how near a word that names nothing is to one that does.
inline std::size_t EditDistanceNoCase(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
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
