/*
 * Turns script text into a list of steps, checking each fully before it is added. One loop serves
 * both public parsers, which differ in the separators they pass and in whether they ask for a line
 * number. The first step that cannot be read ends the parse, and the steps before it are dropped.
 */
#include "idle/apps/idle/rehearsal_script.h"

#include <algorithm>
#include <cstdlib>

#include "idle/apps/operations/quoted.h"
#include "idle/panel/form2.h"
#include "idle/platform/ascii.h"

namespace idle {

// The shape is checked before strtod sees the text, because strtod would also take signs,
// exponents, hex and "inf". "0.5" splits into "0" and "5"; ".5" and "5." are refused, and so is
// "1.2.3", whose fraction "2.3" is not all digits.
std::optional<double> ParseRehearsalSeconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  const double seconds = std::strtod(std::string(text).c_str(), nullptr);
  // A run of digits too long for a double comes back from strtod as infinity and is refused here
  // too.
  if (seconds > kLatestRehearsalSecond) return std::nullopt;
  return seconds;
}

namespace {

// The steps of `script`, split at any of `separators`. `line` (when not null) is set to the
// line of the step that cannot be read, counting LF, CR LF and CR as line ends.
std::optional<std::vector<RehearsalStep>> ParseSteps(std::string_view script,
                                                     std::string_view separators,
                                                     std::string* error, int* line) {
  using ascii::TrimSpace;
  std::vector<RehearsalStep> steps;
  int number = 0;
  int line_number = 1;
  // The bound lets the piece after the last separator, even an empty one, have its turn; begin
  // then becomes size + 1 and the loop ends. An empty script thus gives an empty list, not an
  // error.
  for (std::size_t begin = 0; begin <= script.size();) {
    std::size_t end = script.find_first_of(separators, begin);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view text = TrimSpace(script.substr(begin, end - begin));
    // Taken before the line end that closes this step is counted, so an error names the step's own
    // line.
    const int step_line = line_number;
    if (end < script.size() &&
        (script[end] == '\n' || (script[end] == '\r' && script.substr(end, 2) != "\r\n"))) {
      ++line_number;
    }
    begin = end + 1;
    if (text.empty()) continue;  // "a; b;" and blank steps say nothing
    ++number;
    const auto fail = [&](const std::string& why) {
      *error = "step " + std::to_string(number) + " " + Quoted(text) + ": " + why;
      if (line != nullptr) *line = step_line;
      return std::nullopt;
    };

    const std::size_t blank = text.find(' ');
    const auto seconds = ParseRehearsalSeconds(text.substr(0, blank));
    if (!seconds) return fail(std::string("the time is not ") + kRehearsalSecondsForm);
    // Equal times pass, and such steps keep their order in the script.
    if (!steps.empty() && *seconds < steps.back().time) {
      return fail("its time comes before the step before it");
    }
    const std::string_view action =
        blank == std::string_view::npos ? std::string_view() : TrimSpace(text.substr(blank + 1));
    // One space ends the verb, so the rest keeps further leading spaces: "type  hi" types " hi".
    // Trailing spaces went with the trim of the whole step.
    const std::size_t word_end = action.find(' ');
    const std::string_view verb = action.substr(0, word_end);
    const std::string_view rest =
        word_end == std::string_view::npos ? std::string_view() : action.substr(word_end + 1);

    RehearsalStep step;
    step.time = *seconds;
    if (verb == "click") {
      const std::string_view caption = TrimSpace(rest);
      const std::vector<std::string_view> captions = Form2ButtonCaptions();
      if (std::find(captions.begin(), captions.end(), caption) == captions.end()) {
        return fail("no label has the caption " + Quoted(caption));
      }
      step.kind = RehearsalStep::Kind::kClick;
      step.argument = std::string(caption);
    } else if (verb == "type") {
      step.kind = RehearsalStep::Kind::kType;
      step.argument = std::string(rest);
    } else if (verb == "end" && rest.empty()) {
      // "end" with words after it falls through to the unknown action.
      step.kind = RehearsalStep::Kind::kEnd;
    } else {
      return fail("unknown action (click CAPTION, type TEXT or end)");
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace

std::optional<std::vector<RehearsalStep>> ParseRehearsalScript(std::string_view script,
                                                               std::string* error) {
  return ParseSteps(script, ";", error, nullptr);
}

std::optional<std::vector<RehearsalStep>> ParseRehearsalScriptFile(std::string_view text,
                                                                   std::string* error) {
  int line = 0;
  auto steps = ParseSteps(text, ";\r\n", error, &line);
  if (!steps) *error = "line " + std::to_string(line) + ": " + *error;
  return steps;
}

}  // namespace idle
