/*
 * Searches, replaces, swaps, reverses and cuts UTF-8 text by characters, and picks lines or parts
 * of lines out of it. Replacing and containing compare lowered characters, while swapping compares
 * them exactly. Unmatched text is copied as its original bytes, so case and invalid bytes are
 * kept. Lines are counted by CR alone, and GetLine relies on CountLines for its range. Positions
 * of lines and characters start at 1, and one outside the text gives an empty string.
 */
#include "idle/text/text_utils.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "idle/text/utf8.h"

namespace idle {
namespace {

// A text taken apart into its characters: their values and where each begins (plus the end).
struct Chars {
  // Character i takes the bytes from offsets[i] up to offsets[i + 1]; the extra last offset makes
  // this hold for the final character too.
  std::vector<std::uint32_t> values;
  std::vector<std::size_t> offsets;
};

Chars Decode(std::string_view text) {
  Chars chars;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    chars.values.push_back(c.value);
    chars.offsets.push_back(pos);
    pos += c.size;
  }
  chars.offsets.push_back(text.size());
  return chars;
}

bool MatchesAt(const std::vector<std::uint32_t>& text, std::size_t at,
               const std::vector<std::uint32_t>& sought) {
  // An empty sought text must not match, or SwapText would advance by nothing and never end. `at`
  // must not exceed the text's size, as the subtraction is unsigned.
  if (sought.empty() || text.size() - at < sought.size()) return false;
  return std::equal(sought.begin(), sought.end(), text.begin() + at);
}

}  // namespace

std::string ReplaceText(std::string_view text, std::string_view sought,
                        std::string_view replacement) {
  const std::vector<std::uint32_t> pattern = utf8::LoweredChars(sought);
  if (pattern.empty()) return std::string(text);
  const std::size_t m = pattern.size();

  // Knuth-Morris-Pratt over lowered characters: one pass over the text whatever the number of
  // matches. A match resets the automaton, which is what keeps matches from overlapping and the
  // search out of the replacement just put in (the text after it is the unchanged rest).
  std::vector<std::size_t> fail(m, 0);
  // fail[i] is the length of the longest proper prefix of the pattern that also ends at i: "abab"
  // gives 0, 0, 1, 2. After a mismatch the search falls back to that length instead of reading the
  // text again.
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = fail[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    fail[i] = k;
  }

  std::string out;
  out.reserve(text.size());
  std::vector<std::size_t> starts(m);  // byte offsets of the last m characters, as a ring
  std::size_t copied = 0;              // text before this offset is already in `out`
  std::size_t k = 0;
  std::size_t index = 0;
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    const std::uint32_t value = utf8::LowerChar(c.value);
    // Characters differ in byte length, so the start of a match cannot be reckoned back from
    // `pos`; it has to be remembered.
    starts[index % m] = pos;
    pos += c.size;
    while (k > 0 && pattern[k] != value) k = fail[k - 1];
    // k is below m here, because a full match sets it back to 0, so pattern[k] stays in range.
    if (pattern[k] == value) ++k;
    if (k == m) {
      // For "aab" in "aaab", k runs 1, 2, 2, 3. The match is complete at index 3, and slot (3 + 1
      // - 3) % 3 = 1 holds offset 1, where it began.
      const std::size_t match = starts[(index + 1 - m) % m];
      out.append(text, copied, match - copied);
      out.append(replacement);
      copied = pos;
      k = 0;
    }
  }
  out.append(text, copied, text.size() - copied);
  return out;
}

bool ContainsText(std::string_view text, std::string_view sought) {
  const std::vector<std::uint32_t> haystack = utf8::LoweredChars(text);
  const std::vector<std::uint32_t> needle = utf8::LoweredChars(sought);
  // The empty text is contained in every text, even an empty one, whereas ReplaceText finds no
  // match for it.
  return needle.empty() || std::search(haystack.begin(), haystack.end(), needle.begin(),
                                       needle.end()) != haystack.end();
}

