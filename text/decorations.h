#pragma once
// Chat text decorations: each takes a text typed for a chat room and gives a styled version of
// it, in the characters of code page 1252 (written here in UTF-8). They only transform text;
// posting it is the chat operations' business.
//
// The replacement decorations apply a fixed list of ReplaceText steps, each to the result of
// the one before. The line decorations work on the lines of the line model (text_utils.h) and
// join their result lines with CR LF, whatever separated the input's lines.

#include <span>
#include <string>
#include <string_view>

namespace idle {

// Replacement decorations.
std::string BreakBars(std::string_view text);
std::string RemoveSpaces(std::string_view text);
std::string StyleOverlines1(std::string_view text);
std::string StyleOverlines2(std::string_view text);
std::string StyleOverlines3(std::string_view text);
std::string StyleOverlines4(std::string_view text);
std::string StyleOverlines5(std::string_view text);
std::string StyleOverlines6(std::string_view text);
std::string StyleOverlines7(std::string_view text);
std::string StyleOverlines8(std::string_view text);
std::string StyleOverlines9(std::string_view text);
std::string StyleUnderlines1(std::string_view text);
std::string StyleUnderlines2(std::string_view text);
std::string StyleUnderlines3(std::string_view text);
std::string StyleUnderlines4(std::string_view text);
std::string StyleUnderlines5(std::string_view text);
std::string ConvertSlashesToParens(std::string_view text);
std::string ConvertSlashesToBrackets(std::string_view text);
std::string ConvertSlashesToBraces(std::string_view text);
std::string ConvertBracketsToSlashes(std::string_view text);
std::string EdgeBarsWithSemicolons(std::string_view text);
std::string EdgeBarsWithDashes(std::string_view text);
std::string EdgeBarsWithZigzags(std::string_view text);
std::string TildeBarOverlines(std::string_view text);
std::string CurlSlashes(std::string_view text);
std::string CurlSlashesAndBars(std::string_view text);
std::string StraightenSlashes(std::string_view text);
std::string DotLines(std::string_view text);
std::string ShadeStrokes(std::string_view text);

// Line decorations. The empty text gives the empty text, except for IndentLines, which gives
// one blank (the empty text counts as one empty line there).

// Every line written backwards, and "/" "\", "[" "]", "{" "}", "(" ")", "«" "»", "‹" "›" and
// "<" ">" exchanged.
std::string MirrorText(std::string_view text);
// The lines in reverse order, and each character that has an upside-down counterpart exchanged
// for it. Lets pending events run once for each line it builds.
std::string FlipText(std::string_view text);
// Every character of every line written twice.
std::string DoubleLineChars(std::string_view text);
// One blank in front of every line. Lets pending events run once for each line it builds.
std::string IndentLines(std::string_view text);
// The first character of every line removed (an empty line stays empty).
std::string UnindentLines(std::string_view text);

// Every decoration under its name, in the order above: the one list that both the names shown
// to a user and the lookup by name come from.
using Decoration = std::string (*)(std::string_view text);
struct NamedDecoration {
  std::string_view name;
  Decoration apply;
};
std::span<const NamedDecoration> AllDecorations();

// The decoration of that exact name, or nullptr.
Decoration FindDecoration(std::string_view name);

}  // namespace idle
