#include "idle/viewer/desktop_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/keyword.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/menus.h"
#include "idle/substitute/scenario.h"
#include "idle/viewer/chat_markup.h"
#include "idle/viewer/screen_placement.h"
#include "idle/viewer/test_application.h"

namespace idle {
namespace {

// The client's windows as the viewer shows them, live, on the virtual clock.
class DesktopViewerTest : public ::testing::Test {
 protected:
  DesktopViewerTest()
      : app_(TestApplication()),
        scoped_clock_(&clock_),
        world_(Scenario::Lobby("Guest")),
        viewer_(world_.desktop()) {
    viewer_.show();
  }

  // Lets the desktop's and Qt's events run, as the program's pump does.
  void Pump() {
    // Work crosses between the two loops: a click in Qt posts a message to the desktop, and the
    // desktop's change in turn schedules a refresh in Qt. One round could stop halfway, so there
    // are three; the fixed count also means the loop ends even if events keep arriving.
    for (int i = 0; i < 3; ++i) {
      DoEvents();
      QApplication::processEvents();
    }
  }

  // Gives the room's n-th RICHCNTL child, counted from 1, by passing each one found as the place
  // to search on from. The tests use 1 for the view of the chat and 2 for the input line.
  Hwnd RoomChild(int n) {
    const Hwnd room = world_.client().Room("Lobby");
    Hwnd child = 0;
    for (int i = 0; i < n; ++i) child = FindWindowExA(room, child, "RICHCNTL", nullptr);
    return child;
  }

  // Lets `seconds` of the client's delays pass.
  void RunFor(double seconds) {
    // Advancing the clock only makes the delayed work due; the pump after it is what runs that
    // work.
    clock_.Advance(seconds);
    Pump();
  }

  // A press of a key, posted to the window as the keyboard does.
  void PressKey(Hwnd hwnd, WPARAM key) {
    // Posted messages wait in the queue, so the key has no effect until Pump() runs, and both
    // halves are queued before either is handled.
    PostMessageA(hwnd, WM_KEYDOWN, key, 0);
    PostMessageA(hwnd, WM_KEYUP, key, 0);
    Pump();
  }

  // The order of these members is the order in which they are built, whatever the constructor's
  // list says. The application comes before any widget, the pump and clock before the scopes that
  // point to them, and the world before the viewer. Destruction runs backwards, so the viewer goes
  // while the desktop it refers to still exists.
  QApplication& app_;
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_;
  SimWorld world_;
  DesktopViewer viewer_;
};

// Covers a line said by another member and one sent by the program. The same widget pointer is
// read after both pumps, so a refresh has to update the widget in place and not replace it.
TEST_F(DesktopViewerTest, ShowsTheRoomsLinesAsTheyGoOut) {
  world_.client().Say("Lobby", "SunnyDay", "hello room");
  Pump();
  auto* view = qobject_cast<QTextEdit*>(viewer_.WidgetFor(RoomChild(1)));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->toPlainText().contains("hello room"));
  EXPECT_TRUE(view->isReadOnly());

