#pragma once
// Where the values of a JSON text stand: the line of each object key and of each array element,
// by the value's path ("rooms[0].people[1]", "" for the whole text), so that a reader can name
// the line of a value it refuses. The JSON parser keeps no positions of its own.

#include <map>
#include <string>
#include <string_view>

namespace idle {

struct JsonKeyLines {
  std::map<std::string, int> lines;  // from 1
  // The first key given twice in one object, and its second line; empty when none is.
  std::string duplicate;
  int duplicate_line = 0;
};

// Scans `text`, which must be valid JSON (parse it first): for anything else the result is
// incomplete, never undefined. Values nested more than 64 deep are not noted (the nearest
// value that holds them gives their line), nor keys given twice among them.
JsonKeyLines ScanJsonKeyLines(std::string_view text);

// The line of `path`, or of the nearest value that holds it (1 when none is known).
int LineOf(const JsonKeyLines& scan, std::string path);

}  // namespace idle
