#pragma once
// The script of a rehearsal: steps separated by ";", each "SECONDS ACTION", SECONDS the time on
// the program's clock from the start (see ParseRehearsalSeconds), the steps in order of time.
// ACTION is "click CAPTION" (a Click on the panel's button with that caption), "type TEXT" (the
// user replaces the reason box's text) or "end".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// The latest time a rehearsal takes, for its steps and its end: about 31 years, well within
// what the clocks hold.
inline constexpr double kLatestRehearsalSecond = 1e9;
// The form of a time, as messages and the usage state it.
inline constexpr char kRehearsalSecondsForm[] =
    "plain decimal seconds (such as 90 or 0.5) up to 1000000000";

// A time as a rehearsal takes it: plain decimal seconds, digits with an optional point and
// more digits ("90", "0.5"; no sign, exponent, hex, "inf" or "nan"), at most
// kLatestRehearsalSecond. nullopt for any other text.
std::optional<double> ParseRehearsalSeconds(std::string_view text);

struct RehearsalStep {
  enum class Kind { kClick, kType, kEnd };
  double time = 0;
  Kind kind = Kind::kEnd;
  std::string argument;  // the caption clicked, or the text typed
};

// The steps of `script`; nullopt for a script that cannot be read, with `error` set to one line
// that names the step (its text quoted and cut as Quoted does).
std::optional<std::vector<RehearsalStep>> ParseRehearsalScript(std::string_view script,
                                                               std::string* error);

// The steps of a script file's `text`: the same steps, separated by ";" or line ends (LF, CR LF
// or CR), so that a file may give one step a line. The error starts with the line of the step
// that cannot be read: "line 3: step 5 ...".
std::optional<std::vector<RehearsalStep>> ParseRehearsalScriptFile(std::string_view text,
                                                                   std::string* error);

}  // namespace idle