  ChatSend("a line from the panel");
  Pump();
  EXPECT_TRUE(view->toPlainText().contains("a line from the panel"));
  // Compares the number of lines without comparing markup: the client's line ends also hold one
  // '\n' each, so a line lost or shown twice makes the counts differ.
  EXPECT_EQ(view->toPlainText().count('\n'),
            QString::fromStdString(world_.client().RoomView("Lobby")).count('\n'));
}

// The view adds a new line to what it shows, rather than show every line afresh, and shows
// the same as it would afresh.
TEST_F(DesktopViewerTest, ARoomsNewLineIsAddedToWhatTheViewShows) {
  world_.client().Say("Lobby", "Ann", "<b>first</b>");
  Pump();
  auto* view = qobject_cast<QTextEdit*>(viewer_.WidgetFor(RoomChild(1)));
  ASSERT_NE(view, nullptr);
  // A text block's user state is -1 until it is set, and setting the document's HTML again makes
  // new blocks. Finding 42 there after two more lines have come shows that the first block was
  // kept.
  const int kShownBefore = 42;
  view->document()->firstBlock().setUserState(kShownBefore);
  world_.client().Say("Lobby", "Bob", "<font face=\"wingdings\">J</font> two");
  ChatSend("<i>three</i>");
  Pump();
  EXPECT_EQ(view->document()->firstBlock().userState(), kShownBefore) << "shown afresh";

  QTextDocument fresh;
  // The reference document is made in one go from the room's whole text, so it holds what a full
  // redraw would show.
  fresh.setHtml(ChatViewToHtml(QString::fromStdString(world_.client().RoomView("Lobby"))));
  ASSERT_EQ(view->toPlainText(), fresh.toPlainText());
  // characterCount() includes the closing paragraph mark, hence the -1. A cursor's charFormat() is
  // that of the character before it, so position at + 1 reads the character at index at: for "ab"
  // the count is 3 and the loop reads positions 1 and 2.
  for (int at = 0; at < fresh.characterCount() - 1; ++at) {
    QTextCursor shown(view->document());
    QTextCursor expected(&fresh);
    shown.setPosition(at + 1);
    expected.setPosition(at + 1);
    EXPECT_EQ(shown.charFormat().fontWeight(), expected.charFormat().fontWeight()) << at;
    EXPECT_EQ(shown.charFormat().fontItalic(), expected.charFormat().fontItalic()) << at;
  }
}

// Each icon shows what it does, as its tool tip says, not its class.
TEST_F(DesktopViewerTest, IconsShowWhatTheyDo) {
  Pump();
  const Hwnd room = world_.client().Room("Lobby");
  std::vector<std::string> shown;
  // Each icon found is the starting point for the next search, until the search gives 0.
  for (Hwnd icon = FindWindowExA(room, 0, "_AOL_Icon", nullptr); icon != 0;
       icon = FindWindowExA(room, icon, "_AOL_Icon", nullptr)) {
    auto* button = qobject_cast<QToolButton*>(viewer_.WidgetFor(icon));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), world_.desktop().View(icon)->tooltip);
    EXPECT_TRUE(button->toolTip().contains("_AOL_Icon"));
    shown.push_back(button->text().toStdString());
  }
  // Without the count, a search that found no icons would skip the loop and its checks.
  EXPECT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown.front(), "Send IM");
}

// A window that opens and closes within a moment, before the view could show it, is seen in
// the records pane, with what the client received.
TEST_F(DesktopViewerTest, TheRecordsPaneShowsWhatCameAndWindowsOpenForAMoment) {
  world_.client().AddObserver(viewer_.RecordObserver());
  ImsOff();
  ChatSend("back soon");
  Pump();
  const QStringList lines = viewer_.records_pane()->toPlainText().split('\n');
  const auto has = [&lines](const char* text) {
    return std::any_of(lines.begin(), lines.end(),
                       [text](const QString& line) { return line.contains(text); });
  };
  EXPECT_TRUE(has("keyword:  aol://9293:$IM_OFF")) << "as it stood in the box, the space in front";
  EXPECT_TRUE(has("window opened: \"Send Instant Message\""));
  EXPECT_TRUE(has("message to $IM_OFF"));
  EXPECT_TRUE(has("window closed: \"Send Instant Message\""));
  EXPECT_TRUE(has("Guest said in Lobby: back soon"));
  EXPECT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
}

// Asks for 4000 by 3000 beside a panel whose corner is at the middle of the screen, so that the
// size has to be cut down on an ordinary screen. The check uses frameGeometry(), which counts the
// title bar and borders that width() leaves out.
TEST_F(DesktopViewerTest, ThePlacedViewerFitsItsScreen) {
  const QRect screen = viewer_.screen()->availableGeometry();
  viewer_.PlaceBesideOnScreen(QRect(screen.center(), QSize(203, 73)), QSize(4000, 3000), 24);
  EXPECT_TRUE(screen.contains(viewer_.frameGeometry())) << screen.width() << "x" << screen.height();
  EXPECT_GE(viewer_.width(), kMinViewerWidth);
}

