#include "idle/viewer/client_windows_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "idle/platform/codepage.h"
#include "idle/viewer/chat_markup.h"
#include "idle/viewer/flow_layout.h"
#include "idle/viewer/mdi_placement.h"
#include "idle/viewer/window_kind.h"
#include "idle/viewer/window_menus.h"

namespace idle {
namespace {

QString Shown(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

// The largest a window of the client opens at where it has no place of its own on the
// desktop: room enough for a chat room's view, its input, buttons and people.
constexpr QSize kLargestOpening(440, 300);

// What a widget's own tool tip says of its window: what it does, where the window says so, and
// its class and handle.
QString ToolTip(const SimWindowView& view) {
  const QString name = QString("%1 0x%2")
                           .arg(QString::fromStdString(view.class_name))
                           .arg(view.hwnd, 8, 16, QLatin1Char('0'));
  return view.tooltip.empty() ? name : QString::fromStdString(view.tooltip) + "\n" + name;
}

// True when `now` is `before` with whole lines added: `before` ends at a line's end, or what
// follows it starts a new line.
bool GrewByLines(const std::string& before, const std::string& now) {
  if (now.size() <= before.size() || now.compare(0, before.size(), before) != 0) return false;
  if (before.empty()) return true;
  const auto line_end = [](char c) { return c == '\r' || c == '\n'; };
  return line_end(before.back()) || line_end(now[before.size()]);
}

// Scrolls `area` the least that shows `rect`, in its viewport's coordinates, or its top left
// where it is larger than the viewport.
void ScrollIntoView(QAbstractScrollArea& area, const QRect& rect) {
  const QSize room = area.viewport()->size();
  const auto scroll = [](QScrollBar* bar, int start, int length, int room) {
    const int by = start < 0 || length > room ? start
                   : start + length > room    ? start + length - room
                                              : 0;
    bar->setValue(bar->value() + by);
  };
  scroll(area.horizontalScrollBar(), rect.x(), rect.width(), room.width());
  scroll(area.verticalScrollBar(), rect.y(), rect.height(), room.height());
}

// The frame's MDI area asks for no more room than its least: the client's windows keep their
// sizes in it and it scrolls to what lies beyond its edges, and the frame's toolbar above it
// stays in view.
class MdiArea : public QMdiArea {
 public:
  QSize sizeHint() const override { return minimumSize(); }
};

// A check box that shows the state its window answers: a click tells the window, and the box
// changes when the window says it has.
class WindowCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

}  // namespace

struct ClientWindowsView::Node {
  Hwnd hwnd = 0;
  WindowKind kind = WindowKind::kOther;
  // Guarded: a parent's widget takes its children's widgets with it.
  QPointer<QWidget> widget;           // what stands for the window in its parent
  QPointer<QMdiSubWindow> sub;        // a client window's frame in the MDI area
  QWidget* content = nullptr;         // where a container's children go
  QVBoxLayout* rows = nullptr;        // a container's menu bar over its columns
  QHBoxLayout* columns = nullptr;     // the left column, and the right one once it has a list
  QPointer<QMenuBar> menu_bar;        // a top-level window's menu bar, once it has one
  std::vector<SimMenuItemView> menu;  // the menu bar, or a popup menu's items, as shown
  WindowRect place;                   // the window's place on the desktop
  QVBoxLayout* left = nullptr;        // texts, views and inputs, in z-order
  FlowLayout* buttons = nullptr;      // the icons, in rows under them
  QVBoxLayout* right = nullptr;       // lists, beside them
  std::string text;                   // a view's text as it is shown
};

ClientWindowsView::ClientWindowsView(SimDesktop& desktop, QWidget* parent)
    : QScrollArea(parent), desktop_(desktop) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  windows_ = new QWidget;
  root_layout_ = new QVBoxLayout(windows_);
  root_layout_->setContentsMargins(4, 4, 4, 4);
  setWidget(windows_);
  auto* empty = new QLabel("No client is running.", windows_);
  empty->setObjectName("no client");
  root_layout_->addWidget(empty);
  listener_ = desktop_.AddChangeListener([this] { ScheduleRefresh(); });
  Refresh();
}

ClientWindowsView::~ClientWindowsView() { desktop_.RemoveChangeListener(listener_); }

void ClientWindowsView::HideWindow(Hwnd hwnd) {
  hidden_.insert(hwnd);
  ScheduleRefresh();
}

void ClientWindowsView::ScheduleRefresh() {
  if (refresh_scheduled_) return;
  refresh_scheduled_ = true;
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

QWidget* ClientWindowsView::WidgetFor(Hwnd hwnd) const {
  auto it = nodes_.find(hwnd);
  return it == nodes_.end() ? nullptr : it->second->widget;
}

void ClientWindowsView::Refresh() {
  refresh_scheduled_ = false;
  std::set<Hwnd> seen;
  const std::vector<SimWindowView> windows = desktop_.Windows();
  // The frame first, so that the client's dialogs find its MDI area.
  for (bool frames : {true, false}) {
    for (const SimWindowView& view : windows) {
      if (hidden_.count(view.hwnd) != 0 || HasMdiArea(view) != frames) continue;
      Sync(view, 0, windows_, seen);
    }
  }
  // Windows that are gone; a child goes with its parent's widget.
  std::vector<Hwnd> gone;
  for (const auto& [hwnd, node] : nodes_) {
    if (seen.count(hwnd) == 0) gone.push_back(hwnd);
  }
  for (Hwnd hwnd : gone) {
    Node& node = *nodes_[hwnd];
    delete node.sub.data();
    delete node.widget.data();
  }
  for (Hwnd hwnd : gone) nodes_.erase(hwnd);
  if (QWidget* empty = windows_->findChild<QWidget*>("no client")) {
    empty->setVisible(nodes_.empty());
  }
}

void ClientWindowsView::Sync(const SimWindowView& view, int index_among_class, QWidget* container,
                             std::set<Hwnd>& seen) {
  seen.insert(view.hwnd);
  auto it = nodes_.find(view.hwnd);
  const bool opened = it == nodes_.end();
  Node* node = opened ? Create(view, index_among_class, container) : it->second.get();
  Update(*node, view);
  std::map<std::string, int> counts;
  for (const SimWindowView& child : view.children) {
    Sync(child, counts[child.class_name]++, node->content, seen);
  }
  // A window of the client is placed once its contents are there to size it by.
  if (opened && node->sub != nullptr) {
    to_place_.push_back(view.hwnd);
    SchedulePlacing();
  }
}

bool ClientWindowsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdi_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
    SchedulePlacing();
  }
  return QScrollArea::eventFilter(watched, event);
}

