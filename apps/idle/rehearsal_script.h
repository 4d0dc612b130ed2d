#pragma once
// The script of a rehearsal: steps separated by ";", each "SECONDS ACTION", SECONDS a decimal
// number of seconds on the program's clock from the start, the steps in order of time. ACTION
// is "click CAPTION" (a Click on the panel's button with that caption), "type TEXT" (the user
// replaces the reason box's text) or "end".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

struct RehearsalStep {
  enum class Kind { kClick, kType, kEnd };
  double time = 0;
  Kind kind = Kind::kEnd;
  std::string argument;  // the caption clicked, or the text typed
};

// The steps of `script`; nullopt for a script that cannot be read, with `error` set to one line
// that names the step.
std::optional<std::vector<RehearsalStep>> ParseRehearsalScript(std::string_view script,
                                                               std::string* error);

}  // namespace idle
