#include "idle/apps/idle/desktop_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "idle/apps/idle/shell_link.h"
#include "idle/apps/idle/shell_server.h"
#include "idle/apps/idle/shown_client.h"
#include "idle/panel/panel_window.h"
#include "idle/panel/qt/qt_event_source.h"
#include "idle/panel/qt/qt_icon.h"
#include "idle/panel/qt/qt_panel.h"
#include "idle/panel/qt/qt_screen.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/posix/posix_system.h"
#include "idle/platform/screen.h"
#include "idle/platform/system.h"
#include "idle/substitute/scenario.h"
#include "idle/viewer/desktop_viewer.h"
#include "idle/viewer/screen_placement.h"

namespace idle {
namespace {

// The pipe's end that the signal handler writes to, -1 while no EndSignals lives.
volatile std::sig_atomic_t end_signal_pipe = -1;

// Async-signal-safe only: one byte into the pipe. The next such signal finds the default action,
// so that a program whose end is stuck still stops at a second one.
void OnEndSignal(int signal) {
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal);
  if (end_signal_pipe >= 0) {
    const ssize_t written = write(end_signal_pipe, &byte, 1);
    (void)written;  // a full pipe holds a byte already
  }
  std::signal(signal, SIG_DFL);
  errno = saved_errno;
}

// While it lives, SIGTERM and SIGINT run `end` from the program's events instead of killing the
// program: the handler writes a byte into a pipe whose reading end Qt watches with the others.
class EndSignals {
 public:
  explicit EndSignals(std::function<void()> end) : end_(std::move(end)) {
    if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
      ends_[0] = ends_[1] = -1;
      return;  // without the pipe the signals keep their default action
    }
    notifier_ = std::make_unique<QSocketNotifier>(ends_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char bytes[16];
      while (read(ends_[0], bytes, sizeof bytes) > 0) {
      }
      end_();
    });
    end_signal_pipe = ends_[1];
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previous_term_);
    sigaction(SIGINT, &action, &previous_int_);
  }
  ~EndSignals() {
    if (ends_[0] < 0) return;
    sigaction(SIGTERM, &previous_term_, nullptr);
    sigaction(SIGINT, &previous_int_, nullptr);
    end_signal_pipe = -1;
    notifier_.reset();
    close(ends_[0]);
    close(ends_[1]);
  }
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  std::function<void()> end_;
  int ends_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_term_ = {};
  struct sigaction previous_int_ = {};
};

}  // namespace

// In the order they are made; they go in the reverse order, the pump last, so that every
// source and timer leaves the pump it joined.
struct DesktopApp::Parts {
  Parts(Clock& clock, const Scenario& scenario)
      : scoped_pump(&pump),
        scoped_clock(&clock),
        scoped_system(&system),
        scoped_screen(&screen),
        world(scenario),
        panel_window(world.desktop(), panel.form(), panel),
        viewer(world.desktop()) {}

  EventPump pump;
  ScopedPump scoped_pump;
  ScopedClock scoped_clock;
  posix::PosixSystem system;
  ScopedSystem scoped_system;
  QtEventSource qt_events;
  QtScreen screen;
  ScopedScreen scoped_screen;
  // The client as a person would find it (the Lobby: signed on, in a room with a few people),
  // or as the options describe it.
  SimWorld world;
  QtPanel panel;
  PanelWindow panel_window;
  DesktopViewer viewer;
  // SIGTERM and SIGINT end the program as closing the panel's window does.
  EndSignals end_signals{[this] { panel.UnloadPanel(); }};
  // The shell's commands on this client, where a socket is given.
  std::unique_ptr<ShellServer> shell_server;
};

DesktopApp::DesktopApp(Clock& clock) : DesktopApp(clock, Scenario::Lobby()) {}

DesktopApp::DesktopApp(Clock& clock, const std::optional<std::string>& shell_socket)
    : DesktopApp(clock, Scenario::Lobby(), shell_socket) {}

DesktopApp::DesktopApp(Clock& clock, const Scenario& scenario,
                       const std::optional<std::string>& shell_socket)
    : parts_(std::make_unique<Parts>(clock, scenario)) {
  if (shell_socket) {
    parts_->shell_server =
        std::make_unique<ShellServer>(*shell_socket, ShownClientSteps(parts_->world));
    if (!parts_->shell_server->listening()) {
      std::cerr << "idle: the shell's commands make clients of their own: "
                << parts_->shell_server->error() << "\n";
    }
  }
  // A line in the Lobby to start with, where there is one.
  if (parts_->world.client_running() && parts_->world.client().Room("Lobby") != 0) {
    parts_->world.client().Say("Lobby", "SunnyDay", "hi all");
  }
  DesktopViewer& viewer = parts_->viewer;
  const Form2& form = parts_->panel.form();
  viewer.HideWindow(parts_->panel_window.hwnd());
  viewer.setWindowTitle("idle: the client");
  // The client's records as they come, windows that are open for a moment only among them.
  if (parts_->world.client_running()) parts_->world.client().AddObserver(viewer.RecordObserver());
  viewer.show();
  viewer.PlaceBesideOnScreen(QRect(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()),
                                   TwipsToPixelsX(form.Width()), TwipsToPixelsY(form.Height())),
                             kViewerWanted, 24);
  // The panel is the program: its unload ends it, whatever handlers still wait under the exit.
  parts_->panel.set_on_unload([](bool) { EndProgram(); });
}

DesktopApp::~DesktopApp() = default;

int DesktopApp::Run() {
  QtPanel& panel = parts_->panel;
  panel.form().Load();
  PumpUntil([&] { return panel.unloaded(); });
  return 0;
}

QtPanel& DesktopApp::panel() { return parts_->panel; }
SimWorld& DesktopApp::world() { return parts_->world; }

std::string EnsureRuntimeDir(const std::filesystem::path& base) {
  const char* given = std::getenv("XDG_RUNTIME_DIR");
  if (given != nullptr && *given != '\0') return given;
  if (!base.is_absolute()) return "";  // the variable names an absolute path
  const uid_t user = getuid();
  const std::string dir = (base / ("idle-runtime-" + std::to_string(user))).string();
  if (mkdir(dir.c_str(), S_IRWXU) == 0) {
    chmod(dir.c_str(), S_IRWXU);  // whatever the umask took away
  } else if (errno != EEXIST) {
    return "";
  }
  // Another user's folder, or one that others may enter, is none of the program's.
  struct stat status;
  if (lstat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != user ||
      (status.st_mode & 07777) != S_IRWXU) {
    return "";
  }
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  return dir;
}

int RunDesktopApp(int argc, char** argv, const Scenario& scenario) {
  // Where the shell's commands look for this program, from the environment as they see it: before
  // the runtime folder below is set for the toolkit alone.
  const std::string shell_socket = ShellSocketPath();
  // Before the toolkit starts, which warns on standard error where it finds no runtime folder.
  std::error_code no_temp;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(no_temp);
  if (!no_temp) EnsureRuntimeDir(temp);
  QApplication app(argc, argv);
  QApplication::setApplicationName("idle");
  QApplication::setApplicationVersion("1.00");
  QApplication::setWindowIcon(PanelIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // the panel alone ends the program

  RealClock clock;
  return DesktopApp(clock, scenario, shell_socket).Run();
}

}  // namespace idle