// The part of the widget in view, in its own coordinates: its rectangle as each widget it lies
// in clips it, the scrolled areas' viewports and the viewer's window among them.
QRect ShownPart(const QWidget& widget) {
  if (!widget.isVisible()) return {};
  QRect shown = widget.rect();
  QPoint at;  // where the widget is, in the coordinates of `in`
  for (const QWidget* in = &widget; !in->isWindow(); in = in->parentWidget()) {
    at += in->pos();
    shown = shown.translated(in->pos()).intersected(in->parentWidget()->rect());
  }
  return shown.translated(-at);
}

bool FullyShown(const QWidget* widget) {
  return widget != nullptr && ShownPart(*widget) == widget->rect();
}

// The viewer's size on a screen of `screen` beside the panel, as the program places it.
QSize PlacedOn(const QSize& screen) {
  return PlaceBeside(QRect(QPoint(0, 0), screen), QRect(431, 373, 203, 73), kViewerWanted, 24)
      .size();
}

// The children of `parent` of `class_name`, in z-order.
std::vector<Hwnd> ChildrenOf(Hwnd parent, const char* class_name) {
  std::vector<Hwnd> children;
  for (Hwnd child = FindWindowExA(parent, 0, class_name, nullptr); child != 0;
       child = FindWindowExA(parent, child, class_name, nullptr)) {
    children.push_back(child);
  }
  return children;
}

// Where the viewer takes the room beside the panel, the client's toolbar, the room with its
// people and buttons and the Welcome window are in view from the start, on 1280x1024 without
// a scroll bar; on 800x600 the area of the client's windows scrolls to the Welcome window.
TEST_F(DesktopViewerTest, AtItsPlaceTheClientsWindowsAreInView) {
  const Hwnd toolbar =
      FindWindowExA(FindWindowExA(world_.client().frame(), 0, "AOL Toolbar", nullptr), 0,
                    "_AOL_Toolbar", nullptr);
  const Hwnd room = world_.client().Room("Lobby");
  const Hwnd welcome =
      FindWindowExA(world_.client().mdi_client(), 0, "AOL Child", "Welcome, Guest!");
  std::vector<Hwnd> always = ChildrenOf(toolbar, "_AOL_Icon");
  for (const char* class_name : {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon"}) {
    for (Hwnd child : ChildrenOf(room, class_name)) always.push_back(child);
  }
  always.push_back(
      FindWindowExA(FindWindowExA(toolbar, 0, "_AOL_Combobox", nullptr), 0, "Edit", nullptr));
  ASSERT_EQ(always.size(), 12u + 2u + 1u + 5u + 1u);
  const struct {
    const char* name;
    QSize screen;
    bool welcome_in_view;
  } kScreens[] = {{"1280x1024", QSize(1280, 1024), true}, {"800x600", QSize(800, 600), false}};
  for (const auto& c : kScreens) {
    DesktopViewer viewer(world_.desktop());
    viewer.resize(PlacedOn(c.screen));
    viewer.show();
    Pump();
    for (Hwnd hwnd : always) {
      EXPECT_TRUE(FullyShown(viewer.WidgetFor(hwnd)))
          << c.name << ": " << world_.desktop().View(hwnd)->class_name << " "
          << world_.desktop().View(hwnd)->tooltip;
    }
    auto* welcome_window = qobject_cast<QMdiSubWindow*>(viewer.WidgetFor(welcome)->parentWidget());
    ASSERT_NE(welcome_window, nullptr);
    EXPECT_EQ(FullyShown(welcome_window), c.welcome_in_view) << c.name;
    const QRect room_place = viewer.WidgetFor(room)->parentWidget()->geometry();
    EXPECT_FALSE(room_place.intersects(welcome_window->geometry())) << c.name;
    if (c.welcome_in_view) {
      for (const QAbstractScrollArea* area :
           {static_cast<QAbstractScrollArea*>(viewer.findChild<QScrollArea*>()),
            static_cast<QAbstractScrollArea*>(viewer.findChild<QMdiArea*>())}) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << c.name;
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << c.name;
      }
    }
  }
}

