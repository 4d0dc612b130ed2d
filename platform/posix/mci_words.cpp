/*
 * Splits an MCI command into words at white space, keeping a double-quoted stretch as one word
 * without its quotes.
 */
#include "idle/platform/ascii.h"
#include "idle/platform/posix/sound_device.h"

namespace idle::posix {

std::vector<std::string> SplitMciCommand(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && ascii::IsSpace(command[i])) ++i;
    // Trailing white space ends here, adding no empty word.
    if (i >= command.size()) break;
    std::string word;
    if (command[i] == '"') {
      std::size_t close = command.find('"', i + 1);
      // An unclosed quote takes the rest of the command; `""` gives an empty word.
      std::size_t end = close == std::string_view::npos ? command.size() : close;
      word = command.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? end : close + 1;
    } else {
      // Only a leading quote groups: `a"b c"` gives `a"b` and `c"`.
      std::size_t end = i;
      while (end < command.size() && !ascii::IsSpace(command[end])) ++end;
      word = command.substr(i, end - i);
      i = end;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace idle::posix
