#pragma once
// Properties that the INI reader and editor must keep on any file text and any names, checked
// for the fuzz target and the tests.

#include <string>
#include <string_view>

namespace idle::posix {

// Takes `data` apart (an operation byte, then the file's text, a section, a key and a value,
// separated by NUL bytes), makes the edit it names (set the value, remove the key, remove the
// section) and checks what the reader and the editor must obey: a value written is read back,
// every other key keeps its value, and the edit changes the file in one place only. Gives the
// first property that fails, described in a line, or the empty text when all hold.
std::string CheckProfileProperties(std::string_view data);

}  // namespace idle::posix
