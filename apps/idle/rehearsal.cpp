#include "idle/apps/idle/rehearsal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/deep_stack.h"
#include "idle/apps/operations/quoted.h"
#include "idle/panel/form2.h"
#include "idle/panel/headless_toolkit.h"
#include "idle/panel/panel_window.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

// The run loop waits a second past the end: that instant, too, must be one the clocks hold.
static_assert(kLatestRehearsalSecond + 1 < VirtualClock::kLatest);

// What the rooms' views keep of their latest lines: a screenful many times over.
constexpr std::size_t kViewBytes = 64 * 1024;

// The rehearsal's stack: room for the program's own calls, and for each step a handler
// waiting with a step nested inside it (a few hundred bytes; a few times that under the
// sanitizers). Reserved, it takes memory only as deep as the steps nest.
constexpr std::size_t kStackBytes = 64 << 20;
constexpr std::size_t kStackBytesPerStep = 16 << 10;

// Rounds to tenths, so 0.04 prints as 0.0. The latest time, 1000000000.0, takes 12 characters and
// fits the buffer easily.
std::string Stamp(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

class Rehearsal {
 public:
  Rehearsal(const RehearsalOptions& options, std::ostream& out) : options_(options), out_(out) {}

  int Run(const std::vector<RehearsalStep>& steps) {
    VirtualClock virtual_clock;
    RealClock real_clock;
    ScopedClock scoped_clock(options_.real_clock ? static_cast<Clock*>(&real_clock)
                                                 : &virtual_clock);
    EventPump pump;  // fresh for the rehearsal, before the desktop registers with it
    ScopedPump scoped_pump(&pump);
    {
      Scenario scenario = options_.scenario;
      if (options_.screen_name) scenario.screen_name = Utf8ToAnsi(*options_.screen_name);
      if (!options_.client) scenario.client_running = false;
      if (!options_.room) scenario.rooms.clear();
      SimWorld world(scenario);
      if (world.client_running()) {
        // What the client receives is written as it comes and kept nowhere, so that a rehearsal
        // of years runs in the memory of one of minutes.
        world.client().KeepOnlyRecent(kViewBytes);
        world.client().AddObserver([this](const ClientEvent& event) { Report(event); });
      }

      HeadlessToolkit toolkit;
      toolkit.set_on_message_box([this](const HeadlessToolkit::MessageBoxShown& box) {
        Print(ProgramClock().Now(), "box", box.text);
      });
      toolkit.set_on_unload([this] {
        Print(ProgramClock().Now(), "exit", "");
        EndProgram();
      });
      Form2 form(toolkit);
      PanelWindow window(world.desktop(), form, toolkit);

      for (const RehearsalStep& step : steps) {
        StartTimer(step.time, [this, &form, step] { Perform(form, step); });
      }
      StartTimer(options_.until, [this] { End(); });

      // The program's own event loop, below every handler. The end step, the --until time or
      // the exit ends the pump: the handlers still waiting then return by their usual paths
      // and post nothing more, and the loop ends.
      form.Load();
      while (!ProgramEnding()) {
        DoEvents();
        WaitUntil(options_.until + 1);
      }
    }
    return 0;
  }

 private:
  void Perform(Form2& form, const RehearsalStep& step) {
    switch (step.kind) {
      case RehearsalStep::Kind::kClick:
        // Click takes the label's name, while a script gives its caption. A caption that no label
        // has does nothing here; ParseRehearsalScript refuses such a step earlier.
        if (const PanelLabel* label = form.LabelWithCaption(step.argument)) form.Click(label->name);
        break;
      case RehearsalStep::Kind::kType:
        form.Text3().UserTyped(step.argument);
        break;
      case RehearsalStep::Kind::kEnd:
        End();
    }
  }

  void End() {
    Print(ProgramClock().Now(), "end", "");
    EndProgram();
  }

  void Report(const ClientEvent& event) {
    switch (event.kind) {
      case ClientEvent::Kind::kChatLine:
        // The stamp is the time the event carries, not the clock at the call. The client's text is
        // in the ANSI code page and the transcript in UTF-8.
        Print(event.time, "chat", AnsiToUtf8(event.text));
        break;
      case ClientEvent::Kind::kSentIm:
        Print(event.time, "im", AnsiToUtf8(event.who) + " " + AnsiToUtf8(event.text));
        break;
      default:
        break;  // the client's own dialogs and keywords are its business
    }
  }

  void Print(double time, const char* kind, const std::string& text) {
    out_ << Stamp(time) << ' ' << kind;
    if (!text.empty()) out_ << ' ' << text;
    // Flushing each line lets a reader follow a rehearsal on the real clock while it runs.
    out_ << '\n' << std::flush;
  }

  const RehearsalOptions& options_;
  std::ostream& out_;
};

}  // namespace

