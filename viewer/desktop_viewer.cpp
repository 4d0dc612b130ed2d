#include "idle/viewer/desktop_viewer.h"

#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

#include "idle/viewer/client_windows_view.h"
#include "idle/viewer/log_pane.h"
#include "idle/viewer/screen_placement.h"

namespace idle {

DesktopViewer::DesktopViewer(SimDesktop& desktop, QWidget* parent) : QWidget(parent) {
  setWindowTitle("America Online (substitute client)");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panes = new QSplitter(Qt::Vertical, this);
  outer->addWidget(panes);
  windows_ = new ClientWindowsView(desktop);
  panes->addWidget(windows_);
  log_ = new LogPane;
  panes->addWidget(log_);
  panes->setStretchFactor(0, 3);
  panes->setStretchFactor(1, 1);
  panes->setSizes({540, 140});
  resize(640, 520);
}

DesktopViewer::~DesktopViewer() = default;

ClientRecord::Observer DesktopViewer::RecordObserver() {
  QPointer<LogPane> log = log_;
  QPointer<ClientWindowsView> windows = windows_;
  return [log, windows](const ClientEvent& event) {
    if (log != nullptr) log->Add(event);
    // What the client keeps itself (its own check boxes) changes with no change of a window.
    if (windows != nullptr) windows->ScheduleRefresh();
  };
}

QPlainTextEdit* DesktopViewer::records_pane() const { return log_; }

void DesktopViewer::PlaceBesideOnScreen(const QRect& avoid, const QSize& wanted, int gap) {
  PlaceOnScreenBeside(*this, avoid, wanted, gap);
}

void DesktopViewer::HideWindow(Hwnd hwnd) { windows_->HideWindow(hwnd); }
void DesktopViewer::Refresh() { windows_->Refresh(); }
QWidget* DesktopViewer::WidgetFor(Hwnd hwnd) const { return windows_->WidgetFor(hwnd); }
void DesktopViewer::TypeLine(Hwnd hwnd, const QString& text) { windows_->TypeLine(hwnd, text); }

}  // namespace idle
