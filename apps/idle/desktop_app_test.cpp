#include "idle/apps/idle/desktop_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idle/panel/form2.h"
#include "idle/panel/qt/qt_panel.h"
#include "idle/platform/clock.h"
#include "idle/platform/desktop.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/posix/test_support.h"
#include "idle/substitute/scenario.h"

namespace idle {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "apps_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The program with its Qt panel on the offscreen platform and the virtual clock: an exit
// while idle mode waits in its minute pause ends the program by the usual paths.
TEST(DesktopApp, AnExitDuringIdleModeEndsTheProgramAndRunReturns) {
  App();
  VirtualClock clock;
  std::vector<std::string> lines;
  int handlers_after_run = -1;
  {
    DesktopApp app(clock);
    QtPanel& panel = app.panel();
    StartTimer(0.5, [&] { QTest::mouseClick(panel.label("Label3"), Qt::LeftButton); });
    StartTimer(70.2, [&] { QTest::mouseClick(panel.label("Label8"), Qt::LeftButton); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(panel.unloaded());
    EXPECT_TRUE(ProgramEnding());
    handlers_after_run = panel.handlers_running();
    for (const ChatLineRecord& line : app.world().client().LinesOf("Lobby")) {
      if (line.sender == "Guest") lines.push_back(std::to_string(line.time) + " " + line.text);
    }
  }
  EXPECT_EQ(handlers_after_run, 0) << "the idle mode's handler returned";
  ASSERT_GE(lines.size(), 3u);
  // The exit's three lines are the last: idle mode said nothing more after the end.
  const std::string bullet(ChatBullet);
  EXPECT_EQ(lines.back(), std::to_string(72.0) + " " + bullet + "<b>unloaded");
  EXPECT_EQ(lines.size(), 9u);
  // Everything the app installed is gone with it, in order.
  EXPECT_EQ(Installed<Desktop>::Get(), nullptr);
  EXPECT_EQ(Installed<EventPump>::Get(), nullptr);
}

// The panel program's options give it the client they describe; the panel drives that one.
TEST(DesktopApp, ShowsTheClientOfItsScenario) {
  App();
  VirtualClock clock;
  Scenario den;
  den.screen_name = "Tovi";
  den.rooms = {{"Den", {"Ann"}}};
  std::vector<std::string> said;
  {
    DesktopApp app(clock, den);
    QtPanel& panel = app.panel();
    StartTimer(0.5, [&] { QTest::mouseClick(panel.label("Label3"), Qt::LeftButton); });
    StartTimer(5, [&] { QTest::mouseClick(panel.label("Label8"), Qt::LeftButton); });
    EXPECT_EQ(app.Run(), 0);
    for (const ChatLineRecord& line : app.world().client().LinesOf("Den")) {
      said.push_back(line.sender);
    }
  }
  ASSERT_FALSE(said.empty()) << "the panel spoke in the scenario's room";
  EXPECT_EQ(said.front(), "Tovi");
  // Without a client the panel runs, and has no one to speak to.
  Scenario none;
  none.client_running = false;
  DesktopApp alone(clock, none);
  StartTimer(clock.Now() + 0.5,
             [&] { QTest::mouseClick(alone.panel().label("Label8"), Qt::LeftButton); });
  EXPECT_EQ(alone.Run(), 0);
}

// The variable as the test found it, put back at the test's end.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

std::vector<std::string>& ToolkitMessages() {
  static std::vector<std::string> messages;
  return messages;
}

// A start without the variable: the program makes the user's own folder, and the toolkit
// takes it without a word on standard error, this start and the next.
TEST(RuntimeDirTest, AStartWithoutOneMakesTheUsersOwnAndTheToolkitTakesItQuietly) {
  App();
  SavedVariable saved("XDG_RUNTIME_DIR");
  const posix::testing::TempFolder base;
  const std::string expected = base / ("idle-runtime-" + std::to_string(getuid()));
  for (const char* start : {"the first start", "the next start"}) {
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeDir(base.path()), expected) << start;
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr) << start;
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), expected) << start;
    EXPECT_EQ(posix::testing::FileMode(expected), 0700u) << start;