// A window that opens comes into view on top of the others, where the screen is too small for
// all of them too: all of it where it fits, else its caption.
TEST_F(DesktopViewerTest, AWindowThatOpensIsBroughtIntoView) {
  const struct {
    const char* name;
    std::function<Hwnd(SubstituteClient&)> open;
  } kWindows[] = {
      {"the mailbox", [](SubstituteClient& client) { return client.OpenMailbox(); }},
      {"an instant message",
       [this](SubstituteClient& client) {
         RunKeyword("aol://9293:SunnyDay");
         RunFor(1);
         return FindWindowExA(client.mdi_client(), 0, "AOL Child", "Send Instant Message");
       }},
      {"a dialog",
       [](SubstituteClient& client) { return client.ShowDialog("SunnyDay is not signed on."); }},
      {"a new mail", [](SubstituteClient& client) { return client.OpenWriteMail(); }},
  };
  for (const QSize& screen : {QSize(1280, 1024), QSize(800, 600)}) {
    SimWorld world(Scenario::Lobby("Guest"));
    DesktopViewer viewer(world.desktop());
    viewer.resize(PlacedOn(screen));
    viewer.show();
    Pump();
    // One after another, each over those before it.
    for (const auto& w : kWindows) {
      const Hwnd hwnd = w.open(world.client());
      Pump();
      ASSERT_NE(hwnd, 0u) << w.name;
      QWidget* content = viewer.WidgetFor(hwnd);
      ASSERT_NE(content, nullptr) << w.name;
      auto* window = qobject_cast<QMdiSubWindow*>(content->parentWidget());
      ASSERT_NE(window, nullptr) << w.name;
      const QRect caption(0, 0, std::min(window->width(), 120), 24);
      EXPECT_TRUE(ShownPart(*window).contains(caption))
          << w.name << " at " << screen.width() << "x" << screen.height();
      EXPECT_EQ(window->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), window)
          << w.name << ": on top";
    }
  }
}

// Each window is titled with its caption, and one without a caption has no title; its class
// is in its widget's tool tip.
TEST_F(DesktopViewerTest, TheWindowsAreTitledAsTheClientTitlesThem) {
  world_.client().OpenMailbox();
  Pump();
  int titled = 0;
  int untitled = 0;
  std::function<void(const SimWindowView&)> check = [&](const SimWindowView& view) {
    QWidget* widget = viewer_.WidgetFor(view.hwnd);
    ASSERT_NE(widget, nullptr) << view.class_name;
    EXPECT_TRUE(widget->toolTip().contains(QString::fromStdString(view.class_name)));
    // A control shows its text or what it does; a window that holds others is titled.
    std::optional<QString> title;
    if (auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
      title = window->windowTitle();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      title = box->title();
    }
    if (title.has_value()) {
      EXPECT_EQ(title->toStdString(), view.text) << view.class_name;
      ++(view.text.empty() ? untitled : titled);
    }
    for (const SimWindowView& child : view.children) check(child);
  };
  for (const SimWindowView& view : world_.desktop().Windows()) check(view);
  EXPECT_GE(titled, 4) << "the frame, the room, the Welcome window, the mailbox";
  EXPECT_GE(untitled, 3) << "the toolbar, its box, the mailbox's tabs";
}