void ClientWindowsView::SchedulePlacing() {
  // Placed where the area is, once it is shown and laid out at its size.
  if (placing_scheduled_ || to_place_.empty() || mdi_ == nullptr || !mdi_->isVisible()) return;
  placing_scheduled_ = true;
  QTimer::singleShot(0, this, [this] { PlaceOpened(); });
}

void ClientWindowsView::PlaceOpened() {
  placing_scheduled_ = false;
  if (mdi_ == nullptr || !mdi_->isVisible()) return;
  // What the area shows, less the room of the scroll bars that windows beyond its edges bring.
  const int bar = mdi_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mdi_);
  const QRect shown(QPoint(0, 0), mdi_->contentsRect().size() - QSize(bar, bar));
  std::set<QMdiSubWindow*> placed;
  for (QMdiSubWindow* sub : mdi_->subWindowList()) placed.insert(sub);
  for (Hwnd hwnd : to_place_) {
    auto it = nodes_.find(hwnd);
    if (it != nodes_.end() && it->second->sub != nullptr) placed.erase(it->second->sub);
  }
  for (Hwnd hwnd : std::exchange(to_place_, {})) {
    auto it = nodes_.find(hwnd);
    if (it == nodes_.end() || it->second->sub == nullptr) continue;
    QMdiSubWindow& sub = *it->second->sub;
    const WindowRect& place = it->second->place;
    if (place.width > 100 && place.height > 80) {
      sub.setGeometry(place.x, place.y, place.width, place.height);
    } else {
      // As large as its contents ask, up to the largest, and smaller where that fits the area
      // better, as small as they let it.
      // Measured as laid out now: its controls have their texts since it opened.
      for (QWidget* widget : {sub.widget(), static_cast<QWidget*>(&sub)}) {
        if (widget != nullptr && widget->layout() != nullptr) widget->layout()->activate();
      }
      QSize size = sub.sizeHint()
                       .boundedTo(kLargestOpening)
                       .boundedTo(shown.size())
                       .expandedTo(sub.minimumSizeHint());
      // Tall enough for its rows of buttons at that width.
      if (sub.layout() != nullptr) {
        size.setHeight(
            std::max(size.height(), sub.layout()->totalMinimumHeightForWidth(size.width())));
      }
      std::vector<QRect> open;
      for (QMdiSubWindow* other : placed) {
        if (other->isVisible()) open.push_back(other->geometry());
      }
      sub.setGeometry(QRect(FreeSpot(shown, open, size), size));
    }
    placed.insert(&sub);
    sub.raise();
    if (shown_once_) {
      // One that opens now is brought into view; those there from the start stay where the
      // view starts, at the client's toolbar.
      ScrollIntoView(*mdi_, sub.geometry());
      ScrollIntoView(*this, QRect(sub.mapTo(viewport(), QPoint(0, 0)), sub.size()));
    }
  }
  shown_once_ = true;
}

