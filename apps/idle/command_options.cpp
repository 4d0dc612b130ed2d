#include "idle/apps/idle/command_options.h"

#include <algorithm>

#include "idle/apps/idle/rehearsal_script.h"
#include "idle/apps/operations/quoted.h"

namespace idle {

bool CommandOptions::Has(std::string_view name) const {
  return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; });
}

std::optional<std::string> CommandOptions::Value(std::string_view name) const {
  for (auto g = given.rbegin(); g != given.rend(); ++g) {
    if (g->first == name) return g->second;
  }
  return std::nullopt;
}

std::optional<CommandOptions> ReadCommandOptions(std::string_view command,
                                                 std::span<const std::string> args,
                                                 std::span<const OptionSpec> specs,
                                                 std::string* error) {
  CommandOptions options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (word.size() < 2 || word[0] != '-') break;  // the first operand ("-" among them)
    if (word == "-h" || word == "--help") {
      options.help = true;
      return options;
    }
    const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string name = word.substr(0, equals);
    const auto spec = std::find_if(specs.begin(), specs.end(),
                                   [&](const OptionSpec& s) { return s.name == name; });
    if (spec == specs.end()) {
      const std::string help =
          command == "idle" ? "idle --help" : "idle " + std::string(command) + " --help";
      *error = std::string(command) + " does not know " + Quoted(word) + " (" + help +
               " lists its options)";
      return std::nullopt;
    }
    if (spec->value_name.empty()) {
      if (equals != std::string::npos) {
        *error = std::string(command) + " " + name + " takes no value";
        return std::nullopt;
      }
      options.given.emplace_back(name, "");
      continue;
    }
    if (equals != std::string::npos) {
      options.given.emplace_back(name, word.substr(equals + 1));
      continue;
    }
    if (i + 1 == args.size()) {
      *error = std::string(command) + " " + name + " needs a value (" +
               std::string(spec->value_name) + ")";
      return std::nullopt;
    }
    options.given.emplace_back(name, args[++i]);
  }
  options.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return options;
}

std::optional<double> ReadSeconds(std::string_view what, std::string_view word,
                                  std::string* error) {
  if (const auto seconds = ParseRehearsalSeconds(word)) return seconds;
  // Digits, with a point and more digits: the form is right, the number too large.
  const std::size_t point = word.find('.');
  const std::string_view whole = word.substr(0, point);
  const bool form = !whole.empty() && whole.find_first_not_of("0123456789") == std::string::npos &&
                    (point == std::string_view::npos ||
                     (point + 1 < word.size() &&
                      word.find_first_not_of("0123456789", point + 1) == std::string::npos));
  if (form) {
    *error = std::string(what) + " " + Quoted(word) + " is out of range (at most " +
             std::to_string(static_cast<long long>(kLatestRehearsalSecond)) + " seconds)";
  } else {
    *error = std::string(what) + " takes " + kRehearsalSecondsForm + ", not " + Quoted(word);
  }
  return std::nullopt;
}

std::vector<std::string> SplitOptionValues(std::span<const std::string> args,
                                           std::span<const std::string_view> with_values) {
  const auto takes_value = [&](std::string_view name) {
    return std::find(with_values.begin(), with_values.end(), name) != with_values.end();
  };
  std::vector<std::string> split;
  bool value_next = false;  // the word is the value of the option before it, as it stands
  for (const std::string& word : args) {
    const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string_view name = std::string_view(word).substr(0, equals);
    if (!value_next && equals != std::string::npos && takes_value(name)) {
      split.emplace_back(name);
      split.push_back(word.substr(equals + 1));
      continue;
    }
    value_next = !value_next && takes_value(word);
    split.push_back(word);
  }
  return split;
}

}  // namespace idle