// Follows a typed line all the way round: from the Qt box into the client's input, out as a chat
// line from the user, and back into the view. The accented letter is one byte, E9, in the client
// and is Unicode again in the view.
TEST_F(DesktopViewerTest, ALineTypedIntoTheInputIsPostedAsTheUsers) {
  Pump();
  auto* input = qobject_cast<QLineEdit*>(viewer_.WidgetFor(RoomChild(2)));
  ASSERT_NE(input, nullptr);
  QTest::keyClicks(input, "brb, caf");
  input->insert(QString::fromUtf8("é"));  // as a compose key or input method types it
  QTest::keyClick(input, Qt::Key_Return);
  Pump();
  const std::vector<ChatLineRecord> lines = world_.client().LinesOf("Lobby");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().sender, "Guest");
  EXPECT_EQ(lines.back().text, "brb, caf\xE9");  // the client's own code page
  EXPECT_TRUE(input->text().isEmpty());
  auto* view = qobject_cast<QTextEdit*>(viewer_.WidgetFor(RoomChild(1)));
  EXPECT_TRUE(view->toPlainText().contains(QString::fromUtf8("brb, café")));
}

TEST_F(DesktopViewerTest, ClientWindowsOpenAndCloseInTheView) {
  Pump();
  // The count is taken first because the view may already hold other windows; only the difference
  // matters.
  const int before = viewer_.findChildren<QMdiSubWindow*>().size();
  RunKeyword("aol://9293:SunnyDay");
  clock_.Advance(1);
  Pump();
  const Hwnd send =
      FindWindowExA(world_.client().mdi_client(), 0, "AOL Child", "Send Instant Message");
  ASSERT_NE(send, 0u);
  ASSERT_NE(viewer_.WidgetFor(send), nullptr);
  EXPECT_EQ(viewer_.findChildren<QMdiSubWindow*>().size(), before + 1);
  // The close is sent and so handled at once, but the view catches up during the pump. Counting
  // the subwindows as well as asking WidgetFor() shows that the widget itself has gone, not just
  // the viewer's entry for it.
  SendMessageA(send, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(viewer_.WidgetFor(send), nullptr);
  EXPECT_EQ(viewer_.findChildren<QMdiSubWindow*>().size(), before);
}

// The mail windows show as the rest do: the mailbox's lists with their lines, and the mail
// that goes out joins the sent mail's list.
TEST_F(DesktopViewerTest, ShowsTheMailboxsListsAsTheyChange) {
  const Hwnd mailbox = world_.client().OpenMailbox();
  Pump();
  const Hwnd tabs = FindWindowExA(mailbox, 0, "_AOL_TabControl", nullptr);
  // Finds the list on the given tab page, counted from 1. It looks the widget up afresh on each
  // call, so no pointer is held across a pump. Page 3 is the sent mail.
  const auto tree = [&](int page) {
    Hwnd tab_page = 0;
    for (int i = 0; i < page; ++i)
      tab_page = FindWindowExA(tabs, tab_page, "_AOL_TabPage", nullptr);
    return qobject_cast<QListWidget*>(
        viewer_.WidgetFor(FindWindowExA(tab_page, 0, "_AOL_Tree", nullptr)));
  };
  ASSERT_NE(tree(1), nullptr);
  ASSERT_EQ(tree(1)->count(), 2);
  EXPECT_EQ(tree(1)->item(0)->text(), "05/03/99\tSunnyDay\tPicnic on Saturday?");
  ASSERT_NE(tree(3), nullptr);
  EXPECT_EQ(tree(3)->count(), 0);

  const Hwnd write_mail = world_.client().OpenWriteMail();
  Hwnd edit = FindWindowExA(write_mail, 0, "_AOL_Edit", nullptr);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("SunnyDay"));
  Hwnd send = 0;
  // Icons are told apart by their order among the window's children; the button that sends is the
  // fourteenth.
  for (int i = 0; i < 14; ++i) send = FindWindowExA(write_mail, send, "_AOL_Icon", nullptr);
  SendMessageA(send, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(send, WM_LBUTTONUP, 0, 0);
  clock_.Advance(1);
  Pump();
  EXPECT_EQ(tree(3)->count(), 1);
}

// The item of the menu bar reached by `path`, each step an item's text without its "&" marks
// and its shortcut; null where there is none.
QAction* MenuItem(const QMenuBar& bar, const QStringList& path) {
  QList<QAction*> actions = bar.actions();
  QAction* found = nullptr;
  for (const QString& step : path) {
    found = nullptr;
    for (QAction* action : actions) {
      // Reduces "&Read Mail\tCtrl+R" to "Read Mail" before comparing. There is no early exit, so
      // of two items with the same text the later one is taken.
      if (action->text().section('\t', 0, 0).remove('&') == step) found = action;
    }
    if (found == nullptr) return nullptr;
    // An item without a submenu leaves nothing to search, so a path that goes on past it gives
    // null, as an empty path does.
    actions = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>();
  }
  return found;
}

TEST_F(DesktopViewerTest, TheFramesMenuBarShowsItsMenusAndAChosenItemReachesTheClient) {
  Pump();
  QWidget* frame = viewer_.WidgetFor(world_.client().frame());
  ASSERT_NE(frame, nullptr);
  auto* bar = frame->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  QStringList titles;
  for (const QAction* title : bar->actions()) titles << title->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Mail", "M&embers", "&Window", "&Help"}))
      << "the marks stay, as Qt's mnemonics";
  const QWidget* area = viewer_.WidgetFor(world_.client().mdi_client());
  ASSERT_NE(area, nullptr);
  // mapTo() puts both positions in the frame's coordinates, since the two widgets need not have
  // the same parent.
  EXPECT_LT(bar->mapTo(frame, QPoint(0, 0)).y(), area->mapTo(frame, QPoint(0, 0)).y())
      << "under the caption, over the client's windows";

  // The client records the command's plain text, without the "&" marks or the shortcut.
  const struct {
    const char* name;
    QStringList path;
    const char* command;  // as the client records it
  } kChoices[] = {
      {"an item of a menu", {"File", "Exit"}, "Exit"},
      {"an item of a submenu", {"Mail", "Mail Extras", "Stationery"}, "Stationery"},
      {"an item with a shortcut", {"Members", "Get a Member's Profile"}, "Get a Member's Profile"},
  };
  for (const auto& c : kChoices) {
    QAction* item = MenuItem(*bar, c.path);
    ASSERT_NE(item, nullptr) << c.name;
    const std::size_t before = world_.client().menu_commands().size();
    item->trigger();
    // No pump has run yet, so an equal count shows that the command is still waiting in the queue.
    EXPECT_EQ(world_.client().menu_commands().size(), before) << c.name << ": posted, not sent";
    Pump();
    ASSERT_EQ(world_.client().menu_commands().size(), before + 1) << c.name;
    EXPECT_EQ(world_.client().menu_commands().back().command, c.command) << c.name;
    // The high word of WM_COMMAND's wParam is 0 for a menu and 1 for an accelerator key.
    EXPECT_EQ(world_.client().menu_commands().back().wparam >> 16, 0u) << c.name << ": a menu's";
  }
  ASSERT_NE(MenuItem(*bar, {"Mail", "Read Mail"}), nullptr);
  EXPECT_EQ(MenuItem(*bar, {"Mail", "Read Mail"})->text(), "&Read Mail\tCtrl+R");
}

// The mail icon's popup menu, opened by a click in the view, shows its items; the keys posted
// to it move the highlight, and the view follows, a submenu in a window of its own.
TEST_F(DesktopViewerTest, APopupMenusHighlightFollowsTheKeys) {
  Pump();
  const Hwnd tools =
      FindWindowExA(FindWindowExA(world_.client().frame(), 0, "AOL Toolbar", nullptr), 0,
                    "_AOL_Toolbar", nullptr);
  Hwnd mail_icon = 0;
  for (int i = 0; i < 3; ++i) mail_icon = FindWindowExA(tools, mail_icon, "_AOL_Icon", nullptr);
  auto* icon = qobject_cast<QToolButton*>(viewer_.WidgetFor(mail_icon));
  ASSERT_NE(icon, nullptr);
  icon->click();
  Pump();
  // "#32768" is the system's window class for popup menus.
  const Hwnd popup = FindWindowA("#32768", nullptr);
  ASSERT_NE(popup, 0u);
  auto* menu = qobject_cast<QListWidget*>(viewer_.WidgetFor(popup));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QStringList items;
  for (int i = 0; i < menu->count(); ++i) items << menu->item(i)->text();
  EXPECT_EQ(items, QStringList({"Read Mail", "Write Mail", "Old Mail", "Sent Mail", "Address Book",
                                QString::fromUtf8("Mail Extras  \u25B8")}));
  EXPECT_EQ(menu->currentRow(), -1) << "nothing highlighted as it opens";
  EXPECT_TRUE(menu->selectedItems().isEmpty());

  // With nothing highlighted, Down goes to row 0, then 1 and 2; Up goes back to 1 and 0, and once
  // more wraps round to row 5, the last of the six.
  const struct {
    WPARAM key;
    int highlighted;
  } kKeys[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 5}};
  for (const auto& k : kKeys) {
    PressKey(popup, k.key);
    EXPECT_EQ(menu->currentRow(), k.highlighted) << "after key " << k.key;
    // In Qt the current row and the selection are separate, and the selection is what shows as the
    // highlight, so both are checked.
    ASSERT_EQ(menu->selectedItems().size(), 1);
    EXPECT_EQ(menu->selectedItems()[0], menu->item(k.highlighted));
  }

  // Row 5, Mail Extras, is highlighted at this point, so Right opens its submenu. The same search
  // by class now has to give the new window, and its first item is highlighted already, unlike in
  // the menu opened by a click.
  PressKey(popup, VK_RIGHT);
  const Hwnd submenu = FindWindowA("#32768", nullptr);
  ASSERT_NE(submenu, popup);
  auto* extras = qobject_cast<QListWidget*>(viewer_.WidgetFor(submenu));
  ASSERT_NE(extras, nullptr);
  EXPECT_EQ(extras->count(), 3);
  EXPECT_EQ(extras->currentRow(), 0);
  EXPECT_EQ(menu->currentRow(), 5) << "the item that opened it";
  PressKey(submenu, VK_DOWN);
  EXPECT_EQ(extras->currentRow(), 1);

  // Row 1 of the submenu is highlighted, so Enter chooses "Colors and Style". The widgets behind
  // menu and extras are gone after this, so they must not be used below.
  PressKey(submenu, VK_RETURN);
  Pump();
  EXPECT_EQ(world_.client().menu_commands().back().command, "Colors and Style");
  EXPECT_EQ(viewer_.WidgetFor(popup), nullptr) << "the menu's windows go, and their view";
  EXPECT_EQ(viewer_.WidgetFor(submenu), nullptr);
}