ClientWindowsView::Node* ClientWindowsView::Create(const SimWindowView& view, int index_among_class,
                                                   QWidget* container) {
  auto node = std::make_unique<Node>();
  node->hwnd = view.hwnd;
  Node* parent_node = nullptr;
  for (const auto& [hwnd, candidate] : nodes_) {
    if (candidate->content == container && container != nullptr) parent_node = candidate.get();
  }
  node->kind =
      KindOf(view, parent_node != nullptr ? std::optional(parent_node->kind) : std::nullopt,
             index_among_class, mdi_ != nullptr);
  QWidget* widget = MakeWidget(*node, view, parent_node);
  widget->setObjectName(QString::fromStdString(view.class_name));
  widget->setToolTip(ToolTip(view));
  node->widget = widget;

  const WindowKind kind = node->kind;
  if (kind != WindowKind::kChild && kind != WindowKind::kPopupMenu) {
    if (parent_node == nullptr) {
      root_layout_->addWidget(widget, kind == WindowKind::kFrame ? 1 : 0);
    } else if (kind == WindowKind::kList) {
      parent_node->right->addWidget(widget, 1);
    } else if (kind == WindowKind::kButton || kind == WindowKind::kCheck) {
      parent_node->buttons->addWidget(widget);
    } else {
      const int stretch = kind == WindowKind::kView || kind == WindowKind::kMdi ? 1 : 0;
      parent_node->left->insertWidget(parent_node->left->count() - 1, widget, stretch);
    }
  }
  if (parent_node != nullptr && parent_node->columns != nullptr) {
    // The lists take a quarter of the width beside the rest, and all of it alone.
    Node& in = *parent_node;
    const bool left_used = in.left->count() > 1 || in.buttons->count() > 0;
    in.columns->setStretchFactor(in.left, left_used ? 3 : 0);
    in.columns->setStretchFactor(in.right, in.right->count() > 0 ? 1 : 0);
  }
  Node* raw = node.get();
  nodes_[view.hwnd] = std::move(node);
  return raw;
}

