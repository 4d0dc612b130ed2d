#include "apps/operations/quoted.h"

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

TEST(Quoted, CutsALongTextAfterItsFirstCharacters) {
  const std::string just(kQuotedChars, 'a');
  EXPECT_EQ(Quoted(just), "\"" + just + "\"");
  EXPECT_EQ(Quoted(just + "b"), "\"" + just + "\"...");
  // Characters, not bytes: a cut never splits one.
  std::string accents;
  for (std::size_t i = 0; i <= kQuotedChars; ++i) accents += "\u00E9";
  EXPECT_EQ(Quoted(accents), "\"" + accents.substr(0, 2 * kQuotedChars) + "\"...");
  // However long the text and whatever it holds, the quote stays short.
  EXPECT_LE(Quoted(std::string(1 << 20, '\xFF')).size(), 4 * kQuotedChars + 5);
}

}  // namespace
}  // namespace idle
