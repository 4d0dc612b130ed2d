#include "viewer/desktop_viewer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/codepage.h"
#include "viewer/chat_markup.h"

namespace idle {
namespace {

enum class Kind {
  kFrame,
  kMdi,
  kChild,
  kContainer,
  kView,
  kInput,
  kList,
  kButton,
  kCheck,
  kPopupMenu,
  kStatic,
  kOther
};

bool Has(const std::string& class_name, const char* part) {
  return QString::fromStdString(class_name).contains(QLatin1String(part), Qt::CaseInsensitive);
}

bool HasMdiArea(const SimWindowView& view) {
  for (const SimWindowView& child : view.children) {
    if (child.class_name == "MDIClient" || HasMdiArea(child)) return true;
  }
  return false;
}

QString Shown(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QString Title(const SimWindowView& view) {
  return view.text.empty() ? QString::fromStdString(view.class_name)
                           : QString::fromStdString(view.text);
}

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

// A text of the client's code page on one line.
QString OneLine(const std::string& ansi) {
  QString text = QString::fromStdString(AnsiToUtf8(ansi));
  for (QChar& c : text) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
      c = QLatin1Char(' ');
    }
  }
  return text;
}

QString OutcomeText(ImOutcome outcome) {
  switch (outcome) {
    case ImOutcome::kDelivered:
      return "delivered";
    case ImOutcome::kImsOn:
      return "messages on";
    case ImOutcome::kImsOff:
      return "messages off";
    case ImOutcome::kRefused:
      return "refused";
  }
  return {};
}

// A menu item's text as a list shows it: the "&" marks gone ("&&" shows one "&"), the shortcut
// text after a Tab apart from the rest.
QString MenuItemText(const std::string& text) {
  QString shown;
  const QString given = QString::fromStdString(text);
  for (qsizetype i = 0; i < given.size(); ++i) {
    if (given[i] == QLatin1Char('&') && ++i == given.size()) break;
    if (given[i] == QLatin1Char('\t')) {
      shown += QLatin1String("    ");
      continue;
    }
    shown += given[i];
  }
  return shown;
}

// Adds the items to a menu bar or a menu as Qt shows them; Qt takes the "&" marks for its
// mnemonics and the text after a Tab for the shortcut, as Windows does. Choosing a command
// calls `choose` with its id.
template <typename Menu>
void AddMenuItems(Menu* menu, const std::vector<SimMenuItemView>& items,
                  const std::function<void(UINT)>& choose) {
  for (const SimMenuItemView& item : items) {
    const QString text = QString::fromStdString(item.text);
    if (item.separator) {
      menu->addSeparator();
    } else if (item.opens_submenu) {
      AddMenuItems(menu->addMenu(text), item.submenu, choose);
    } else {
      const UINT id = item.id;
      QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                       [choose, id] { choose(id); });
    }
  }
}

// A check box that shows the state its window answers: a click tells the window, and the box
// changes when the window says it has.
class WindowCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

}  // namespace