QWidget* ClientWindowsView::MakeWidget(Node& node, const SimWindowView& view, Node* parent_node) {
  const Hwnd hwnd = view.hwnd;
  // A container's children: its menu bar over two columns, the texts, views and inputs with
  // the row of buttons under them on the left, the lists on the right.
  auto make_content = [&node](QWidget* content) {
    node.content = content;
    node.rows = new QVBoxLayout(content);
    node.rows->setContentsMargins(4, 4, 4, 4);
    node.columns = new QHBoxLayout;
    node.rows->addLayout(node.columns, 1);
    node.left = new QVBoxLayout;
    node.buttons = new FlowLayout;
    node.right = new QVBoxLayout;
    node.left->addLayout(node.buttons);
    node.columns->addLayout(node.left, 1);
    node.columns->addLayout(node.right, 0);
  };

  switch (node.kind) {
    case WindowKind::kFrame:
    case WindowKind::kContainer: {
      auto* box = new QGroupBox;
      make_content(box);
      return box;
    }
    case WindowKind::kChild: {
      auto* content = new QWidget;
      make_content(content);
      QMdiArea* area = parent_node != nullptr && parent_node->kind == WindowKind::kMdi
                           ? static_cast<QMdiArea*>(parent_node->widget.data())
                           : mdi_.data();
      node.sub = area->addSubWindow(content);
      node.sub->setAttribute(Qt::WA_DeleteOnClose, false);
      // Closing the frame in the view would close nothing on the desktop; a person closes the
      // client's windows with their own buttons.
      node.sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint);
      node.sub->show();
      return content;
    }
    case WindowKind::kMdi: {
      auto* area = new MdiArea;
      area->setMinimumSize(320, 240);
      // The client's windows keep their sizes; the area scrolls to what lies beyond its edges.
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      mdi_ = area;
      area->installEventFilter(this);
      return area;
    }
    case WindowKind::kView: {
      auto* text = new QTextEdit;  // the chat lines rendered, as the client shows them
      text->setReadOnly(true);
      text->setMinimumHeight(120);
      return text;
    }
    case WindowKind::kInput: {
      auto* edit = new QLineEdit;
      QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, hwnd, edit] {
        const QString line = edit->text();
        edit->clear();
        TypeLine(hwnd, line);
      });
      return edit;
    }
    case WindowKind::kList: {
      auto* list = new QListWidget;
      list->setMinimumWidth(120);
      return list;
    }
    case WindowKind::kButton: {
      // As small as its text, as a toolbar's buttons are.
      auto* button = new QToolButton;
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      QObject::connect(button, &QToolButton::clicked, button, [this, hwnd] { Click(hwnd); });
      return button;
    }
    case WindowKind::kCheck: {
      auto* box = new WindowCheckBox;
      box->setTristate(true);  // as the window may answer BST_INDETERMINATE
      QObject::connect(box, &QCheckBox::clicked, box, [this, hwnd] { ClickCheckBox(hwnd); });
      return box;
    }
    case WindowKind::kPopupMenu: {
      // The system's menu floats over the client's windows, and takes its keys from the
      // desktop, not from a click here.
      auto* list = new QListWidget(windows_);
      list->setFocusPolicy(Qt::NoFocus);
      list->setAttribute(Qt::WA_TransparentForMouseEvents);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return list;
    }
    case WindowKind::kStatic:
    case WindowKind::kOther:
      break;
  }
  auto* label = new QLabel;
  label->setWordWrap(true);
  return label;
}

