#include "idle/text/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "idle/platform/types.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

// The ends of the int32 range show that line numbers and positions are range-checked before any
// arithmetic or cast is done on them.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct ReplaceCase {
  const char* name;
  std::string text, sought, replacement, expected;
};

// 'match after partial' needs the fallback in the search: after 'abab' the next 'a' doesn't fit,
// yet the match that began at the third character must not be lost. In 'invalid bytes are
// characters' a lone C3 matches as a character of its own, while 'characters, not bytes' shows
// that A9 isn't found inside 'é'.
TEST(ReplaceTextTest, Cases) {
  const ReplaceCase cases[] = {
      {"any case", "Hello HELLO", "hello", "bye", "bye bye"},
      {"case outside matches kept", "Big BAG bag", "bag", "x", "Big x x"},
      {"no match", "abc", "x", "y", "abc"},
      {"empty replacement", "a|b|", "|", "", "ab"},
      {"empty text", "", "a", "b", ""},
      {"no overlap", "aaa", "aa", "b", "ba"},
      {"replacement holds sought", "aba", "a", "aa", "aabaa"},
      {"scan after replacement", "aaaa", "a", "ba", "babababa"},
      {"scan on after removal", "aab", "a", "", "b"},
      {"match after partial", "abababc", "ababc", "X", "abX"},
      {"match ends text", "xyab", "AB", "-", "xy-"},
      {"empty sought", "abc", "", "x", "abc"},
      {"latin-1", "ÀB àb Àb", "àB", "-", "- - -"},
      {"latin extended", "ŸES Šaš", "ÿes", "no", "no Šaš"},
      {"latin extended pairs", "ŠŒŽ", "šœž", "ok", "ok"},
      {"greek", "ΣΟΦΙΑ σοφια", "ΣΟΦΙΑ", "x", "x x"},
      {"cyrillic", "ПРИВЕТ Ёж", "привет ёЖ", "hi", "hi"},
      {"no full case folding", "STRASSE", "straße", "x", "STRASSE"},
      {"characters, not bytes", "é", "\xA9", "x", "é"},
      {"invalid bytes are characters", "\xC3x\xC3", "\xC3", "é", "éxé"},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.sought, c.replacement), c.expected) << c.name;
  }
}

// The '&' counts as an ordinary character, so 'Save &As' doesn't contain 'save as'.
TEST(ContainsTextTest, Cases) {
  const struct {
    const char* name;
    std::string text, sought;
    bool contains;
  } cases[] = {
      {"any case", "&Save As...", "save", true},   {"a mark inside", "Save &As", "save as", false},
      {"the empty text everywhere", "", "", true}, {"longer than the text", "ab", "abc", false},
      {"beyond ASCII", "ÀBC", "àb", true},         {"characters, not bytes", "é", "\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ContainsText(c.text, c.sought), c.contains) << c.name;
}

struct SwapCase {
  const char* name;
  std::string text, first, second, expected;
};

// In 'longer first at each place', 'ab' fails at the first character of 'aab', so 'a' matches
// there and becomes 'ab'; then 'ab' matches at the second and becomes 'a', which gives 'aba'. With
// an empty second text, 'b' is removed but nothing is ever turned into 'b'.
TEST(SwapTextTest, Cases) {
  const SwapCase cases[] = {
      {"parens", "(x) [y]", "(", ")", ")x( [y]"},
      {"one pass", "a/b\\c", "/", "\\", "a\\b/c"},
      {"neither", "abc", "(", ")", "abc"},
      {"non-ascii", "«a» ‹b›", "«", "»", "»a« ‹b›"},
      {"same character", "aba", "a", "a", "aba"},
      // Longer texts: the longer is tried first, a match is skipped as a whole.
      {"two characters", "<<a>>", "<<", ">>", ">>a<<"},
      {"longer first", "ab-a", "a", "ab", "a-ab"},
      {"longer first at each place", "aab", "ab", "a", "aba"},
      {"empty never matches", "abc", "b", "", "ac"},
      {"both empty", "abc", "", "", "abc"},
  };
  for (const SwapCase& c : cases) {
    EXPECT_EQ(SwapText(c.text, c.first, c.second), c.expected) << c.name;
  }
}

// Only CR counts: 'a\nb' is one line, and two CRs alone make three empty lines.
TEST(LineModelTest, CountLines) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"", 0}, {"abc", 1}, {"abc\r", 2}, {"a\r\nb", 2}, {"a\nb", 1}, {"\r\r", 3},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(CountLines(text), lines) << text;
}

// Shared with the GetCharAt test, where n is a character position instead of a line number.
struct LineCase {
  std::string text;
  std::int32_t n;
  std::string expected;
};

