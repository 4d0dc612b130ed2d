#pragma once
// The client's windows as widgets, kept in step with the simulated desktop: the client's frame
// with its menu bar, its toolbar and keyword box, and its MDI area, where the client's windows
// (the chat room with its view, input and people list; instant message windows; dialogs) open
// and close as they do on the desktop, the icons named by their tool tips, in rows as many as
// the width takes. A window is titled with its caption (its class is in its tool tip). A window
// of the client opens at the size its contents ask for, up to a room's, in the first free spot
// in view, and comes into view on top of the others; a popup menu floats over them with its
// highlighted item, and the client's check boxes show whether they are checked. It scrolls only
// where it has less room than the windows take. It drives nothing but what a person types or
// clicks: Enter in a box the client reads (the room's input, the keyword box) puts the typed
// text into that window and presses Enter there, a click on a button clicks it, a click on a
// check box posts the press and the release to it, and choosing an item of a menu bar posts
// its WM_COMMAND to the window, as a person's click on the real ones does.

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "idle/platform/sim/sim_desktop.h"

class QMdiArea;
class QVBoxLayout;

namespace idle {

class ClientWindowsView : public QScrollArea {
 public:
  explicit ClientWindowsView(SimDesktop& desktop, QWidget* parent = nullptr);
  ~ClientWindowsView() override;
  ClientWindowsView(const ClientWindowsView&) = delete;
  ClientWindowsView& operator=(const ClientWindowsView&) = delete;

  // Leaves a top-level window out of the view (the panel's own window).
  void HideWindow(Hwnd hwnd);
  // Brings the view up to date with the desktop now; a change of the desktop does it from the
  // event loop, and so does ScheduleRefresh, for what the client keeps itself (its own check
  // boxes' states) and changes with no change of a window.
  void Refresh();
  void ScheduleRefresh();
  // The widget that shows the window, or null.
  QWidget* WidgetFor(Hwnd hwnd) const;
  // Types `text` into the window and presses Enter, as a person would.
  void TypeLine(Hwnd hwnd, const QString& text);

 private:
  struct Node;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SchedulePlacing();
  void PlaceOpened();
  void Sync(const SimWindowView& view, int index_among_class, QWidget* container,
            std::set<Hwnd>& seen);
  Node* Create(const SimWindowView& view, int index_among_class, QWidget* container);
  QWidget* MakeWidget(Node& node, const SimWindowView& view, Node* parent_node);
  void Update(Node& node, const SimWindowView& view);
  void ShowMenuBar(Node& node, const std::vector<SimMenuItemView>& menu);
  void ShowPopupMenu(Node& node, const SimWindowView& view);
  void Click(Hwnd hwnd);
  void ClickCheckBox(Hwnd hwnd);
  void ChooseCommand(Hwnd hwnd, UINT id);

  SimDesktop& desktop_;
  int listener_ = 0;
  bool refresh_scheduled_ = false;
  bool placing_scheduled_ = false;
  bool shown_once_ = false;     // the windows there from the start are placed
  std::vector<Hwnd> to_place_;  // the client's windows opened and not yet placed
  std::set<Hwnd> hidden_;
  std::map<Hwnd, std::unique_ptr<Node>> nodes_;
  QWidget* windows_ = nullptr;  // what scrolls: the top-level windows, one under the other
  QVBoxLayout* root_layout_ = nullptr;
  QPointer<QMdiArea> mdi_;  // the frame's MDI area, where dialogs open too
};

}  // namespace idle