void ClientWindowsView::Update(Node& node, const SimWindowView& view) {
  // A view's text, which may be long, is made into a QString only when it is shown afresh.
  const QString text = node.kind == WindowKind::kView ? QString() : Shown(view.text);
  node.place = view.place;
  switch (node.kind) {
    case WindowKind::kFrame:
    case WindowKind::kContainer: {
      // Titled as the client titles the window; one without a caption is only a frame.
      auto* box = static_cast<QGroupBox*>(node.widget.data());
      box->setTitle(QString::fromStdString(view.text));
      box->setFlat(view.text.empty());
      const int margin = view.text.empty() ? 0 : 4;
      node.rows->setContentsMargins(margin, margin, margin, margin);
      ShowMenuBar(node, view.menu);
      break;
    }
    case WindowKind::kChild:
      node.sub->setWindowTitle(QString::fromStdString(view.text));
      ShowMenuBar(node, view.menu);
      break;
    case WindowKind::kMdi:
      break;
    case WindowKind::kView: {
      if (view.text == node.text) break;
      auto* edit = static_cast<QTextEdit*>(node.widget.data());
      // Lines added at the end are added to what is shown; any other change is shown afresh.
      if (GrewByLines(node.text, view.text)) {
        const QString added = QString::fromStdString(view.text.substr(node.text.size()));
        for (const QString& line : ChatViewLines(added)) {
          if (!line.isEmpty()) edit->append(ChatLineToHtml(line));
        }
      } else {
        edit->setHtml(ChatViewToHtml(Shown(view.text)));
      }
      node.text = view.text;
      edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
      break;
    }
    case WindowKind::kInput: {
      auto* edit = static_cast<QLineEdit*>(node.widget.data());
      if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
      break;
    }
    case WindowKind::kList: {
      auto* list = static_cast<QListWidget*>(node.widget.data());
      QStringList items;
      for (const std::string& item : view.items) items << QString::fromStdString(item);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
      if (shown != items) {
        list->clear();
        list->addItems(items);
      }
      break;
    }
    case WindowKind::kButton: {
      // An icon shows what it does; a button its caption.
      const std::string& shown = !view.tooltip.empty() ? view.tooltip
                                 : !view.text.empty()  ? view.text
                                                       : view.class_name;
      static_cast<QToolButton*>(node.widget.data())->setText(QString::fromStdString(shown));
      break;
    }
    case WindowKind::kCheck: {
      auto* box = static_cast<QCheckBox*>(node.widget.data());
      box->setText(QString::fromStdString(view.text));
      // Asked as any reader asks: the client keeps the state of its own check boxes.
      const LRESULT check = desktop_.SendMessageA(view.hwnd, BM_GETCHECK, 0, 0);
      box->setCheckState(check == BST_CHECKED         ? Qt::Checked
                         : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
      break;
    }
    case WindowKind::kPopupMenu:
      ShowPopupMenu(node, view);
      break;
    case WindowKind::kStatic:
      static_cast<QLabel*>(node.widget.data())->setText(text);
      break;
    case WindowKind::kOther:
      static_cast<QLabel*>(node.widget.data())
          ->setText(QString("%1: %2").arg(QString::fromStdString(view.class_name), text));
      break;
  }
  // A text with nothing to say takes no room.
  const bool visible = view.visible && !(node.kind == WindowKind::kStatic && text.isEmpty());
  QWidget* shown = node.sub != nullptr ? node.sub : node.widget;
  if (shown->isVisibleTo(shown->parentWidget()) != visible) shown->setVisible(visible);
}

void ClientWindowsView::ShowMenuBar(Node& node, const std::vector<SimMenuItemView>& menu) {
  if (node.rows == nullptr || node.menu == menu) return;
  node.menu = menu;
  if (node.menu_bar == nullptr) {
    if (menu.empty()) return;
    node.menu_bar = new QMenuBar;
    node.menu_bar->setNativeMenuBar(false);  // in the window, under its caption
    node.rows->insertWidget(0, node.menu_bar);
  }
  node.menu_bar->setVisible(!menu.empty());
  const Hwnd hwnd = node.hwnd;
  FillMenuBar(*node.menu_bar, menu, [this, hwnd](UINT id) { ChooseCommand(hwnd, id); });
}

void ClientWindowsView::ShowPopupMenu(Node& node, const SimWindowView& view) {
  auto* list = static_cast<QListWidget*>(node.widget.data());
  if (node.menu != view.menu) {
    node.menu = view.menu;
    FillPopupMenu(*list, view.menu, view.place.width);
  }
  if (list->currentRow() != view.highlighted) {
    list->setCurrentRow(view.highlighted);
    if (view.highlighted < 0) list->clearSelection();
  }
  // Where the desktop has it against the client's frame, kept inside the view.
  QWidget* area = list->parentWidget();
  QPoint at(view.place.x, view.place.y);
  for (const auto& [hwnd, other] : nodes_) {
    if (other->kind != WindowKind::kFrame || other->widget == nullptr) continue;
    at = other->widget->mapTo(area, QPoint(0, 0)) +
         QPoint(view.place.x - other->place.x, view.place.y - other->place.y);
    break;
  }
  at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - list->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - list->height())));
  list->move(at);
  list->raise();
}

void ClientWindowsView::TypeLine(Hwnd hwnd, const QString& text) {
  const std::string ansi = Utf8ToAnsi(text.toStdString());
  desktop_.SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
  desktop_.SendMessageA(hwnd, WM_CHAR, VK_RETURN, 0);
}

void ClientWindowsView::Click(Hwnd hwnd) {
  desktop_.SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  desktop_.SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

void ClientWindowsView::ClickCheckBox(Hwnd hwnd) {
  constexpr WPARAM kLeftButton = 0x0001;  // MK_LBUTTON, held while it is pressed
  auto it = nodes_.find(hwnd);
  const WindowRect place = it != nodes_.end() ? it->second->place : WindowRect{};
  const LPARAM middle = MakePointLparam(place.width / 2, place.height / 2);
  desktop_.PostMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, middle);
  desktop_.PostMessageA(hwnd, WM_LBUTTONUP, 0, middle);
}

void ClientWindowsView::ChooseCommand(Hwnd hwnd, UINT id) {
  desktop_.PostMessageA(hwnd, WM_COMMAND, MakeCommandWparam(static_cast<int>(id), 0), 0);
}

}  // namespace idle
