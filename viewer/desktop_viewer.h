#pragma once
// A window that shows the simulated desktop live: the client's frame with its toolbar's
// keyword box and its MDI area, where the client's windows (the chat room with its view, input
// and people list; instant message windows; dialogs) open and close as they do on the desktop.
// It reads the desktop and shows it; it drives nothing but what a person types or clicks: Enter
// in a box the client reads (the room's input, the keyword box) puts the typed text into that
// window and presses Enter there, and a click on a button clicks it.

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <set>

#include "platform/sim/sim_desktop.h"

class QLayout;
class QMdiArea;
class QVBoxLayout;

namespace idle {

class DesktopViewer : public QWidget {
 public:
  explicit DesktopViewer(SimDesktop& desktop, QWidget* parent = nullptr);
  ~DesktopViewer() override;
  DesktopViewer(const DesktopViewer&) = delete;
  DesktopViewer& operator=(const DesktopViewer&) = delete;

  // Leaves a top-level window out of the view (the panel's own window).
  void HideWindow(Hwnd hwnd);
  // Brings the view up to date with the desktop now; changes also do it from the event loop.
  void Refresh();
  // The widget that shows the window, or null (for tests).
  QWidget* WidgetFor(Hwnd hwnd) const;
  // Types `text` into the window and presses Enter, as a person would.
  void TypeLine(Hwnd hwnd, const QString& text);

 private:
  struct Node;
  void ScheduleRefresh();
  void Sync(const SimWindowView& view, const SimWindowView* parent, int index_among_class,
            QWidget* container, std::set<Hwnd>& seen);
  Node* Create(const SimWindowView& view, int index_among_class, QWidget* container);
  void Update(Node& node, const SimWindowView& view);
  void Click(Hwnd hwnd);
  QWidget* ContainerFor(Node& node);

  SimDesktop& desktop_;
  int listener_ = 0;
  bool refresh_scheduled_ = false;
  std::set<Hwnd> hidden_;
  std::map<Hwnd, std::unique_ptr<Node>> nodes_;
  QVBoxLayout* root_layout_ = nullptr;
  QPointer<QMdiArea> mdi_;  // the frame's MDI area, where dialogs open too
};

}  // namespace idle