QString RecordLine(const ClientEvent& event) {
  using Kind = ClientEvent::Kind;
  QString what;
  switch (event.kind) {
    case Kind::kChatLine:
      what = QString("chat in %1  %2: %3")
                 .arg(OneLine(event.room), OneLine(event.who), OneLine(event.text));
      break;
    case Kind::kSentIm:
      what = QString("message to %1: %2 (%3)")
                 .arg(OneLine(event.who), OneLine(event.text), OutcomeText(event.outcome));
      break;
    case Kind::kReceivedIm:
      what = QString("message from %1: %2").arg(OneLine(event.who), OneLine(event.text));
      break;
    case Kind::kDialog:
      what = QString("dialog: %1").arg(OneLine(event.text));
      break;
    case Kind::kKeyword:
      what = QString("keyword: %1").arg(OneLine(event.text));
      break;
    case Kind::kRoomEntry:
      what = QString("room link %1%2: %3")
                 .arg(OneLine(event.how), OneLine(event.text),
                      event.room.empty() ? QString("no room") : OneLine(event.room));
      break;
    case Kind::kMemberCheckbox:
      what = QString("check box of %1 in %2: %3")
                 .arg(OneLine(event.who), OneLine(event.room), OneLine(event.text));
      break;
    case Kind::kDialogDismissed:
      what = QString("dialog closed (%1): %2").arg(OneLine(event.how), OneLine(event.text));
      break;
    case Kind::kSentMail:
      what = QString("mail to %1: %2 (%3)")
                 .arg(OneLine(event.who), OneLine(event.subject),
                      event.mail_outcome == MailOutcome::kDelivered ? "sent" : "refused");
      break;
    case Kind::kRemovedMail:
      what = QString("mail removed from %1: %2").arg(OneLine(event.room), OneLine(event.text));
      break;
    case Kind::kMenuCommand:
      what = QString("menu command: %1").arg(OneLine(event.text));
      break;
    case Kind::kCheckboxClick:
      what = QString("check box %1: %2")
                 .arg(OneLine(event.who), event.text == "1" ? "checked" : "cleared");
      break;
    case Kind::kMailPreferences:
      what = QString("mail preferences stored: %1").arg(OneLine(event.text));
      break;
    case Kind::kProfileRequest:
      what = QString("profile asked for %1: %2")
                 .arg(OneLine(event.who), event.text == "1" ? "found" : "none");
      break;
    case Kind::kClosed:
      what = QString("closed from outside: \"%1\"").arg(OneLine(event.text));
      break;
    case Kind::kWindowOpened:
    case Kind::kWindowClosed:
      what = QString("%1 \"%2\" (%3)")
                 .arg(event.kind == Kind::kWindowOpened ? "opened" : "closed", OneLine(event.text),
                      OneLine(event.window_class));
      break;
  }
  return QString::asprintf("%.1f  ", event.time) + what;
}

QRect PlaceBeside(const QRect& available, const QRect& avoid, const QSize& wanted, int gap) {
  const int height = std::min(wanted.height(), available.height());
  const int right_room = available.right() - avoid.right() - gap;
  const int left_room = avoid.left() - gap - available.left();
  int width = wanted.width();
  int x;
  if (right_room >= width) {
    x = avoid.right() + 1 + gap;
  } else if (left_room >= width) {
    x = avoid.left() - gap - width;
  } else if (std::max(right_room, left_room) >= kMinViewerWidth) {
    width = std::max(right_room, left_room);
    x = right_room >= left_room ? avoid.right() + 1 + gap : available.left();
  } else {
    width = std::min(width, available.width());
    x = available.left();
  }
  return QRect(x, available.top() + (available.height() - height) / 2, width, height);
}

struct DesktopViewer::Node {
  Hwnd hwnd = 0;
  Hwnd parent = 0;
  Kind kind = Kind::kOther;
  // Guarded: a parent's widget takes its children's widgets with it.
  QPointer<QWidget> widget;           // what stands for the window in its parent
  QPointer<QMdiSubWindow> sub;        // a client window's frame in the MDI area
  QWidget* content = nullptr;         // where a container's children go
  QVBoxLayout* rows = nullptr;        // a container's menu bar over its columns
  QPointer<QMenuBar> menu_bar;        // a top-level window's menu bar, once it has one
  std::vector<SimMenuItemView> menu;  // the menu bar, or a popup menu's items, as shown
  WindowRect place;                   // the window's place on the desktop
  QVBoxLayout* left = nullptr;        // texts, views and inputs, in z-order
  QHBoxLayout* buttons = nullptr;     // the icons, in a row under them
  QVBoxLayout* right = nullptr;       // lists, beside them
  std::string text;                   // a view's text as it is shown
};

