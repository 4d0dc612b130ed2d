#pragma once
// Reading a parsed JSON text into structs, checking each value as it goes: the first value that
// is not what its place takes gives one line, "LINE: PATH: what is wrong", with the line where
// the value stands in the text. Objects take the keys they know, lists their elements, texts
// are converted from UTF-8 to the client's code page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idle/substitute/json_key_lines.h"

namespace idle {

// Kept in the file's order, so that the first fault in the file is the one reported.
using Json = nlohmann::ordered_json;

// What a value is, for a message: "a number", "a list", ...
std::string JsonKindOf(const Json& value);

// A number as a message writes it: "1000000000", "0.5".
std::string PlainNumber(double number);

// `text` for a message on a terminal: its control characters (C0, DEL and C1) and the bytes
// that are not UTF-8 written as \xNN, the rest as it is.
std::string EscapeControls(std::string_view text);

class JsonReader {
 public:
  // The longest time a value may give: about 31 years.
  static constexpr double kLatestSecond = 1e9;

  // `text` is the text `Json` was parsed from.
  explicit JsonReader(std::string_view text) : lines_(ScanJsonKeyLines(text)) {}

  // The first failure's line, empty while none.
  const std::string& error() const { return error_; }
  const JsonKeyLines& lines() const { return lines_; }

  // Notes the failure at `path` (the first one only) and gives false. The line is that of the
  // value at `path` unless given.
  bool Fail(const std::string& path, const std::string& what, int line = 0);

  // An object of these keys: `field` reads each key given, in the text's order.
  using Field = std::function<bool(const std::string& key, const Json& value, const std::string&)>;
  bool Object(const Json& value, const std::string& path, std::initializer_list<const char*> keys,
              const Field& field);
  bool Bool(const Json& value, const std::string& path, bool& out);
  // A text, UTF-8 in the file, held in the client's code page, which must hold all of it; a
  // NUL, which would end it in the client, is refused.
  bool Text(const Json& value, const std::string& path, std::string& out);
  bool Convert(const std::string& utf8, const std::string& path, std::string& out);
  bool Number(const Json& value, const std::string& path, double low, double high, double& out);
  // Seconds, from 0 to kLatestSecond.
  bool Seconds(const Json& value, const std::string& path, double& out) {
    return Number(value, path, 0, kLatestSecond, out);
  }
  bool Whole(const Json& value, const std::string& path, std::uint64_t high, std::uint64_t& out);

  // A list, each element read by `element(value, path, T&)`.
  template <class T, class Element>
  bool List(const Json& value, const std::string& path, std::vector<T>& out, Element element) {
    if (!value.is_array()) return Fail(path, "a list [...], not " + JsonKindOf(value));
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
      T item{};
      if (!element(value[i], path + "[" + std::to_string(i) + "]", item)) return false;
      out.push_back(std::move(item));
    }
    return true;
  }
  bool Texts(const Json& value, const std::string& path, std::vector<std::string>& out);

 private:
  JsonKeyLines lines_;
  std::string error_;
};

}  // namespace idle
