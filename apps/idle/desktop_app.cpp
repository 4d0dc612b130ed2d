#include "apps/idle/desktop_app.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "panel/panel_window.h"
#include "panel/qt/qt_event_source.h"
#include "panel/qt/qt_panel.h"
#include "panel/qt/qt_screen.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/event_pump.h"
#include "platform/screen.h"
#include "platform/sim/sim_desktop.h"
#include "substitute/client.h"
#include "viewer/desktop_viewer.h"

namespace idle {

int RunDesktopApp(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("idle");
  QApplication::setQuitOnLastWindowClosed(false);  // the panel alone ends the program

  RealClock clock;
  ScopedClock scoped_clock(&clock);
  SimDesktop desktop;
  ScopedDesktop scoped_desktop(&desktop);
  QtEventSource qt_events;
  QtScreen screen;
  ScopedScreen scoped_screen(&screen);

  // The client as a person would find it: signed on, in a room with a few people.
  SubstituteClient client(desktop.NewProcess());
  client.OpenRoom("Lobby", {"Mara", "Quill", "Sol"});
  client.Say("Lobby", "Mara", Utf8ToAnsi("hi all"));

  QtPanel panel;
  PanelWindow panel_window(desktop, panel.form(), panel);
  DesktopViewer viewer(desktop);
  viewer.HideWindow(panel_window.hwnd());
  viewer.setWindowTitle("idle: the client");
  viewer.resize(560, 560);
  viewer.move(TwipsToPixelsX(panel.form().Left() + panel.form().Width()) + 24, 40);
  viewer.show();

  panel.set_on_unload([](bool handlers_waiting) {
    // A handler still suspended under the exit (a running idle mode) ends with the program and
    // says nothing more.
    if (handlers_waiting) std::exit(0);
  });
  panel.form().Load();
  PumpUntil([&] { return panel.unloaded(); });
  return 0;
}

}  // namespace idle
