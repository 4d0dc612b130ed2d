/*
 * Compares the output of decorations with literal expected texts, first in UTF-8 and then in code
 * page 1252 bytes that are converted on the way in and out. Another test walks the table of named
 * decorations and looks each name up again. The last one installs an event pump with a source that
 * overwrites the caller's text during the call, to show that flipping and indenting let events run
 * and still finish with the text they were given.
 */
#include "idle/text/decorations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

struct DecorationCase {
  const char* name;
  Decoration decoration;
  std::string text, expected;
};

// The rows also fix the line rule: a CR ends a line even without an LF, an LF alone does not and
// is dropped, and breaks are written as CR LF. So "a\rb" indents to " a\r\n b", but "a\nb" to "
// ab".
TEST(DecorationsTest, Cases) {
  // Flipping is not its own inverse: two apostrophes become one comma, while two graves become two
  // commas, so what the graves turn into must not be collapsed again. Unindenting drops the first
  // character of a line whatever it is, é with both its bytes, and leaves an empty line empty.
  const DecorationCase cases[] = {
      {"bar broken", BreakBars, "a|b", "a¦b"},
      {"no bar", BreakBars, "abc", "abc"},
      {"blanks", RemoveSpaces, " a b  c ", "abc"},
      {"seventh overline stays", StyleOverlines1, "¯¯¯¯¯¯¯", "º°°°'º°°°'¯"},
      {"nearest blanks shaded", ShadeStrokes, "a    |", "a .:;¦"},
      {"slash and apostrophe", ShadeStrokes, "  /   '", ":;/.:;'"},
      {"curl", CurlSlashes, "a / b", "a ,´b"},
      {"curl takes the blank once", CurlSlashes, "a/ \\b", "a,´\\b"},
      {"curl bars", CurlSlashesAndBars, "|/ ;", "¦,´:"},
      {"straighten", StraightenSlashes, "a,´b:¦", "a/ b;|"},
      {"dots", DotLines, "/¯\\_|", ".·¨¨·...:"},
      {"dots broken bar", DotLines, "¦", ":"},
      {"semicolons", EdgeBarsWithSemicolons, "| hi |", "|;hi;|"},
      {"semicolon takes the blank once", EdgeBarsWithSemicolons, "| |", "|;|"},
      {"dashes", EdgeBarsWithDashes, "   |x|   ", "-=|x|=-"},
      {"zigzags", EdgeBarsWithZigzags, "      |x|      ", "--^v^|x|^v^--"},
      {"tilde", TildeBarOverlines, "|¯¯ ¦¯¯¯", "|'˜¯ ¦'˜¯¯"},
      {"parens", ConvertSlashesToParens, "/\\x\\/", "()x)("},
      {"brackets", ConvertSlashesToBrackets, "/\\", "[]"},
      {"braces", ConvertSlashesToBraces, "/\\", "{}"},
      {"to slashes", ConvertBracketsToSlashes, "{[(x)]}", "///x\\\\\\"},
      {"mirror", MirrorText, "(hi) <3", "3> (ih)"},
      {"mirror lines", MirrorText, "ab\r\n[x/", "ba\r\n\\x]"},
      {"mirror bare CR", MirrorText, "ab\rc\n", "ba\r\nc"},
      {"mirror characters", MirrorText, "«é›", "‹é»"},
      {"flip lines", FlipText, "ab\r\ncd", "cd\r\nab"},
      {"flip strokes", FlipText, "/_,", "\\¯'"},
      {"flip bare CR", FlipText, "a\rb", "b\r\na"},
      {"flip final CR", FlipText, "a\r", "\r\na"},
      {"flip apostrophes collapse", FlipText, "''", ","},
      {"flip commas", FlipText, ",,", "''"},
      {"flip graves after collapse", FlipText, "``", ",,"},
      {"flip quotes", FlipText, "‘’`´.", ".,,.´"},
      {"flip accents", FlipText, "ˆ¸„\"", "¸ˆ\"„"},
      {"double", DoubleLineChars, "ab\r\nc", "aabb\r\ncc"},
      {"double characters", DoubleLineChars, "é\r", "éé\r\n"},
      {"indent", IndentLines, "a\r\nb", " a\r\n b"},
      {"indent one line", IndentLines, "ab", " ab"},
      {"indent empty", IndentLines, "", " "},
      {"indent bare CR", IndentLines, "a\rb", " a\r\n b"},
      {"indent LF only", IndentLines, "a\nb", " ab"},
      {"indent final CR LF", IndentLines, "a\r\n", " a\r\n "},
      {"unindent", UnindentLines, " a\r\n b", "a\r\nb"},
      {"unindent characters", UnindentLines, "éa\r\n\r\nx", "a\r\n\r\n"},
  };
  for (const DecorationCase& c : cases) {
    EXPECT_EQ(c.decoration(c.text), c.expected) << c.name;
  }
  // IndentLines is left out here because it turns the empty text into one blank, as its row above
  // expects.
  for (const Decoration d : {MirrorText, FlipText, DoubleLineChars, UnindentLines}) {
    EXPECT_EQ(d(""), "");
  }
}

