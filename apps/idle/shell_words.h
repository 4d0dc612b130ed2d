#pragma once
// A line cut into words as a POSIX shell cuts a command's words: blanks (spaces and tabs)
// separate them; a backslash takes the next character as it is; single quotes take everything
// up to the next single quote as it is; double quotes do too, but for a backslash before $, `,
// " or \, which stands for that character. Quotes join with what touches them ("a"'b'c is one
// word, abc), and '' is an empty word. A # that begins a word begins a comment to the line's
// end. Nothing is expanded: $, `, *, ~, ; and the like are taken as they stand.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// The words of `line`, or nullopt with one line in *error for a quote left open or a backslash
// at the end.
std::optional<std::vector<std::string>> SplitShellWords(std::string_view line, std::string* error);

}  // namespace idle