DesktopViewer::DesktopViewer(SimDesktop& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop) {
  setWindowTitle("America Online (substitute client)");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panes = new QSplitter(Qt::Vertical, this);
  outer->addWidget(panes);
  // The client's windows scroll where the screen is too small for them.
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* windows = new QWidget;
  root_layout_ = new QVBoxLayout(windows);
  root_layout_->setContentsMargins(4, 4, 4, 4);
  scroll->setWidget(windows);
  panes->addWidget(scroll);
  auto* empty = new QLabel("No client is running.", windows);
  empty->setObjectName("no client");
  root_layout_->addWidget(empty);
  records_ = new QPlainTextEdit;
  records_->setObjectName("records");
  records_->setReadOnly(true);
  records_->setMaximumBlockCount(5000);
  records_->setLineWrapMode(QPlainTextEdit::NoWrap);
  records_->setPlaceholderText("What the client receives, and its windows as they open and close");
  panes->addWidget(records_);
  panes->setStretchFactor(0, 3);
  panes->setStretchFactor(1, 1);
  panes->setSizes({540, 140});
  listener_ = desktop_.AddChangeListener([this] { ScheduleRefresh(); });
  resize(640, 520);
  Refresh();
}

DesktopViewer::~DesktopViewer() { desktop_.RemoveChangeListener(listener_); }

ClientRecord::Observer DesktopViewer::RecordObserver() {
  QPointer<QPlainTextEdit> pane = records_;
  QPointer<DesktopViewer> self = this;
  return [pane, self](const ClientEvent& event) {
    if (pane != nullptr) pane->appendPlainText(RecordLine(event));
    // What the client keeps itself (its own check boxes) changes with no change of a window.
    if (self != nullptr) self->ScheduleRefresh();
  };
}

void DesktopViewer::PlaceBesideOnScreen(const QRect& avoid, const QSize& wanted, int gap) {
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) return;
  // The frame around the window, where the window manager has given it one.
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
  const QRect outside =
      PlaceBeside(shown_on->availableGeometry(), avoid, wanted.grownBy(margins), gap);
  resize(outside.size().shrunkBy(margins));
  move(outside.topLeft());  // a window's position is that of its frame
}

void DesktopViewer::HideWindow(Hwnd hwnd) {
  hidden_.insert(hwnd);
  ScheduleRefresh();
}