int RunRehearsal(const std::vector<RehearsalStep>& steps, const RehearsalOptions& options,
                 std::ostream& out) {
  // A step that comes while handlers wait runs nested inside the innermost of them, as a
  // person's click does, and stays there while it waits itself: steps that keep waiting (at one
  // time, or idle mode's loops one after another) nest as deep as they are many. The stack has
  // room for every step to nest.
  int status = 0;
  RunWithStack(kStackBytes + steps.size() * kStackBytesPerStep,
               [&] { status = Rehearsal(options, out).Run(steps); });
  return status;
}

namespace {

// What the words after --rehearse or --rehearse-file say: the options, the scenario file, and
// the one word that is no option (the script, or the script file's name).
struct RehearsalArgs {
  RehearsalOptions options;
  std::optional<std::string> scenario_file;
  std::optional<std::string> given;
};

// The words read, or nullopt with one line on `err` for words that cannot be read.
std::optional<RehearsalArgs> ReadArgs(const std::vector<std::string>& words, const char* command,
                                      std::ostream& err) {
  // --until=5 as well as --until 5.
  static constexpr std::string_view kWithValues[] = {"--screen-name", "--until", "--scenario"};
  const std::vector<std::string> args = SplitOptionValues(words, kWithValues);
  RehearsalArgs read;
  RehearsalOptions& options = read.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--screen-name" || arg == "--until" || arg == "--scenario") {
      if (i + 1 == args.size()) {
        err << "idle: " << arg << " needs a value ("
            << (arg == "--until"      ? "SECONDS"
                : arg == "--scenario" ? "FILE"
                                      : "NAME")
            << ")\n";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (arg == "--screen-name") {
        options.screen_name = value;
        continue;
      }
      if (arg == "--scenario") {
        read.scenario_file = value;
        continue;
      }
      std::string error;
      const auto until = ReadSeconds("--until", value, &error);  // past the range, says so
      if (!until) {
        err << "idle: " << error << "\n";
        return std::nullopt;
      }
      options.until = *until;
    } else if (arg == "--no-room") {
      options.room = false;
    } else if (arg == "--no-client") {
      options.client = false;
    } else if (arg == "--real-clock") {
      options.real_clock = true;
    } else if (!read.given && arg.rfind("--", 0) != 0) {
      read.given = arg;
    } else {
      err << "idle: " << command << " does not know " << Quoted(arg) << "\n";
      return std::nullopt;
    }
  }
  return read;
}

