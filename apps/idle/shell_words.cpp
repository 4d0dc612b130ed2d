#include "idle/apps/idle/shell_words.h"

namespace idle {

std::optional<std::vector<std::string>> SplitShellWords(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun, maybe an empty one of quotes
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (c == '#' && !in_word) {
      break;
    } else if (c == '\\') {
      if (i + 1 == line.size()) {
        *error = "a backslash at the end of the line, with nothing to escape";
        return std::nullopt;
      }
      word += line[++i];
      in_word = true;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) {
        *error = "a single quote that is not closed";
        return std::nullopt;
      }
      word.append(line.substr(i + 1, close - i - 1));
      i = close;
      in_word = true;
    } else if (c == '"') {
      std::size_t j = i + 1;
      for (; j < line.size() && line[j] != '"'; ++j) {
        const char next = j + 1 < line.size() ? line[j + 1] : '\0';
        if (line[j] == '\\' && (next == '$' || next == '`' || next == '"' || next == '\\')) ++j;
        word += line[j];
      }
      if (j == line.size()) {
        *error = "a double quote that is not closed";
        return std::nullopt;
      }
      i = j;
      in_word = true;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace idle
