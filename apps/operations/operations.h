#pragma once
// The library's operations as data, for the shell: each by its own name, with the kinds of its
// parameters and of its result, whether it needs the client, and how to run it on values of
// those kinds. Words of a command line become values here (ReadArguments), and a result becomes
// the lines a shell prints (ResultText) or a JSON value (ResultJson). An operation that fills a
// list, a combo box, a text box or a form gets one of the table's own and gives what it holds
// afterwards as its result.

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/types.h"

namespace idle {

enum class ParameterKind {
  kText,    // one word, as it is
  kNumber,  // a whole number, decimal, -2147483648 to 2147483647
  kTruth,   // true or false (also -1 and 0)
  kWindow,  // a window handle: decimal or 0x and hexadecimal digits, 32 bits
  kItems,   // the items of a list: the remaining words, or those up to "--" when a list follows
  kKeys,    // key names (Down, Up, Left, Right, Return, Enter, Escape, Space, Tab) or key codes
  kPath,    // a file's path
};

enum class ResultKind {
  kNone,
  kText,
  kNumber,
  kTruth,
  kWindow,    // written as the trace writes handles: 0x0000002A, or 0
  kItems,     // a list's items, one a line
  kCombo,     // a combo box's items, one a line, then the line "shows: " and its edit field
  kPairs,     // two lists side by side: item, Tab, the second list's item of the same index
  kCaptions,  // each caption the form was given, in order
};

struct Parameter {
  std::string_view name;
  ParameterKind kind;
};

// One argument, by kind: a text or path, a number, a truth value, a window, items or keys.
using Argument = std::variant<std::string, std::int32_t, Truth, Hwnd, std::vector<std::string>,
                              std::vector<WPARAM>>;

class Arguments {
 public:
  explicit Arguments(const std::vector<Argument>& values) : values_(values) {}
  const std::string& Text(std::size_t i) const { return std::get<std::string>(values_[i]); }
  std::int32_t Number(std::size_t i) const { return std::get<std::int32_t>(values_[i]); }
  Truth TruthValue(std::size_t i) const { return std::get<Truth>(values_[i]); }
  Hwnd Window(std::size_t i) const { return std::get<Hwnd>(values_[i]); }
  const std::vector<std::string>& Items(std::size_t i) const {
    return std::get<std::vector<std::string>>(values_[i]);
  }
  const std::vector<WPARAM>& Keys(std::size_t i) const {
    return std::get<std::vector<WPARAM>>(values_[i]);
  }

 private:
  const std::vector<Argument>& values_;
};

struct Result {
  ResultKind kind = ResultKind::kNone;
  std::string text = {};                 // kText; kCombo: what its edit field shows
  std::int64_t number = 0;               // kNumber, kWindow; kTruth: 0 false, else true
  std::vector<std::string> items = {};   // kItems, kCombo, kCaptions; kPairs: the first list
  std::vector<std::string> second = {};  // kPairs: the second list
};

struct Operation {
  std::string_view name;
  std::vector<Parameter> parameters;
  ResultKind result;
  std::function<Result(const Arguments& args)> run;
  // True when it works on the client's windows, which it finds itself; false when it touches
  // only texts, files, settings, sound, the clock or the windows it is given by handle.
  bool needs_client = true;
};

// Every operation, in the order of the library's folders: client, rooms, mail, text, files,
// settings and sound.
std::span<const Operation> AllOperations();

// The operation of exactly that name, or else the one whose name matches without regard to
// letter case; nullptr when none does.
const Operation* FindOperation(std::string_view name);

// The name of the operation nearest to `name` (fewest letters to change, letter case aside).
std::string_view NearestOperation(std::string_view name);

// What an operation leaves out on purpose, for the listing's footer.
std::string_view LeftOutOperations();

// "OP NAME NAME...", the parameters as a shell gives them, a list with "..." after it.
std::string OperationUsage(const Operation& operation);

// The name of a kind, as the listing and the errors show it ("text", "number", ...).
std::string_view ParameterKindName(ParameterKind kind);

// The words of a command line as the operation's arguments, or nullopt with one line in
// *error: a count that does not fit, or a word that is not of its parameter's kind.
std::optional<std::vector<Argument>> ReadArguments(const Operation& operation,
                                                   std::span<const std::string> words,
                                                   std::string* error);

// One word as a value of that kind (kItems and kKeys: one item or key of them), or nullopt
// when it is none.
std::optional<Argument> ReadWord(ParameterKind kind, std::string_view word);

// Hears every caption that an operation of kCaptions gives its form, right as it is given, for
// its lifetime (the one installed before hears nothing meanwhile). While one listens, those
// operations keep no caption: their result holds no items, so that a long run keeps none in
// memory and a person sees each as it comes.
class ScopedCaptionSink {
 public:
  using Sink = std::function<void(const std::string& caption)>;
  explicit ScopedCaptionSink(Sink sink);
  ~ScopedCaptionSink();
  ScopedCaptionSink(const ScopedCaptionSink&) = delete;
  ScopedCaptionSink& operator=(const ScopedCaptionSink&) = delete;

  // The sink listening now, or null.
  static const Sink* Current();

 private:
  Sink sink_;
  ScopedCaptionSink* before_;
};

// The result as a shell prints it: every line followed by a line end; nothing for kNone.
std::string ResultText(const Result& result);

// The result as a JSON value of its kind: a text as a string, a number as a number, a truth
// value as true or false, items and captions as an array of strings, a combo box as
// {"items": [...], "shows": TEXT}, pairs as [[FIRST, SECOND], ...], a window as its handle
// text "0x" and eight hexadecimal digits (0 too), and null for kNone. Texts go in as they
// are: a text that is not well-formed UTF-8 needs a dump that replaces what it cannot write.
nlohmann::ordered_json ResultJson(const Result& result);

}  // namespace idle
