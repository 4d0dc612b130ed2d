#include "apps/idle/desktop_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "panel/form2.h"
#include "panel/qt/qt_panel.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/event_pump.h"
#include "substitute/scenario.h"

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