// Written in code page 1252 bytes, independently of the UTF-8 in the decorations' source: each
// of the code page's characters that decorations use appears here.
struct CodePageCase {
  Decoration decoration;
  // A hex escape runs on through any hex digits after it, so a new row that needs a digit or a
  // letter from a to f right behind one must split the literal.
  std::string ansi_text, ansi_expected;
};

TEST(DecorationsTest, GiveTheCodePageBytes) {
  const CodePageCase cases[] = {
      {BreakBars, "|", "\xA6"},
      {StyleOverlines1, "\xAF\xAF\xAF", "\xBA\xB0\xB0\xB0'"},
      {StyleOverlines2, "\xAF\xAF\xAF", "`'\xAF`\x93"},
      {StyleOverlines3, "\xAF\xAF\xAF", "`**\xAF"},
      {StyleOverlines4, "\xAF\xAF\xAF", "\xAA\x91\xAA\x91\xAA\x91"},
      {StyleOverlines5, "\xAF\xAF\xAF", "\xB0'\xB0'\xB0'"},
      {StyleOverlines6, "\xAF\xAF\xAF", "\x94\x91\x94\x91\x94\x91"},
      {StyleOverlines7, "\xAF\xAF\xAF\xAF", "\xAF`v\xB4\xAF"},
      {StyleOverlines8, "\xAF\xAF\xAF\xAF\xAF", "\xAF\\,/\xAF'v'"},
      {StyleOverlines9, "\xAF\xAF\xAF\xAF\xAF\xAF", "\xAF\\(\xAF)/\"\xAF"},
      {StyleUnderlines1, "___", "_')\\."},
      {StyleUnderlines2, "___", "\xB8\x82\xB8\x82\xB8\x82"},
      {StyleUnderlines3, "___", "\xB8\xA1\xB8\xA1\xB8\xA1"},
      {StyleUnderlines4, "___", "\xEE,\xEE,\xEE,"},
      {StyleUnderlines5, "___", "-\x82\x84\x82\xB8\x82"},
      {TildeBarOverlines, "\xA6\xAF\xAF", "\xA6'\x98\xAF"},
      {CurlSlashes, "/ \\ ", ",\xB4`,"},
      {DotLines, "\xAF/\\|_\xA6", "\xA8\xA8.\xB7\xB7.:..:"},
      {ShadeStrokes, "   |", ".:;\xA6"},
      {StraightenSlashes, ",\xB4\xA6", "/ |"},
      {MirrorText, "\xAB\x8B<", ">\x9B\xBB"},
      {FlipText, "\x88\x84\x91\x92", "\xB8\".,"},
  };
  for (const CodePageCase& c : cases) {
    // A lone byte such as \xA6 is not valid UTF-8, so the input is converted before the decoration
    // sees it and the result is converted back for the comparison.
    const std::string text = AnsiToUtf8(c.ansi_text);
    EXPECT_EQ(Utf8ToAnsi(c.decoration(text)), c.ansi_expected) << text;
  }
}

TEST(DecorationsTest, NamesAreUniqueAndFound) {
  std::set<std::string_view> names;
  for (const NamedDecoration& d : AllDecorations()) {
    // The second member is false when the name was already in the set, which reports a duplicate
    // at the entry that repeats it.
    EXPECT_TRUE(names.insert(d.name).second) << d.name;
    EXPECT_EQ(FindDecoration(d.name), d.apply) << d.name;
  }
  // A fixed count: adding or removing a named decoration means changing it here too.
  EXPECT_EQ(names.size(), 34u);
  EXPECT_EQ(FindDecoration("StyleOverlines1"), StyleOverlines1);
  // Lookup is exact about case, and an unknown or empty name gives null.
  EXPECT_EQ(FindDecoration("styleoverlines1"), nullptr);
  EXPECT_EQ(FindDecoration(""), nullptr);
}

// Counts how often the pump lets it run and, on the first run, replaces the text that is being
// decorated, as a handler could.
class TextChangingSource : public EventSource {
 public:
  // Keeps only a pointer, so the string must outlive the source.
  explicit TextChangingSource(std::string* text) : text_(text) {}
  bool RunPending() override {
    // The seven bytes of the test's text give way to 1000, so a decoration that went back to the
    // caller's string after this would no longer find its lines.
    if (runs_++ == 0) *text_ = std::string(1000, 'x');
    return true;
  }
  bool HasPending() const override { return true; }
  int runs() const { return runs_; }

 private:
  std::string* text_;
  int runs_ = 0;
};

TEST(DecorationsTest, FlipAndIndentLetEventsRunOncePerLine) {
  struct Case {
    Decoration decoration;
    std::string expected;
  };
  for (const Case& c : {Case{FlipText, "c\r\nb\r\na"}, Case{IndentLines, " a\r\n b\r\n c"}}) {
    // Each round gets its own pump, so the count starts afresh. AddEventSource names no pump,
    // hence the scoped one is set up before it.
    EventPump pump;
    ScopedPump scoped_pump(&pump);
    std::string text = "a\r\nb\r\nc";
    TextChangingSource source(&text);
    AddEventSource(&source);
    EXPECT_EQ(c.decoration(text), c.expected);
    EXPECT_EQ(source.runs(), 4);  // three lines and the empty one that closes the text
  }
}

}  // namespace
}  // namespace idle
