#pragma once
// A window that shows the simulated desktop live: the client's frame with its toolbar's
// keyword box and its MDI area, where the client's windows (the chat room with its view, input
// and people list; instant message windows; dialogs) open and close as they do on the desktop,
// the icons named by their tool tips; it scrolls where the screen is too small for it. Below,
// a pane shows the client's records as they come (chat lines, messages, keywords, dialogs, and
// its windows opening and closing), so that a window that is open for a moment only is seen
// too. A window's menu bar shows under its caption, a popup menu floats over the client's
// windows with its highlighted item, and the client's check boxes show whether they are
// checked. It reads the desktop and the records and shows them; it drives nothing but what a
// person types or clicks: Enter in a box the client reads (the room's input, the keyword box)
// puts the typed text into that window and presses Enter there, a click on a button clicks it,
// a click on a check box posts the press and the release to it, and choosing an item of a menu
// bar posts its WM_COMMAND to the window, as a person's click on the real ones does.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "substitute/records.h"

class QLayout;
class QMdiArea;
class QPlainTextEdit;
class QVBoxLayout;

namespace idle {

// One record as the records pane shows it, on one line: the time on the program's clock and
// what came. The record's texts are in the client's code page.
QString RecordLine(const ClientEvent& event);

// Where a window of `wanted` size goes on the screen's free area `available`, beside `avoid`
// (the panel) with `gap` between: to its right where there is room, else to its left, else on
// the side with more room and as wide as that room, as long as that is kMinViewerWidth; on a
// screen narrower still, over it, as wide as the screen. Never taller than `available`, always
// inside it, and in the middle of its height.
inline constexpr int kMinViewerWidth = 320;
QRect PlaceBeside(const QRect& available, const QRect& avoid, const QSize& wanted, int gap);

class DesktopViewer : public QWidget {
 public:
  explicit DesktopViewer(SimDesktop& desktop, QWidget* parent = nullptr);
  ~DesktopViewer() override;
  DesktopViewer(const DesktopViewer&) = delete;
  DesktopViewer& operator=(const DesktopViewer&) = delete;

  // An observer for the client's records (SubstituteClient::AddObserver): it shows each one in
  // the records pane as it comes, and brings the view up to date afterwards, for what the
  // client keeps itself (its own check boxes' states). It does nothing once the viewer is gone.
  ClientRecord::Observer RecordObserver();
  // The records pane (for tests).
  QPlainTextEdit* records_pane() const { return records_; }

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
  struct Node;
  void ScheduleRefresh();
  void Sync(const SimWindowView& view, const SimWindowView* parent, int index_among_class,
            QWidget* container, std::set<Hwnd>& seen);
  Node* Create(const SimWindowView& view, int index_among_class, QWidget* container);
  void Update(Node& node, const SimWindowView& view);
  void ShowMenuBar(Node& node, const std::vector<SimMenuItemView>& menu);
  void ShowPopupMenu(Node& node, const SimWindowView& view);
  void Click(Hwnd hwnd);
  void ClickCheckBox(Hwnd hwnd);
  void ChooseCommand(Hwnd hwnd, UINT id);
  QWidget* ContainerFor(Node& node);

  SimDesktop& desktop_;
  int listener_ = 0;
  bool refresh_scheduled_ = false;
  std::set<Hwnd> hidden_;
  std::map<Hwnd, std::unique_ptr<Node>> nodes_;
  QVBoxLayout* root_layout_ = nullptr;
  QPointer<QMdiArea> mdi_;             // the frame's MDI area, where dialogs open too
  QPlainTextEdit* records_ = nullptr;  // owned by the viewer
};

}  // namespace idle