TEST(LineModelTest, GetLine) {
  const LineCase cases[] = {
      {"ab\rcd\ref", 1, "ab"},   {"ab\rcd\ref", 2, "cd"},
      {"ab\rcd\ref", 3, "ef"},   {"ab\rcd\ref", 4, ""},
      {"ab\rcd\ref", 0, ""},     {"ab\rcd\ref", -1, ""},
      {"ab\rcd\ref", kMax, ""},  {"ab\rcd\ref", kMin, ""},
      {"ab\r\ncd\r\n", 2, "cd"}, {"ab\r\ncd\r\n", 3, ""},
      {"\rab", 1, ""},           {"\rab", 2, "ab"},
      {"a\nb", 1, "a\nb"},       {"a\nb\rc", 1, "ab"},
      {"x\ra\n\nb\n", 2, "ab"},  {"", 1, ""},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(GetLine(c.text, c.n), c.expected) << "line " << c.n << " of " << c.text;
  }
}

// The multi-byte rows would come out as broken sequences if bytes were reversed or doubled one by
// one.
TEST(CharactersTest, ReverseAndDouble) {
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("aé€😀"), "😀€éa");
  EXPECT_EQ(ReverseText("\xC3x"), "x\xC3");
  EXPECT_EQ(DoubleChars("abc"), "aabbcc");
  EXPECT_EQ(DoubleChars(""), "");
  EXPECT_EQ(DoubleChars("é€"), "éé€€");
}

// In 'aéb' the third character begins at byte 3, because 'é' takes two bytes. The literal with C3
// is split in two because 'b' is a hex digit and would otherwise be read as part of the escape.
TEST(CharactersTest, GetCharAt) {
  const LineCase cases[] = {
      {"abc", 3, "c"},
      {"abc", 1, "a"},
      {"abc", 4, ""},
      {"abc", 0, ""},
      {"abc", -1, ""},
      {"abc", kMin, ""},
      {"abc", kMax, ""},
      {"aéb", 2, "é"},
      {"aéb", 3, "b"},
      {"a\xC3"
       "b",
       2, "\xC3"},
      {"", 1, ""},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(GetCharAt(c.text, c.n), c.expected) << c.n << " of " << c.text;
  }
}

// Only the first separator cuts, so later colons are cut off with the rest and later tabs stay in
// the result.
TEST(CharactersTest, ColonAndTab) {
  EXPECT_EQ(GetTextBeforeColon("Name:\tHello"), "Name");
  EXPECT_EQ(GetTextAfterTab("Name:\tHello"), "Hello");
  EXPECT_EQ(GetTextBeforeColon("no colon"), "");
  EXPECT_EQ(GetTextBeforeColon(":x"), "");
  EXPECT_EQ(GetTextBeforeColon("a:b:c"), "a");
  EXPECT_EQ(GetTextAfterTab("no tab"), "");
  EXPECT_EQ(GetTextAfterTab("a\tb\tc"), "b\tc");
  EXPECT_EQ(GetTextAfterTab("a\t"), "");
}

// An empty item is still written as '()' unless it is the first, which empties the whole result.
TEST(JoinListItemsTest, Cases) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"a", "b", "c"}, "(a), (b), (c)"},
      {{"a", ""}, "(a), ()"},
      {{"é"}, "(é)"},
      {{}, ""},
      {{"", "b"}, ""},
  };
  for (const auto& [items, expected] : cases) {
    EXPECT_EQ(JoinListItems(MemoryListControl(items)), expected) << expected;
  }
}

// A sequence that fails to decode gives up only its first byte, and decoding resumes at the next.
// F4 90 80 80 therefore counts as 4: F4 is refused for its second byte, and the three continuation
// bytes can't begin a character.
TEST(Utf8Test, CountsWellFormedSequencesAndSingleBytes) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"aé€😀", 4},
      {"\xC0\xAF", 2},          // overlong
      {"\xED\xA0\x80", 3},      // surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\xE2\x82", 2},          // cut short
      {"\xE2\x82\xAC", 1},
      {"\x80\xBF", 2},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(utf8::CharCount(text), count);
}

// D7 is the multiplication sign, which sits among the Latin-1 capitals but has no lower case.
// 0x139 and 0x17D lie in the runs where capitals are odd, unlike 0x100. The Kelvin sign, 0x212A,
// stays as it is because it lies outside the mapped ranges.
TEST(Utf8Test, LowerCaseKeepsOneCharacter) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {'A', 'a'},     {'z', 'z'},       {0xC0, 0xE0},   {0xD7, 0xD7},   {0xDE, 0xFE},
      {0xDF, 0xDF},   {0x100, 0x101},   {0x130, 'i'},   {0x139, 0x13A}, {0x178, 0xFF},
      {0x17D, 0x17E}, {0x391, 0x3B1},   {0x3A3, 0x3C3}, {0x386, 0x3AC}, {0x401, 0x451},
      {0x42F, 0x44F}, {0x212A, 0x212A},
  };
  for (const auto& [upper, lower] : cases) EXPECT_EQ(utf8::LowerChar(upper), lower) << upper;
}

}  // namespace
}  // namespace idle
