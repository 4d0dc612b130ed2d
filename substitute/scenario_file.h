#pragma once
// Scenario files: a Scenario written as JSON, so that a user can describe the client's state in
// a file of their own and rehearse or test against it. The file gives only what differs from
// Scenario{}: a key left out keeps its default, and "base" may name one of the program's own
// scenarios to start from instead ("base": "Lobby"). Every field of the Scenario and of what it
// holds has a key of the field's name, but that a mail may give "date", "sender" and "subject"
// in place of its "line", an error report its "refused" names in place of its "text", a window
// of no family its class as "class" and its check as a word, and an event its time or count
// ("at", "after_clicks", ...) and what happens ("im", "joins", ...) as one key each. Names of
// the start's windows (z_order, a window's parent) must name windows the scenario gives. Texts
// are UTF-8 in the file and the client's code page in the Scenario.
//
// A file that cannot be read gets one line: "LINE: KEY: what is wrong", KEY the path of the
// value such as rooms[0].people[1] (none for a syntax error), LINE counted from 1.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "idle/substitute/scenarios.h"

namespace idle {

// One line on failure in *error: "LINE: KEY: what is wrong", KEY a path such as rooms[0].people[1]
std::optional<Scenario> ScenarioFromJson(std::string_view text, std::string* error);
// Read back by ScenarioFromJson, the same Scenario: the keys that differ from Scenario{}, in the
// order of the structs' fields, indented by two spaces.
std::string ScenarioToJson(const Scenario& scenario);
// The most a scenario file may hold: a file, a pipe or a device that gives more is refused
// once that much is read, a file that is larger at once.
inline constexpr std::size_t kMaxScenarioFileBytes = std::size_t{64} << 20;  // 64 MiB

// As ScenarioFromJson, with the file's name in front of the line: "FILE:LINE: KEY: what". The
// path is UTF-8, as the program's texts are. The file may be a pipe (`<(...)`, /dev/stdin).
std::optional<Scenario> LoadScenarioFile(const std::string& path, std::string* error);

}  // namespace idle
