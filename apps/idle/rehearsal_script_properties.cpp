/*
 * Checks the script parser on whatever text it is given and returns the first broken property as a
 * message, or an empty string when all hold. It parses the text, compares that with the same steps
 * laid out as a file, then judges either the error line or the steps. Good steps are finally
 * written back as a script and parsed again, which must give equal steps.
 */
#include "idle/apps/idle/rehearsal_script_properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "idle/apps/idle/rehearsal_script.h"
#include "idle/apps/operations/quoted.h"
#include "idle/panel/form2.h"
#include "idle/platform/ascii.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

// Bytes an error line must not hold: control characters (C0, DEL, C1) and invalid UTF-8.
bool SafeOnATerminal(std::string_view line) {
  for (std::size_t pos = 0; pos < line.size();) {
    const utf8::Char c = utf8::DecodeAt(line, pos);
    pos += c.size;
    if (c.value < 0x20 || c.value == 0x7F || (c.value >= 0x80 && c.value <= 0x9F)) return false;
    if (c.value >= utf8::kInvalidBase) return false;
  }
  return true;
}

// The steps written back as a script: the time as the shortest plain decimal that reads as the
// same number.
std::string Written(const std::vector<RehearsalStep>& steps) {
  std::string script;
  for (const RehearsalStep& step : steps) {
    // Fixed form, since the parser refuses exponents. Tiny times need the room: 5e-324 takes 326
    // characters.
    char time[400];
    const auto result =
        std::to_chars(time, time + sizeof time, step.time, std::chars_format::fixed);
    if (!script.empty()) script += "; ";
    script.append(time, result.ptr);
    switch (step.kind) {
      case RehearsalStep::Kind::kClick:
        script += " click " + step.argument;
        break;
      case RehearsalStep::Kind::kType:
        script += " type " + step.argument;
        break;
      case RehearsalStep::Kind::kEnd:
        script += " end";
    }
  }
  return script;
}

// Times are compared exactly, which holds because the shortest form to_chars writes reads back as
// the same double.
bool SameSteps(const std::vector<RehearsalStep>& a, const std::vector<RehearsalStep>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.time == y.time && x.kind == y.kind && x.argument == y.argument;
  });
}

}  // namespace

std::string CheckRehearsalScriptProperties(std::string_view script) {
  std::string error;
  const auto steps = ParseRehearsalScript(script, &error);

  // A file of the same steps a line each reads as the one argument does: the same steps, or
  // the same error after the line of the step.
  if (script.find_first_of("\r\n") == std::string_view::npos) {
    // Scripts with line ends of their own are left out: there a line end is part of a step, while
    // in a file it would split the step in two.
    std::string lines(script);
    std::replace(lines.begin(), lines.end(), ';', '\n');
    std::string file_error;
    const auto from_file = ParseRehearsalScriptFile(lines, &file_error);
    if (from_file.has_value() != steps.has_value()) return "a file of its lines reads otherwise";
    if (steps && !SameSteps(*steps, *from_file)) return "a file of its lines gives other steps";
    // The file's error must be the one-argument error behind a line prefix, so step number, quoted
    // text and reason all have to match.
    if (!steps && (file_error.rfind("line ", 0) != 0 || !file_error.ends_with(": " + error))) {
      return "a file of its lines fails otherwise: " + Quoted(file_error);
    }
  }

  // A script that fails to parse is finished here; the checks below dereference the steps.
  if (!steps) {
    if (error.empty()) return "a script that cannot be read gets no error";
    // "step N ", two quoted texts at most and the reason.
    if (error.size() > 2 * kMaxQuotedBytes + 120) return "the error line is long";
    if (!SafeOnATerminal(error)) return "the error line holds raw bytes: " + Quoted(error);
    return "";
  }

  // Counts the non-blank pieces apart from the parser, by the same rule: "a; b;" has two.
  std::size_t written_steps = 0;
  for (std::size_t begin = 0; begin <= script.size();) {
    std::size_t end = script.find(';', begin);
    if (end == std::string_view::npos) end = script.size();
    if (!ascii::TrimSpace(script.substr(begin, end - begin)).empty()) ++written_steps;
    begin = end + 1;
  }
  if (steps->size() != written_steps) return "a step was lost or made up";

  const std::vector<std::string_view> captions = Form2ButtonCaptions();
  // Starting from 0 makes the order check refuse a negative first time as well.
  double previous = 0;
  for (const RehearsalStep& step : *steps) {
    // Written as a negation so that a NaN, which fails every comparison, is reported too.
    if (!(step.time >= previous && step.time <= kLatestRehearsalSecond)) {
      return "a time out of order or out of bounds: " + std::to_string(step.time);
    }
    previous = step.time;
    const bool is_caption =
        std::find(captions.begin(), captions.end(), step.argument) != captions.end();
    if (step.kind == RehearsalStep::Kind::kClick && !is_caption) {
      return "a click on no caption: " + Quoted(step.argument);
    }
    // A ";" inside an argument would split into a further step when written back.
    if (step.argument.find(';') != std::string::npos) return "an argument holds a \";\"";
  }

  const std::string written = Written(*steps);
  const auto reread = ParseRehearsalScript(written, &error);
  if (!reread) return "the steps written back do not read: " + error;
  if (!SameSteps(*steps, *reread)) return "the steps written back read otherwise";
  return "";
}

}  // namespace idle