std::string SwapText(std::string_view text, std::string_view first, std::string_view second) {
  std::vector<std::uint32_t> a = Decode(first).values;
  std::vector<std::uint32_t> b = Decode(second).values;
  std::string_view a_text = first;
  std::string_view b_text = second;
  // The one with more characters is tried first, or its own beginning could hide it: swapping "a"
  // and "ab" in "aab" gives "aba", but with "a" first "ab" would never match. The texts change
  // places with the values so that each is still replaced by the other.
  if (b.size() > a.size()) {
    std::swap(a, b);
    std::swap(a_text, b_text);
  }
  const Chars chars = Decode(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < chars.values.size()) {
    if (MatchesAt(chars.values, i, a)) {
      // What is written is not looked at again, so a swapped-in text is not swapped back. If one
      // of the two is empty, the other is simply removed.
      out.append(b_text);
      i += a.size();
    } else if (MatchesAt(chars.values, i, b)) {
      out.append(a_text);
      i += b.size();
    } else {
      out.append(text, chars.offsets[i], chars.offsets[i + 1] - chars.offsets[i]);
      ++i;
    }
  }
  return out;
}

std::int32_t CountLines(std::string_view text) {
  if (text.empty()) return 0;
  const auto crs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  // Capped before the 1 is added, so the result cannot exceed the largest int32.
  return static_cast<std::int32_t>(std::min(crs, kMax - 1) + 1);
}

std::string GetLine(std::string_view text, std::int32_t n) {
  const std::int32_t count = CountLines(text);
  if (n < 1 || n > count) return std::string();
  if (count == 1) return std::string(text);
  // CR and LF are single bytes that are never part of a longer character, so the line can be cut
  // out byte by byte.
  std::size_t begin = 0;
  for (std::int32_t crs = 0; crs < n - 1; ++crs) begin = text.find('\r', begin) + 1;
  std::size_t end = text.find('\r', begin);
  if (end == std::string_view::npos) end = text.size();
  std::string line;
  line.reserve(end - begin);
  for (std::size_t pos = begin; pos < end; ++pos) {
    if (text[pos] != '\n') line += text[pos];
  }
  return line;
}

// Line breaks get no special treatment: CR LF comes out as LF CR.
std::string ReverseText(std::string_view text) {
  const Chars chars = Decode(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = chars.values.size(); i > 0; --i) {
    out.append(text, chars.offsets[i - 1], chars.offsets[i] - chars.offsets[i - 1]);
  }
  return out;
}

std::string DoubleChars(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t size = utf8::DecodeAt(text, pos).size;
    out.append(text, pos, size);
    out.append(text, pos, size);
    pos += size;
  }
  return out;
}

std::string GetCharAt(std::string_view text, std::int32_t n) {
  if (n < 1) return std::string();
  // n is at least 1 here, so the cast cannot wrap around.
  const std::size_t pos = utf8::ByteOffsetOfChar(text, static_cast<std::size_t>(n - 1));
  if (pos >= text.size()) return std::string();
  return std::string(text.substr(pos, utf8::DecodeAt(text, pos).size));
}

std::string GetTextBeforeColon(std::string_view line) {
  // Only the first colon counts: "a:b:c" gives "a". A line without one gives the same empty result
  // as a line that begins with one.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::string();
  return std::string(line.substr(0, colon));
}

std::string GetTextAfterTab(std::string_view line) {
  // Cuts at the first tab, so later tabs stay in the result.
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::string();
  return std::string(line.substr(tab + 1));
}

std::string JoinListItems(const ListControl& list) {
  // An empty first item makes the whole result empty, even if later items have text. An empty item
  // further on is written as "()".
  if (list.List(0).empty()) return std::string();
  std::string out;
  for (int i = 0; i < list.ListCount(); ++i) {
    out += '(';
    out += list.List(i);
    out += "), ";
  }
  if (out.size() >= 2) out.resize(out.size() - 2);  // a list that reports no items
  return out;
}

}  // namespace idle
