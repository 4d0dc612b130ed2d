/*
 * Compares quoted texts with their exact expected form: a table for the escapes, then the cut, the
 * reported length and the bound on size. ShortName is tried at its default limit and one byte past
 * it.
 */
#include "idle/platform/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace idle {
namespace {

TEST(Quoted, EscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // The C1 row splits its literal before "1m" because a hex escape takes in every hex digit that
  // follows, and the 1 would join \x9B.
  const Case cases[] = {
      {"plain", "MirrorText", "\"MirrorText\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line ends and tab", "a\r\n\tb", "\"a\\r\\n\\tb\""},
      {"other C0 and DEL", "\x01\x1B[2J\x7F", "\"\\x01\\x1B[2J\\x7F\""},
      {"C1 characters",
       "\xC2\x85\xC2\x9B"
       "1m",
       "\"\\u0085\\u009B1m\""},
      {"invalid UTF-8", "\xFF\x80\xC3", "\"\\xFF\\x80\\xC3\""},
      {"overlong slash", "\xC0\xAF", "\"\\xC0\\xAF\""},
      {"letters beyond ASCII", "Zo\u00EB \u20AC \xF0\x9F\x98\x80",
       "\"Zo\u00EB \u20AC \xF0\x9F\x98\x80\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.expected) << c.name;
}

TEST(Quoted, CutsALongTextAfterItsFirstCharactersAndGivesItsLength) {
  const std::string just(kQuotedChars, 'a');
  EXPECT_EQ(Quoted(just), "\"" + just + "\"");
  EXPECT_EQ(Quoted(just + "b"), "\"" + just + "...\" (61 bytes)");
  EXPECT_EQ(Quoted(std::string(10485760, 'A')),
            "\"" + std::string(kQuotedChars, 'A') + "...\" (10485760 bytes)");
  // Characters, not bytes: a cut never splits one.
  std::string accents;
  // Makes 61 characters of two bytes, 122 in all; the 60 that are shown take 120.
  for (std::size_t i = 0; i <= kQuotedChars; ++i) accents += "\u00E9";
  EXPECT_EQ(Quoted(accents), "\"" + accents.substr(0, 2 * kQuotedChars) + "...\" (122 bytes)");
  // However long the text and whatever it holds, the quote stays short.
  for (const std::string& unit : {std::string("\xFF"), std::string("\xC2\x85")}) {
    // The units are an invalid byte, which grows from one byte to four, and a C1 character, which
    // reaches the full six: 60 of them give 360 bytes before the quotes and length.
    std::string text;
    while (text.size() < (1u << 20)) text += unit;
    EXPECT_LE(Quoted(text).size(), kMaxQuotedBytes);
  }
}

TEST(Quoted, AShortNameStandsBareAndALongOneQuoted) {
  const std::string just(kQuotedChars, 'k');
  EXPECT_EQ(ShortName("people"), "people");
  EXPECT_EQ(ShortName(just), just);
  EXPECT_EQ(ShortName(just + "k"), Quoted(just + "k"));
}

}  // namespace
}  // namespace idle
