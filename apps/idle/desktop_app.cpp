#include "apps/idle/desktop_app.h"

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QWidget>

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
};

DesktopApp::DesktopApp(Clock& clock) : DesktopApp(clock, Scenario::Lobby()) {}

DesktopApp::DesktopApp(Clock& clock, const Scenario& scenario)
    : parts_(std::make_unique<Parts>(clock, scenario)) {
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
                             QSize(560, 720), 24);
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

int RunDesktopApp(int argc, char** argv, const Scenario& scenario) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("idle");
  QApplication::setApplicationVersion("1.00");
  QApplication::setWindowIcon(PanelIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // the panel alone ends the program

  RealClock clock;
  return DesktopApp(clock, scenario).Run();
}

}  // namespace idle
