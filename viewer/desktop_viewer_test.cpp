#include "viewer/desktop_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "aol/core/chat.h"
#include "aol/core/keyword.h"
#include "platform/api.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "substitute/scenario.h"
#include "viewer/chat_markup.h"

namespace idle {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "viewer_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The client's windows as the viewer shows them, live, on the virtual clock.
class DesktopViewerTest : public ::testing::Test {
 protected:
  DesktopViewerTest()
      : app_(App()),
        scoped_clock_(&clock_),
        world_(Scenario::Lobby("Guest")),
        viewer_(world_.desktop()) {
    viewer_.show();
  }

  // Lets the desktop's and Qt's events run, as the program's pump does.
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      DoEvents();
      QApplication::processEvents();
    }
  }

  Hwnd RoomChild(int n) {
    const Hwnd room = world_.client().Room("Lobby");
    Hwnd child = 0;
    for (int i = 0; i < n; ++i) child = FindWindowExA(room, child, "RICHCNTL", nullptr);
    return child;
  }

  QApplication& app_;
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_;
  SimWorld world_;
  DesktopViewer viewer_;
};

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
  EXPECT_EQ(view->toPlainText().count('\n'),
            QString::fromStdString(world_.client().RoomView("Lobby")).count('\n'));
}

TEST(ChatMarkup, RendersThePanelsLinesAsTheClientWould) {
  struct Case {
    const char* name;
    const char* view;
    const char* shown;
    const char* bold;  // the first letter shown in bold (after the sender), or ""
  };
  const Case cases[] = {
      {"bullet and bold",
       "Guest:\t<font face=\"wingdings>L</font><font face=\"tahoma> t<b>o</b>viks",
       "Guest:  \u2639 toviks", "o"},
      {"a stray closing font shows nothing",
       "Guest:\t<font face=\"tahoma> Reason:</font></font> lunch", "Guest:  Reason: lunch", ""},
      {"upper-case tags", "Ann:\t<B>ims</b>on", "Ann:  imson", "i"},
      {"what is no tag stays", "Bob:\ta <3 b <tag> c", "Bob:  a <3 b <tag> c", ""},
      {"lines stay lines", "Ann:\tone\r\nBob:\ttwo", "Ann:  one\nBob:  two", ""},
  };
  for (const Case& c : cases) {
    QTextDocument document;
    document.setHtml(ChatViewToHtml(QString::fromUtf8(c.view)));
    EXPECT_EQ(document.toPlainText().toStdString(), c.shown) << c.name;
    if (*c.bold != '\0') {
      const int at = document.toPlainText().indexOf(QString::fromUtf8(c.bold), 6);
      QTextCursor cursor(&document);
      cursor.setPosition(at + 1);
      EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << c.name;
      cursor.setPosition(at);
      EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold) << c.name;
    }
  }
}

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
  const int before = viewer_.findChildren<QMdiSubWindow*>().size();
  RunKeyword("aol://9293:SunnyDay");
  clock_.Advance(1);
  Pump();
  const Hwnd send =
      FindWindowExA(world_.client().mdi_client(), 0, "AOL Child", "Send Instant Message");
  ASSERT_NE(send, 0u);
  ASSERT_NE(viewer_.WidgetFor(send), nullptr);
  EXPECT_EQ(viewer_.findChildren<QMdiSubWindow*>().size(), before + 1);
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
  for (int i = 0; i < 14; ++i) send = FindWindowExA(write_mail, send, "_AOL_Icon", nullptr);
  SendMessageA(send, WM_LBUTTONDOWN, 0, 0);
  SendMessageA(send, WM_LBUTTONUP, 0, 0);
  clock_.Advance(1);
  Pump();
  EXPECT_EQ(tree(3)->count(), 1);
}

}  // namespace
}  // namespace idle