// Runs the steps with what the words said, once the scenario file (if any) is read.
int Rehearse(const std::vector<RehearsalStep>& steps, RehearsalArgs& args, std::ostream& out,
             std::ostream& err) {
  if (args.scenario_file) {
    std::string error;
    std::optional<Scenario> scenario = LoadScenarioFile(*args.scenario_file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
    args.options.scenario = std::move(*scenario);
  }
  // The panel's box takes any text; the client gets "?" for what its code page cannot hold.
  std::size_t outside = 0;
  for (const RehearsalStep& step : steps) {
    if (step.kind == RehearsalStep::Kind::kType) outside += CharsOutsideCodePage(step.argument);
  }
  if (outside > 0) {
    err << "idle: the client's code page (" << ProgramCodePage().Number() << ") cannot hold "
        << outside << (outside == 1 ? " character" : " characters")
        << " of the text typed: the client gets \"?\" for each\n";
  }
  const int status = RunRehearsal(steps, args.options, out);
  if (!out.flush()) {
    err << "idle: cannot write the rehearsal's lines\n";
    return 1;
  }
  return status;
}

// The longest script file taken: some four million steps, past any a person writes, and short
// of what a pipe that never ends (/dev/zero) would fill memory with.
constexpr std::size_t kMostScriptBytes = 64 << 20;

std::FILE* OpenToRead(const std::string& path) {
#ifdef _WIN32
  // The name is UTF-8, which Windows takes only in a path of its own wide characters.
  return _wfopen(std::filesystem::path(std::u8string(path.begin(), path.end())).c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// The system's reason for the last failed call, after ": ", or nothing when it gave none.
std::string Reason() {
  return errno == 0 ? std::string() : std::string(": ") + std::strerror(errno);
}

// The text of the script file `path`, or of `in` for "-"; nullopt with one line on `err` and
// `status` set: 1 when the system cannot read it, 2 when it is longer than a script may be.
std::optional<std::string> ReadScript(const std::string& path, std::istream& in, std::ostream& err,
                                      int* status) {
  const bool standard_input = path == "-";
  const std::string name = standard_input ? "standard input" : Quoted(path);
  std::string text;
  char buffer[1 << 16];
  bool failed = false;
  errno = 0;
  if (standard_input) {
    while (text.size() <= kMostScriptBytes && in.read(buffer, sizeof buffer)) {
      text.append(buffer, sizeof buffer);
    }
    if (in.bad()) {
      failed = true;
    } else if (text.size() <= kMostScriptBytes) {
      text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
  } else {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenToRead(path), &std::fclose);
    if (file == nullptr) {
      err << "idle: cannot open the script " << name << Reason() << "\n";
      *status = 1;
      return std::nullopt;
    }
    for (std::size_t got = 0; text.size() <= kMostScriptBytes &&
                              (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
      text.append(buffer, got);
    }
    failed = std::ferror(file.get()) != 0;
  }
  if (failed) {
    err << "idle: cannot read the script " << (standard_input ? "from " : "") << name << Reason()
        << "\n";
    *status = 1;
    return std::nullopt;
  }
  if (text.size() > kMostScriptBytes) {
    err << "idle: the script " << (standard_input ? "on " : "") << name << " is longer than "
        << (kMostScriptBytes >> 20) << " MiB, the most a script may be\n";
    *status = 2;
    return std::nullopt;
  }
  return text;
}

}  // namespace

int RehearseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<RehearsalArgs> read = ReadArgs(args, "--rehearse", err);
  if (!read) return 2;
  if (!read->given) {
    err << "idle: --rehearse needs a script, such as \"0.5 click idle on; 200 end\"\n";
    return 2;
  }
  std::string error;
  const auto steps = ParseRehearsalScript(*read->given, &error);
  if (!steps) {
    err << "idle: " << error << "\n";
    return 2;
  }
  return Rehearse(*steps, *read, out, err);
}

int RehearseFileCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err) {
  std::optional<RehearsalArgs> read = ReadArgs(args, "--rehearse-file", err);
  if (!read) return 2;
  if (!read->given) {
    err << "idle: --rehearse-file needs a file of steps (FILE, or - for standard input)\n";
    return 2;
  }
  int status = 0;
  const std::optional<std::string> text = ReadScript(*read->given, in, err, &status);
  if (!text) return status;
  std::string error;
  const auto steps = ParseRehearsalScriptFile(*text, &error);
  if (!steps) {
    err << "idle: " << (*read->given == "-" ? std::string("standard input") : Quoted(*read->given))
        << ", " << error << "\n";
    return 2;
  }
  return Rehearse(*steps, *read, out, err);
}

}  // namespace idle
