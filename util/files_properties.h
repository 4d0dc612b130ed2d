#pragma once
// Properties that the list and pair files must keep, checked for the fuzz target and the tests:
// the item syntax on any text, and lists saved and read back through the installed file system.

#include <string>
#include <string_view>

namespace idle {

// Reads `data` as a list file's text and checks what every item obeys. Then takes `data` apart
// at its NUL bytes into items (code page 1252 bytes): saved as a list in `folder` and loaded
// back, the items that the syntax can hold come back as they went; saved as a pair of lists
// (every other item in the second) they come back in their two lists; and written in double
// quotes, the items without a quote come back with their commas and line ends. Gives the first
// property that fails, described in a line, or the empty text when all hold.
std::string CheckListFileProperties(std::string_view data, const std::string& folder);

}  // namespace idle