// A check box shows whether its window is checked, whether the system's button keeps the
// state or the client does; a person's click goes to the window, and the box follows it.
TEST_F(DesktopViewerTest, ACheckBoxShowsItsStateAndAClickTogglesIt) {
  // The observer also refreshes the view after each record, which the second box needs: the client
  // keeps that state itself, so the desktop alone doesn't report the change.
  world_.client().AddObserver(viewer_.RecordObserver());
  const Hwnd room = world_.client().Room("Lobby");
  const struct {
    const char* name;
    std::function<Hwnd()> open;           // opens the box's window, checked, and gives the box
    std::function<std::size_t()> clicks;  // the clicks the client has recorded
  } kBoxes[] = {
      {"a member window's (the system's check box)",
       [&] {
         // Ignoring all three makes the box start checked whichever of them is in row 0 of the
         // list, the row selected below.
         for (const char* who : {"SunnyDay", "TechGuy42", "Moonbeam"}) {
           world_.client().IgnoreMember("Lobby", who, true);
         }
         const Hwnd people = FindWindowExA(room, 0, "_AOL_Listbox", nullptr);
         SendMessageA(people, LB_SETCURSEL, 0, 0);
         PostMessageA(people, WM_LBUTTONDBLCLK, 0, 0);
         Pump();
         // The double click only starts the opening; the window comes once this delay has passed
         // on the virtual clock.
         RunFor(SubstituteClient::kMemberWindowDelay);
         // Takes the first AOL Child without naming a title, so the member's window has to come
         // ahead of the others there.
         const Hwnd member = FindWindowExA(world_.client().mdi_client(), 0, "AOL Child", nullptr);
         return FindWindowExA(member, 0, "_AOL_Checkbox", nullptr);
       },
       [&] { return world_.client().member_checkboxes().size(); }},
      {"the mail preferences' (kept by the client)",
       [&] {
         // Set before the page opens, so that its first box is checked from the start.
         world_.client().SetMailPreferences({true});
         PostMessageA(world_.client().frame(), WM_COMMAND,
                      MakeCommandWparam(ClientMenus::kPreferences, 0), 0);
         Pump();
         const Hwnd preferences =
             FindWindowExA(world_.client().mdi_client(), 0, "AOL Child", "Preferences");
         Hwnd mail_page = 0;
         // The third icon of the Preferences window opens the mail page, which is a top-level
         // _AOL_Modal window and not a child of the MDI area.
         for (int i = 0; i < 3; ++i) {
           mail_page = FindWindowExA(preferences, mail_page, "_AOL_Icon", nullptr);
         }
         SendMessageA(mail_page, WM_LBUTTONDOWN, 0, 0);
         SendMessageA(mail_page, WM_LBUTTONUP, 0, 0);
         Pump();
         return FindWindowExA(FindWindowA("_AOL_Modal", "Mail Preferences"), 0, "_AOL_Checkbox",
                              nullptr);
       },
       [&] { return world_.client().checkbox_clicks().size(); }},
  };
  for (const auto& c : kBoxes) {
    const Hwnd hwnd = c.open();
    Pump();
    ASSERT_NE(hwnd, 0u) << c.name;
    auto* box = qobject_cast<QCheckBox*>(viewer_.WidgetFor(hwnd));
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_TRUE(box->isVisible()) << c.name;
    EXPECT_EQ(box->text().toStdString(), world_.desktop().View(hwnd)->text) << c.name;
    EXPECT_EQ(box->checkState(), Qt::Checked) << c.name;

    const std::size_t clicks = c.clicks();
    QTest::mouseClick(box, Qt::LeftButton);
    // A QCheckBox normally toggles itself when clicked. Here it must still show the window's
    // state, because the press and release are only posted and the window has not changed yet.
    EXPECT_EQ(box->checkState(), Qt::Checked) << c.name << ": as the window is, until it changes";
    Pump();
    EXPECT_EQ(SendMessageA(hwnd, BM_GETCHECK, 0, 0), BST_UNCHECKED) << c.name;
    EXPECT_EQ(box->checkState(), Qt::Unchecked) << c.name;
    // A rise of exactly one shows that the press and the release together count as a single click.
    EXPECT_EQ(c.clicks(), clicks + 1) << c.name << ": the client heard the click";

    // The second click goes the other way, through the same widget, so the box has to stay tied to
    // its window after a change.
    QTest::mouseClick(box, Qt::LeftButton);
    Pump();
    EXPECT_EQ(SendMessageA(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED) << c.name;
    EXPECT_EQ(box->checkState(), Qt::Checked) << c.name;
  }
}

}  // namespace
}  // namespace idle
