#pragma once
// The options of a command as the users of a shell expect them: they come before the operands,
// each "--name value" or "--name=value" ("-o value" for a short one), a flag alone; "--" ends
// them; -h and --help ask for the command's help. The first word that is no option (a lone "-"
// is none: it names standard input) begins the operands, and every word after it is one,
// whatever it looks like.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace idle {

struct OptionSpec {
  std::string_view name;        // "--scenario", "-o"
  std::string_view value_name;  // "FILE"; empty for a flag
};

struct CommandOptions {
  // Each option given, as the spec names it, with its value ("" for a flag), in order.
  std::vector<std::pair<std::string, std::string>> given;
  std::vector<std::string> operands;
  bool help = false;

  bool Has(std::string_view name) const;
  // The value given last for the option.
  std::optional<std::string> Value(std::string_view name) const;
};

// The options and operands of `args`, the words after `command` ("call", "tree"). nullopt with
// one line in *error, for an option the command does not know, one without its value, or a
// flag given a value.
std::optional<CommandOptions> ReadCommandOptions(std::string_view command,
                                                 std::span<const std::string> args,
                                                 std::span<const OptionSpec> specs,
                                                 std::string* error);

// A number of seconds as the commands take it (a wait, a bound): plain decimal seconds such as
// 90 or 0.5, up to 1000000000; nullopt with one line in *error, naming `what` (such as
// "--wait-limit"), for another word or a number past the range.
std::optional<double> ReadSeconds(std::string_view what, std::string_view word, std::string* error);

// `args` with each "--name=value" of an option of `with_values` cut into "--name" and "value",
// for a command that reads its options by hand.
std::vector<std::string> SplitOptionValues(std::span<const std::string> args,
                                           std::span<const std::string_view> with_values);

}  // namespace idle
