#pragma once
// The small text operations the library stands on: replacing, exchanging, the line model, and
// a few that reverse, double, pick or cut. Texts are UTF-8 and every position and length counts
// characters, not bytes (text/utf8.h says what a character of an invalid text is). Positions
// count from 1. None of these touches a window or lets events run.
//
// The line model: lines are separated by CR (13). A text with k CR characters has k + 1 lines;
// the empty text has none; a CR at the end makes an empty last line. LF (10) separates nothing,
// and GetLine drops it, so CR LF text reads as the same lines as CR text.

#include <cstdint>
#include <string>
#include <string_view>

#include "idle/platform/types.h"

namespace idle {

// Every occurrence of `sought` replaced by `replacement`, searching from left to right without
// regard to letter case. Matches do not overlap, and the search goes on after each inserted
// replacement, never inside it ('a' by 'aa' turns 'aba' into 'aabaa'). Text outside the matches
// keeps its case. Lower case is the simple per-character mapping of utf8::LowerChar (A to Z,
// Latin-1, Latin Extended-A, Greek, Cyrillic), so lowering never changes the number of
// characters. Matches begin and end on characters of `text`. An empty `sought` matches nothing:
// the text comes back unchanged. Runs in time linear in the lengths of the text and the result.
std::string ReplaceText(std::string_view text, std::string_view sought,
                        std::string_view replacement);

// Whether `sought` occurs in `text` without regard to letter case, lowered as ReplaceText
// lowers. The empty text occurs in every text.
bool ContainsText(std::string_view text, std::string_view sought);

// Each occurrence of `first` replaced by `second` and each of `second` by `first`, exact
// comparison, in one pass from left to right, so nothing is exchanged twice ('a/b\c' with "/"
// and "\" gives 'a\b/c'). For longer texts the pass, at each character, tries the longer of the
// two first (`first` when they are as long), replaces a match by the other text and goes on after
// the match; an empty text never matches.
std::string SwapText(std::string_view text, std::string_view first, std::string_view second);

// The number of lines: 0 for the empty text, else the number of CR characters plus 1.
std::int32_t CountLines(std::string_view text);

// Line n (from 1) without any CR or LF; the empty text when there is no line n. A text of one
// line comes back unchanged (an LF in it stays).
std::string GetLine(std::string_view text, std::int32_t n);

// The characters in reverse order.
std::string ReverseText(std::string_view text);

// Every character written twice, in order ('abc' gives 'aabbcc').
std::string DoubleChars(std::string_view text);

// The character at position n (from 1); the empty text when n is 0 or less, or beyond the end.
std::string GetCharAt(std::string_view text, std::int32_t n);

// The characters before the first ":"; the empty text when there is none.
std::string GetTextBeforeColon(std::string_view line);

// The characters after the first Tab (9); the empty text when there is none.
std::string GetTextAfterTab(std::string_view line);

// The items as "(" item "), " ... without the last ", "; the empty text when item 0 is empty
// (also when the list has no items), whatever the later items hold.
std::string JoinListItems(const ListControl& list);

}  // namespace idle