    ToolkitMessages().clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
          ToolkitMessages().push_back(message.toStdString());
        });
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(before);
    EXPECT_EQ(runtime.toStdString(), expected) << start;
    EXPECT_EQ(ToolkitMessages(), std::vector<std::string>()) << start;
  }
}

// A folder in the way that is not the user's own alone is never taken: the variable stays
// unset; one the session gives is kept as it is.
TEST(RuntimeDirTest, TakesNoFolderThatOthersMayReachAndKeepsTheSessions) {
  SavedVariable saved("XDG_RUNTIME_DIR");
  const struct {
    const char* name;
    std::function<void(const std::string& dir, const posix::testing::TempFolder& base)> make;
    bool needs_root = false;  // to give a folder away
  } kInTheWay[] = {
      {"one that others may enter",
       [](const std::string& dir, const posix::testing::TempFolder&) { mkdir(dir.c_str(), 0755); }},
      {"a link to one of the user's own",
       [](const std::string& dir, const posix::testing::TempFolder& base) {
         mkdir((base / "elsewhere").c_str(), 0700);
         symlink((base / "elsewhere").c_str(), dir.c_str());
       }},
      {"a file", [](const std::string& dir,
                    const posix::testing::TempFolder&) { posix::testing::WriteBytes(dir, "x"); }},
      {"another user's",
       [](const std::string& dir, const posix::testing::TempFolder&) {
         mkdir(dir.c_str(), 0700);
         EXPECT_EQ(chown(dir.c_str(), 65534, static_cast<gid_t>(-1)), 0);
       },
       true},
  };
  for (const auto& c : kInTheWay) {
    if (c.needs_root && getuid() != 0) continue;
    const posix::testing::TempFolder base;
    const std::string dir = base / ("idle-runtime-" + std::to_string(getuid()));
    c.make(dir, base);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeDir(base.path()), "") << c.name;
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr) << c.name;
  }

  const posix::testing::TempFolder base;
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(EnsureRuntimeDir(base.path()), "/run/user/4242");
  EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
  EXPECT_TRUE(std::filesystem::is_empty(base.path())) << "nothing made";
}

// Closing the panel's window, SIGTERM and SIGINT end the program by the same paths as exit,
// without its farewell: idle mode's handler returns and posts nothing more.
TEST(DesktopApp, ClosingThePanelOrASignalEndsTheProgramAsExitDoes) {
  App();
  const struct {
    const char* name;
    std::function<void(QtPanel&)> end;
  } cases[] = {
      {"closing the window", [](QtPanel& panel) { panel.window()->close(); }},
      {"SIGTERM", [](QtPanel&) { std::raise(SIGTERM); }},
      {"SIGINT", [](QtPanel&) { std::raise(SIGINT); }},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    std::vector<double> times;
    int handlers_after_run = -1;
    {
      DesktopApp app(clock);
      QtPanel& panel = app.panel();
      StartTimer(0.5, [&] { QTest::mouseClick(panel.label("Label3"), Qt::LeftButton); });
      StartTimer(70.2, [&] { c.end(panel); });
      EXPECT_EQ(app.Run(), 0) << c.name;
      EXPECT_TRUE(panel.unloaded()) << c.name;
      EXPECT_TRUE(ProgramEnding()) << c.name;
      handlers_after_run = panel.handlers_running();
      for (const ChatLineRecord& line : app.world().client().LinesOf("Lobby")) {
        if (line.sender == "Guest") times.push_back(line.time);
      }
    }
    EXPECT_EQ(handlers_after_run, 0) << c.name << ": the idle mode's handler returned";
    EXPECT_EQ(times.size(), 6u) << c.name << ": idle mode's lines, and no farewell";
    for (double time : times) EXPECT_LT(time, 70.2) << c.name;
    struct sigaction now = {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << c.name << ": the signals' handling as it was";
  }
}

}  // namespace
}  // namespace idle