void DesktopViewer::ScheduleRefresh() {
  if (refresh_scheduled_) return;
  refresh_scheduled_ = true;
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

QWidget* DesktopViewer::WidgetFor(Hwnd hwnd) const {
  auto it = nodes_.find(hwnd);
  return it == nodes_.end() ? nullptr : it->second->widget;
}

void DesktopViewer::Refresh() {
  refresh_scheduled_ = false;
  std::set<Hwnd> seen;
  const std::vector<SimWindowView> windows = desktop_.Windows();
  // The frame first, so that the client's dialogs find its MDI area.
  for (bool frames : {true, false}) {
    for (const SimWindowView& view : windows) {
      if (hidden_.count(view.hwnd) != 0 || HasMdiArea(view) != frames) continue;
      Sync(view, nullptr, 0, this, seen);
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
  if (QWidget* empty = findChild<QWidget*>("no client")) empty->setVisible(nodes_.empty());
}

void DesktopViewer::Sync(const SimWindowView& view, const SimWindowView* parent,
                         int index_among_class, QWidget* container, std::set<Hwnd>& seen) {
  seen.insert(view.hwnd);
  auto it = nodes_.find(view.hwnd);
  Node* node = it != nodes_.end() ? it->second.get() : Create(view, index_among_class, container);
  if (node == nullptr) return;
  Update(*node, view);
  QWidget* inner = ContainerFor(*node);
  std::map<std::string, int> counts;
  for (const SimWindowView& child : view.children) {
    Sync(child, &view, counts[child.class_name]++, inner, seen);
  }
}

QWidget* DesktopViewer::ContainerFor(Node& node) { return node.content; }

DesktopViewer::Node* DesktopViewer::Create(const SimWindowView& view, int index_among_class,
                                           QWidget* container) {
  auto node = std::make_unique<Node>();
  node->hwnd = view.hwnd;
  Node* parent_node = nullptr;
  for (const auto& [hwnd, candidate] : nodes_) {
    if (candidate->content == container && container != nullptr) parent_node = candidate.get();
  }
  node->parent = parent_node != nullptr ? parent_node->hwnd : 0;
  const bool top_level = parent_node == nullptr;
  const bool has_children = !view.children.empty();

  if (top_level && view.class_name == "#32768") {
    node->kind = Kind::kPopupMenu;
  } else if (top_level) {
    node->kind = HasMdiArea(view) || view.class_name == "AOL Frame25" ? Kind::kFrame
                 : mdi_ != nullptr                                    ? Kind::kChild
                                                                      : Kind::kContainer;
  } else if (view.class_name == "MDIClient") {
    node->kind = Kind::kMdi;
  } else if (parent_node->kind == Kind::kMdi) {
    node->kind = Kind::kChild;
  } else if (has_children) {
    node->kind = Kind::kContainer;
  } else if (Has(view.class_name, "listbox") || Has(view.class_name, "combo") ||
             Has(view.class_name, "tree")) {
    node->kind = Kind::kList;
  } else if (Has(view.class_name, "RICHCNTL")) {
    node->kind = index_among_class == 0 ? Kind::kView : Kind::kInput;
  } else if (Has(view.class_name, "edit")) {
    node->kind = Kind::kInput;
  } else if (Has(view.class_name, "checkbox")) {
    node->kind = Kind::kCheck;
  } else if (Has(view.class_name, "icon") || Has(view.class_name, "button")) {
    node->kind = Kind::kButton;
  } else if (Has(view.class_name, "static")) {
    node->kind = Kind::kStatic;
  }

  const Hwnd hwnd = view.hwnd;
  auto make_content = [&node](QWidget* content) {
    node->content = content;
    node->rows = new QVBoxLayout(content);
    node->rows->setContentsMargins(4, 4, 4, 4);
    auto* columns = new QHBoxLayout;
    node->rows->addLayout(columns, 1);
    node->left = new QVBoxLayout;
    node->buttons = new QHBoxLayout;
    node->right = new QVBoxLayout;
    node->left->addLayout(node->buttons);
    columns->addLayout(node->left, 3);
    columns->addLayout(node->right, 1);
  };

  QWidget* widget = nullptr;
  switch (node->kind) {
    case Kind::kFrame:
    case Kind::kContainer: {
      auto* box = new QGroupBox;
      make_content(box);
      widget = box;
      break;
    }
    case Kind::kChild: {
      auto* content = new QWidget;
      make_content(content);
      QMdiArea* area = parent_node != nullptr && parent_node->kind == Kind::kMdi
                           ? static_cast<QMdiArea*>(parent_node->widget.data())
                           : mdi_.data();
      node->sub = area->addSubWindow(content);
      node->sub->setAttribute(Qt::WA_DeleteOnClose, false);
      // Closing the frame in the view would close nothing on the desktop; a person closes the
      // client's windows with their own buttons.
      node->sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint);
      const WindowRect& place = view.place;
      node->sub->resize(place.width > 100 ? place.width : 440,
                        place.height > 80 ? place.height : 300);
      if (place.width > 0) node->sub->move(place.x, place.y);
      node->sub->show();
      widget = content;
      break;
    }
    case Kind::kMdi: {
      auto* area = new QMdiArea;
      area->setMinimumSize(320, 240);
      // The client's windows keep their sizes; the area scrolls to what lies beyond its edges.
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      mdi_ = area;
      widget = area;
      break;
    }
    case Kind::kView: {
      auto* text = new QTextEdit;  // the chat lines rendered, as the client shows them
      text->setReadOnly(true);
      text->setMinimumHeight(120);
      widget = text;
      break;
    }
    case Kind::kInput: {
      auto* edit = new QLineEdit;
      QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, hwnd, edit] {
        const QString line = edit->text();
        edit->clear();
        TypeLine(hwnd, line);
      });
      widget = edit;
      break;
    }
    case Kind::kList:
      widget = new QListWidget;
      widget->setMinimumWidth(120);
      break;
    case Kind::kButton: {
      // As small as its text, as a toolbar's buttons are.
      auto* button = new QToolButton;
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      QObject::connect(button, &QToolButton::clicked, button, [this, hwnd] { Click(hwnd); });
      widget = button;
      break;
    }
    case Kind::kCheck: {
      auto* box = new WindowCheckBox;
      box->setTristate(true);  // as the window may answer BST_INDETERMINATE
      QObject::connect(box, &QCheckBox::clicked, box, [this, hwnd] { ClickCheckBox(hwnd); });
      widget = box;
      break;
    }
    case Kind::kPopupMenu: {
      // The system's menu floats over the client's windows, and takes its keys from the
      // desktop, not from a click here.
      auto* list = new QListWidget(root_layout_->parentWidget());
      list->setFocusPolicy(Qt::NoFocus);
      list->setAttribute(Qt::WA_TransparentForMouseEvents);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      widget = list;
      break;
    }
    case Kind::kStatic:
    case Kind::kOther: {
      auto* label = new QLabel;
      label->setWordWrap(true);
      widget = label;
      break;
    }
  }
  widget->setObjectName(QString::fromStdString(view.class_name));
  widget->setToolTip(ToolTip(view));
  node->widget = widget;

  if (node->kind != Kind::kChild && node->kind != Kind::kPopupMenu) {
    if (parent_node == nullptr) {
      root_layout_->addWidget(widget, node->kind == Kind::kFrame ? 1 : 0);
    } else if (node->kind == Kind::kList) {
      parent_node->right->addWidget(widget, 1);
    } else if (node->kind == Kind::kButton || node->kind == Kind::kCheck) {
      parent_node->buttons->addWidget(widget);
    } else {
      const int stretch = node->kind == Kind::kView || node->kind == Kind::kMdi ? 1 : 0;
      parent_node->left->insertWidget(parent_node->left->count() - 1, widget, stretch);
    }
  }
  Node* raw = node.get();
  nodes_[view.hwnd] = std::move(node);
  return raw;
}

