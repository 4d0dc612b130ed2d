#include "apps/idle/rehearsal.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "apps/operations/quoted.h"
#include "panel/form2.h"
#include "panel/headless_toolkit.h"
#include "panel/panel_window.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/event_pump.h"
#include "substitute/scenario.h"
#include "substitute/scenario_file.h"

namespace idle {
namespace {

// The run loop waits a second past the end: that instant, too, must be one the clocks hold.
static_assert(kLatestRehearsalSecond + 1 < VirtualClock::kLatest);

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
    out_ << '\n' << std::flush;
  }

  const RehearsalOptions& options_;
  std::ostream& out_;
};

}  // namespace

int RunRehearsal(const std::vector<RehearsalStep>& steps, const RehearsalOptions& options,
                 std::ostream& out) {
  return Rehearsal(options, out).Run(steps);
}

int RehearseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RehearsalOptions options;
  std::optional<std::string> script, scenario_file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--screen-name" || arg == "--until" || arg == "--scenario") {
      if (i + 1 == args.size()) {
        err << "idle: " << arg << " needs a value ("
            << (arg == "--until"      ? "SECONDS"
                : arg == "--scenario" ? "FILE"
                                      : "NAME")
            << ")\n";
        return 2;
      }
      const std::string& value = args[++i];
      if (arg == "--screen-name") {
        options.screen_name = value;
        continue;
      }
      if (arg == "--scenario") {
        scenario_file = value;
        continue;
      }
      const auto until = ParseRehearsalSeconds(value);
      if (!until) {
        err << "idle: --until takes " << kRehearsalSecondsForm << ", not " << Quoted(value) << "\n";
        return 2;
      }
      options.until = *until;
    } else if (arg == "--no-room") {
      options.room = false;
    } else if (arg == "--no-client") {
      options.client = false;
    } else if (arg == "--real-clock") {
      options.real_clock = true;
    } else if (!script && arg.rfind("--", 0) != 0) {
      script = arg;
    } else {
      err << "idle: --rehearse does not know " << Quoted(arg) << "\n";
      return 2;
    }
  }
  if (!script) {
    err << "idle: --rehearse needs a script, such as \"0.5 click idle on; 200 end\"\n";
    return 2;
  }
  std::string error;
  const auto steps = ParseRehearsalScript(*script, &error);
  if (!steps) {
    err << "idle: " << error << "\n";
    return 2;
  }
  if (scenario_file) {
    std::optional<Scenario> scenario = LoadScenarioFile(*scenario_file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
    options.scenario = std::move(*scenario);
  }
  // The panel's box takes any text; the client gets "?" for what its code page cannot hold.
  std::size_t outside = 0;
  for (const RehearsalStep& step : *steps) {
    if (step.kind == RehearsalStep::Kind::kType) outside += CharsOutsideCodePage(step.argument);
  }
  if (outside > 0) {
    err << "idle: the client's code page (" << ProgramCodePage().Number() << ") cannot hold "
        << outside << (outside == 1 ? " character" : " characters")
        << " of the text typed: the client gets \"?\" for each\n";
  }
  const int status = RunRehearsal(*steps, options, out);
  if (!out.flush()) {
    err << "idle: cannot write the rehearsal's lines\n";
    return 1;
  }
  return status;
}

}  // namespace idle
