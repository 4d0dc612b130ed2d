#pragma once
// A window that shows the simulated desktop live: the client's windows (ClientWindowsView), and
// under them the log pane with the client's records as they come (LogPane). It reads the desktop
// and the records and shows them; it drives nothing but what a person types or clicks in the
// client's windows.

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "idle/platform/sim/sim_desktop.h"
#include "idle/substitute/records.h"

class QPlainTextEdit;

namespace idle {

class ClientWindowsView;
class LogPane;

class DesktopViewer : public QWidget {
 public:
  explicit DesktopViewer(SimDesktop& desktop, QWidget* parent = nullptr);
  ~DesktopViewer() override;
  DesktopViewer(const DesktopViewer&) = delete;
  DesktopViewer& operator=(const DesktopViewer&) = delete;

  // An observer for the client's records (SubstituteClient::AddObserver): it shows each one in
  // the log pane as it comes, and brings the view up to date afterwards, for what the client
  // keeps itself (its own check boxes' states). It does nothing once the viewer is gone.
  ClientRecord::Observer RecordObserver();
  // The log pane (for tests).
  QPlainTextEdit* records_pane() const;

  // Sizes and places the shown viewer, its frame included, on its screen beside `avoid`.
  void PlaceBesideOnScreen(const QRect& avoid, const QSize& wanted, int gap);

  // Leaves a top-level window out of the view (the panel's own window).
  void HideWindow(Hwnd hwnd);
  // Brings the view up to date with the desktop now; changes also do it from the event loop.
  void Refresh();
  // The widget that shows the window, or null (for tests).
  QWidget* WidgetFor(Hwnd hwnd) const;
  // Types `text` into the window and presses Enter, as a person would.
  void TypeLine(Hwnd hwnd, const QString& text);

 private:
  ClientWindowsView* windows_ = nullptr;  // owned by the viewer, as the log pane is
  LogPane* log_ = nullptr;
};

}  // namespace idle
