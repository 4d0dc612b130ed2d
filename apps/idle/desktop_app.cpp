#include "apps/idle/desktop_app.h"

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "panel/panel_window.h"
#include "panel/qt/qt_event_source.h"
#include "panel/qt/qt_icon.h"
#include "panel/qt/qt_panel.h"
#include "panel/qt/qt_screen.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/posix/posix_system.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "substitute/scenario.h"
#include "viewer/desktop_viewer.h"

namespace idle {

int RunDesktopApp(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("idle");
  QApplication::setApplicationVersion("1.00");
  QApplication::setWindowIcon(PanelIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // the panel alone ends the program

  RealClock clock;
  ScopedClock scoped_clock(&clock);
  posix::PosixSystem system;
  ScopedSystem scoped_system(&system);
  QtEventSource qt_events;
  QtScreen screen;
  ScopedScreen scoped_screen(&screen);

  // The client as a person would find it: signed on, in a room with a few people.
  SimWorld world(Scenario::Lobby());
  SimDesktop& desktop = world.desktop();
  world.client().Say("Lobby", "SunnyDay", "hi all");

  QtPanel panel;
  PanelWindow panel_window(desktop, panel.form(), panel);
  DesktopViewer viewer(desktop);
  viewer.HideWindow(panel_window.hwnd());
  viewer.setWindowTitle("idle: the client");
  // The client's records as they come, windows that are open for a moment only among them.
  world.client().AddObserver(viewer.RecordObserver());
  viewer.show();
  const Form2& form = panel.form();
  viewer.PlaceBesideOnScreen(QRect(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()),
                                   TwipsToPixelsX(form.Width()), TwipsToPixelsY(form.Height())),
                             QSize(560, 720), 24);

  panel.set_on_unload([](bool handlers_waiting) {
    // A handler still suspended under the exit (a running idle mode) ends with the program and
    // says nothing more.
    if (handlers_waiting) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
  });
  panel.form().Load();
  PumpUntil([&] { return panel.unloaded(); });
  return 0;
}

}  // namespace idle