void DesktopViewer::Update(Node& node, const SimWindowView& view) {
  // A view's text, which may be long, is made into a QString only when it is shown afresh.
  const QString text = node.kind == Kind::kView ? QString() : Shown(view.text);
  node.place = view.place;
  switch (node.kind) {
    case Kind::kFrame:
    case Kind::kContainer:
      static_cast<QGroupBox*>(node.widget.data())->setTitle(Title(view));
      ShowMenuBar(node, view.menu);
      break;
    case Kind::kChild:
      node.sub->setWindowTitle(Title(view));
      ShowMenuBar(node, view.menu);
      break;
    case Kind::kMdi:
      break;
    case Kind::kView: {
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
    case Kind::kInput: {
      auto* edit = static_cast<QLineEdit*>(node.widget.data());
      if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
      break;
    }
    case Kind::kList: {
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
    case Kind::kButton: {
      // An icon shows what it does; a button its caption.
      const std::string& shown = !view.tooltip.empty() ? view.tooltip
                                 : !view.text.empty()  ? view.text
                                                       : view.class_name;
      static_cast<QToolButton*>(node.widget.data())->setText(QString::fromStdString(shown));
      break;
    }
    case Kind::kCheck: {
      auto* box = static_cast<QCheckBox*>(node.widget.data());
      box->setText(QString::fromStdString(view.text));
      // Asked as any reader asks: the client keeps the state of its own check boxes.
      const LRESULT check = desktop_.SendMessageA(view.hwnd, BM_GETCHECK, 0, 0);
      box->setCheckState(check == BST_CHECKED         ? Qt::Checked
                         : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
      break;
    }
    case Kind::kPopupMenu:
      ShowPopupMenu(node, view);
      break;
    case Kind::kStatic:
      static_cast<QLabel*>(node.widget.data())->setText(text);
      break;
    case Kind::kOther:
      static_cast<QLabel*>(node.widget.data())
          ->setText(QString("%1: %2").arg(QString::fromStdString(view.class_name), text));
      break;
  }
  QWidget* shown = node.sub != nullptr ? node.sub : node.widget;
  if (shown->isVisibleTo(shown->parentWidget()) != view.visible) shown->setVisible(view.visible);
}

void DesktopViewer::ShowMenuBar(Node& node, const std::vector<SimMenuItemView>& menu) {
  if (node.rows == nullptr || node.menu == menu) return;
  node.menu = menu;
  if (node.menu_bar == nullptr) {
    if (menu.empty()) return;
    node.menu_bar = new QMenuBar;
    node.menu_bar->setNativeMenuBar(false);  // in the window, under its caption
    node.rows->insertWidget(0, node.menu_bar);
  }
  node.menu_bar->clear();
  node.menu_bar->setVisible(!menu.empty());
  const Hwnd hwnd = node.hwnd;
  AddMenuItems(node.menu_bar.data(), menu, [this, hwnd](UINT id) { ChooseCommand(hwnd, id); });
}

void DesktopViewer::ShowPopupMenu(Node& node, const SimWindowView& view) {
  auto* list = static_cast<QListWidget*>(node.widget.data());
  if (node.menu != view.menu) {
    node.menu = view.menu;
    list->clear();
    for (const SimMenuItemView& item : view.menu) {
      auto* row = new QListWidgetItem(list);
      if (item.separator) {
        row->setFlags(Qt::NoItemFlags);
        row->setSizeHint(QSize(0, 6));
        continue;
      }
      row->setText(MenuItemText(item.text) +
                   (item.opens_submenu ? QString::fromUtf8("  \u25B8") : QString()));
    }
    int height = 2 * list->frameWidth();
    for (int i = 0; i < list->count(); ++i) height += list->sizeHintForRow(i);
    list->setFixedSize(std::max(view.place.width, list->sizeHintForColumn(0) + 16), height);
  }
  if (list->currentRow() != view.highlighted) {
    list->setCurrentRow(view.highlighted);
    if (view.highlighted < 0) list->clearSelection();
  }
  // Where the desktop has it against the client's frame, kept inside the view.
  QWidget* area = list->parentWidget();
  QPoint at(view.place.x, view.place.y);
  for (const auto& [hwnd, other] : nodes_) {
    if (other->kind != Kind::kFrame || other->widget == nullptr) continue;
    at = other->widget->mapTo(area, QPoint(0, 0)) +
         QPoint(view.place.x - other->place.x, view.place.y - other->place.y);
    break;
  }
  at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - list->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - list->height())));
  list->move(at);
  list->raise();
}

void DesktopViewer::TypeLine(Hwnd hwnd, const QString& text) {
  const std::string ansi = Utf8ToAnsi(text.toStdString());
  desktop_.SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
  desktop_.SendMessageA(hwnd, WM_CHAR, VK_RETURN, 0);
}

void DesktopViewer::Click(Hwnd hwnd) {
  desktop_.SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
  desktop_.SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
}

void DesktopViewer::ClickCheckBox(Hwnd hwnd) {
  constexpr WPARAM kLeftButton = 0x0001;  // MK_LBUTTON, held while it is pressed
  auto it = nodes_.find(hwnd);
  const WindowRect place = it != nodes_.end() ? it->second->place : WindowRect{};
  const LPARAM middle = MakePointLparam(place.width / 2, place.height / 2);
  desktop_.PostMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, middle);
  desktop_.PostMessageA(hwnd, WM_LBUTTONUP, 0, middle);
}

void DesktopViewer::ChooseCommand(Hwnd hwnd, UINT id) {
  desktop_.PostMessageA(hwnd, WM_COMMAND, MakeCommandWparam(static_cast<int>(id), 0), 0);
}

}  // namespace idle
