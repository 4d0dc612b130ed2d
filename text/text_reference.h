#pragma once
// Straightforward implementations to check the real ones against, for tests, the fuzz target and
// the benchmark only.

#include <string>
#include <string_view>

namespace idle {

// ReplaceText done step by step as written for it: find the first match in the lowered text,
// rebuild the whole text around the replacement, lower it again and search on from the character
// after the inserted replacement. Works on characters (text/utf8.h), like ReplaceText.
std::string StepwiseReplaceText(std::string_view text, std::string_view sought,
                                std::string_view replacement);

}  // namespace idle
