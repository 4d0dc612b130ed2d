#include "idle/substitute/json_key_lines.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace idle {
namespace {

// Values nested deeper than this have no path of their own: their paths would grow with the
// depth, and all of them together with its square.
constexpr std::size_t kDeepest = 64;

struct Container {
  std::string path;
  bool array = false;
  std::size_t next_index = 0;  // arrays: the next element's index
  std::string key_path;        // objects: the path of the key read last
  bool deep = false;           // beyond kDeepest: nothing inside is noted
  std::set<std::string> keys;  // objects: the keys read so far
  bool expect_key = true;      // objects: a string now is a key
};

bool EndsToken(char c) {
  return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

JsonKeyLines ScanJsonKeyLines(std::string_view text) {
  JsonKeyLines scan;
  std::vector<Container> stack;
  int line = 1;
  // The path of a value that starts here, noting an array element's line.
  auto value_path = [&]() -> std::string {
    if (stack.empty()) return "";
    Container& top = stack.back();
    if (top.deep) return "";
    if (!top.array) return top.key_path;
    std::string path = top.path + "[" + std::to_string(top.next_index++) + "]";
    scan.lines.emplace(path, line);
    return path;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
      if (c == ',' && !stack.empty() && !stack.back().array) stack.back().expect_key = true;
      ++i;
    } else if (c == ':') {
      if (!stack.empty()) stack.back().expect_key = false;
      ++i;
    } else if (c == '{' || c == '[') {
      Container container;
      container.path = value_path();
      container.array = c == '[';
      container.deep = stack.size() >= kDeepest;
      stack.push_back(std::move(container));
      ++i;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      ++i;
    } else if (c == '"') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      if (!stack.empty() && stack.back().deep) {
        // inside a value too deep to note
      } else if (!stack.empty() && !stack.back().array && stack.back().expect_key) {
        Container& top = stack.back();
        const auto key = nlohmann::json::parse(text.substr(i, end - i), nullptr, false);
        const std::string name = key.is_string() ? key.get<std::string>() : std::string();
        top.key_path = top.path.empty() ? name : top.path + "." + name;
        if (!top.keys.insert(name).second && scan.duplicate.empty()) {
          scan.duplicate = top.key_path;
          scan.duplicate_line = line;
        }
        scan.lines.emplace(top.key_path, line);
      } else {
        value_path();
      }
      i = end;
    } else {  // a number, true, false or null
      value_path();
      while (i < text.size() && !EndsToken(text[i])) ++i;
    }
  }
  return scan;
}

int LineOf(const JsonKeyLines& scan, std::string path) {
  while (!path.empty()) {
    if (auto it = scan.lines.find(path); it != scan.lines.end()) return it->second;
    const std::size_t cut = path.find_last_of(".[");
    path.resize(cut == std::string::npos ? 0 : cut);
  }
  return 1;
}

}  // namespace idle
