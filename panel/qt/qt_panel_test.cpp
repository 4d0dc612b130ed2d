/*
 * Drives the Qt panel with synthetic mouse and key events and checks its widgets, the form behind
 * them and the lines that reach the simulated room. The fixture sets up the pump, clock and
 * screen, then joins the form to the simulated desktop through a PanelWindow. Each fixture test
 * loads the form before it touches the widgets. Where a handler waits for an answer or a mouse
 * event, the test arms a timer before the click, and RunUntil carries virtual time forward. The
 * last test stands apart, with the real clock and a second thread.
 */
#include "idle/panel/qt/qt_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <cctype>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "idle/aol/core/window_ops.h"
#include "idle/panel/form2.h"
#include "idle/panel/panel_window.h"
#include "idle/panel/qt/qt_event_source.h"
#include "idle/panel/qt/qt_screen.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/screen.h"
#include "idle/substitute/scenario.h"

namespace idle {
namespace {

// One QApplication serves the whole process and is never deleted. Qt keeps references to argc and
// argv, so both are static and outlive the call.
QApplication& App() {
  static int argc = 1;
  static char name[] = "panel_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The Qt panel on the offscreen platform, against the substitute client in a room, on the
// virtual clock.
class QtPanelTest : public ::testing::Test {
 protected:
  QtPanelTest()
      : app_(App()),
        scoped_clock_(&clock_),
        world_(Scenario::Lobby("Guest")),
        scoped_screen_(&screen_),
        window_(world_.desktop(), panel_.form(), panel_) {}

  // Runs the program's events until `instant` on the virtual clock.
  void RunUntil(double instant) {
    // The loop holds until the clock has really reached `instant`, even if a wait ends sooner; the
    // last DoEvents runs what falls due at that instant itself.
    while (clock_.Now() < instant) {
      DoEvents();
      WaitUntil(instant);
    }
    DoEvents();
  }

  // Only what Guest sent to the Lobby counts, so lines by others in the room don't disturb the
  // expected lists.
  std::vector<std::string> RoomLines() {
    std::vector<std::string> lines;
    for (const ChatLineRecord& line : world_.client().LinesOf("Lobby")) {
      if (line.sender == "Guest") lines.push_back(line.text);
    }
    return lines;
  }

  // The message box the panel shows now, if any.
  static QMessageBox* OpenBox() {
    // Qt lists hidden top-level widgets too, hence the check for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
  }

  // The order of these members matters: they are built from the top down and destroyed in reverse.
  // The QApplication comes before every Qt object, each scoped guard follows the object it points
  // to, and the panel goes before the screen, clock and pump.
  QApplication& app_;
  EventPump pump_;
  ScopedPump scoped_pump_{&pump_};
  VirtualClock clock_;
  ScopedClock scoped_clock_;
  SimWorld world_;
  QtEventSource qt_events_;
  QtScreen screen_;
  ScopedScreen scoped_screen_;
  QtPanel panel_;
  PanelWindow window_;
};

TEST_F(QtPanelTest, PlacedAndSizedFromTwipsBorderlessOnTopWithoutTaskBarButton) {
  // The pixel numbers below hold only at 96 dots per inch, where a pixel is 1440 / 96 = 15 twips:
  // left 6465 / 15 = 431, top 5595 / 15 = 373, width 3045 / 15 = 203, height 1095 / 15 = 73.
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96);
  panel_.form().Load();
  QWidget* window = panel_.window();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry(), QRect(431, 373, 203, 73));
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  // The window type is a value of several bits under the mask, not a flag of its own, so it is
  // compared whole.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no task bar button
  EXPECT_EQ(window->windowTitle(), "dezere vivi");
  // Its own icon, in the two sizes of 16 colours.
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)));
  const QImage small = window->windowIcon().pixmap(16, 16).toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) colours.insert(small.pixel(x, y));
  }
  EXPECT_LE(colours.size(), 16);
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(128, 0, 0));
  // The simulated desktop must agree with Qt: there the form's handle names the window that stands
  // for the panel.
  EXPECT_TRUE(world_.desktop().View(panel_.form().hWnd())->topmost);

  EXPECT_EQ(panel_.label("Label3")->geometry(), QRect(48, 56, 41, 17));
  EXPECT_EQ(panel_.label("Label10")->text().toStdString(), std::string(24, ' ') + "dezeRe Vivi");
  EXPECT_EQ(panel_.label("Label7")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_EQ(panel_.text_box("Text3")->geometry(), QRect(56, 24, 73, 19));
  // Label2 lies below the window's edge; the state boxes are hidden.
  EXPECT_GE(panel_.label("Label2")->geometry().top(), window->height());
  for (const char* name : {"Text1", "Text2", "Text4"}) {
    EXPECT_FALSE(panel_.text_box(name)->isVisible()) << name;
  }
  EXPECT_TRUE(panel_.text_box("Text3")->isVisible());
}

TEST_F(QtPanelTest, NotOnTopAndOnTopChangeThePanelsOwnWindow) {
  panel_.form().Load();
  QWidget* window = panel_.window();
  SetNotOnTop(panel_.form());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Qt hides a widget when its window flags change, so the panel has to be shown again after each
  // change.
  EXPECT_TRUE(window->isVisible()) << "still shown";
  SetOnTop(panel_.form());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window->isVisible());
}

TEST_F(QtPanelTest, TheReasonBoxAndTheFormKeepTheSameText) {
  panel_.form().Load();
  // Typing goes from the widget to the form; SetText below goes the other way, from the form to
  // the widget.
  QTest::keyClicks(panel_.text_box("Text3"), "lunch");
  EXPECT_EQ(panel_.form().Text3().Text(), "lunch");
  panel_.form().Text3().SetText("");
  EXPECT_EQ(panel_.text_box("Text3")->text(), "");
}

// A click (press and release over the label) on every label, and what it starts.
struct LabelCase {
  const char* name;
  // Compared as a prefix, so the room may receive more lines later; an empty list means that it
  // must receive none at all.
  std::vector<std::string> first_lines;  // what the room receives first
  const char* box_text;                  // the message box it shows, if any
};

// A case is named by its label and the label's caption: "Label3_idle_on".
std::string CaseName(const LabelCase& c) {
  std::string name = c.name;
  const PanelLabel* label = nullptr;
  for (const PanelLabel& each : Form2Labels()) {
    if (each.name == c.name) label = &each;
  }
  if (label == nullptr) return name;
  // True while inside a run of letters and digits. Each run gets one underscore before it, however
  // many other characters separate it from the last, which keeps the name within what GoogleTest
  // accepts.
  bool word = false;
  for (char ch : label->caption) {
    // The cast matters: std::isalnum is undefined for a negative char.
    const bool alnum = std::isalnum(static_cast<unsigned char>(ch)) != 0;
    if (alnum && !word) name += '_';
    if (alnum) name += ch;
    word = alnum;
  }
  return name;
}
// GoogleTest finds this by argument type and prints the case's name instead of the struct's bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << CaseName(c); }

class QtPanelClickTest : public QtPanelTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(QtPanelClickTest, ReleaseOverTheLabelRunsItsHandler) {
  const LabelCase& c = GetParam();
  panel_.form().Load();
  std::string box_seen;
  bool box_modal_ok_only = false;
  // A person answers a box, and stops a running idle mode, a little later.
  StartTimer(0.2, [&] {
    if (QMessageBox* box = OpenBox()) {
      // Only copied here and compared after the run; with no box on show, box_seen stays empty.
      box_seen = box->text().toStdString();
      box_modal_ok_only = box->windowTitle() == "idle" && box->icon() == QMessageBox::NoIcon &&
                          box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok &&
                          box->isModal();
      box->button(QMessageBox::Ok)->click();
    }
    panel_.form().Text2().SetText("3");
  });
  // The timer is already armed: a message box holds its handler until it is answered, and here
  // only the timer answers it.
  QTest::mouseClick(panel_.label(c.name), Qt::LeftButton);
  RunUntil(200);
  const std::vector<std::string> lines = RoomLines();
  // Stops the test before the range below could run past the end of a shorter list.
  ASSERT_GE(lines.size(), c.first_lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.first_lines.size()),
            c.first_lines);
  // An empty prefix matches any list, so silence in the room needs a check of its own.
  if (c.first_lines.empty()) {
    EXPECT_TRUE(lines.empty());
  }
  EXPECT_EQ(box_seen, c.box_text);
  if (*c.box_text != '\0') {
    EXPECT_TRUE(box_modal_ok_only);
  }
}

const std::string kBullet(ChatBullet);

// Label10 is left out because its click starts a move by the mouse, which has its own test below.
// Label9 and Label11 show a box and send nothing; Label1 and Label2 do neither.
INSTANTIATE_TEST_SUITE_P(
    Labels, QtPanelClickTest,
    ::testing::Values(
        LabelCase{"Label3", {kBullet + "<B> t</b>oviKs Idle", kBullet + " Guest Is Now Idle"}, ""},
        LabelCase{"Label4", {kBullet + " <B>t</b>oviKs Idle", kBullet + " Idle  Off"}, ""},
        LabelCase{"Label5", {kBullet + " <B>ims</b>off"}, ""},
        LabelCase{"Label6", {kBullet + " <B>ims</b>on"}, ""},
        LabelCase{"Label7", {kBullet + " t<b>o</b>viks <b>i</b>dle"}, ""},
        LabelCase{"Label8", {kBullet + " t<b>o</b>viks <b>i</b>dle"}, ""},
        LabelCase{"Label9", {}, kAboutText.data()}, LabelCase{"Label11", {}, kHelpText.data()},
        LabelCase{"Label1", {}, ""}, LabelCase{"Label2", {}, ""}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return CaseName(info.param); });

TEST_F(QtPanelTest, PressWithoutReleaseOverTheLabelIsNoClick) {
  panel_.form().Load();
  QLabel* label = panel_.label("Label4");
  // Both positions are relative to the label. Label4 sends lines when clicked, so an empty room
  // shows that its handler did not run.
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(200, 5));  // let go outside
  RunUntil(10);
  EXPECT_TRUE(RoomLines().empty());
}

TEST_F(QtPanelTest, ExitSlidesThePanelOffTheScreenAndUnloads) {
  panel_.form().Load();
  // Starts as true, so the check for false below also proves that the callback ran.
  bool waiting = true;
  panel_.set_on_unload([&](bool handlers_waiting) { waiting = handlers_waiting; });
  QTest::mouseClick(panel_.label("Label8"), Qt::LeftButton);
  RunUntil(10);
  EXPECT_TRUE(panel_.unloaded());
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(panel_.window()->isVisible());
  EXPECT_GT(panel_.window()->x(), QGuiApplication::primaryScreen()->geometry().width());
  EXPECT_EQ(RoomLines().size(), 3u);
}

TEST_F(QtPanelTest, TitleStripFollowsTheMouseUntilTheNextClick) {
  panel_.form().Load();
  QWidget* window = panel_.window();
  const QPoint start = window->pos();
  // The pointer starts 10, 5 into the window, the offset the window should keep from it during the
  // move.
  QCursor::setPos(start + QPoint(10, 5));
  StartTimer(1, [&] {
    // Inside the lambda a failed ASSERT leaves only the lambda; the test itself goes on.
    ASSERT_TRUE(panel_.moving());
    const QPoint to = start + QPoint(110, 45);
    // The global position carries the movement, from start + (10, 5) to start + (110, 45), so the
    // window should shift by (100, 40). The press and release after it make the click that ends
    // the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 5), QPointF(to), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(to), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 5), QPointF(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
  });
  QTest::mouseClick(panel_.label("Label10"), Qt::LeftButton, {}, QPoint(10, 5));
  RunUntil(5);
  EXPECT_FALSE(panel_.moving());
  EXPECT_EQ(window->pos(), start + QPoint(100, 40));
  // The form must learn the new place in twips: 100 pixels across are 1500 and 40 down are 600, at
  // 15 twips a pixel.
  EXPECT_EQ(panel_.form().Left(), 6465 + 1500);
  EXPECT_EQ(panel_.form().Top(), 5595 + 600);
}

// Another thread wakes the pump while it blocks in Qt's dispatcher; a wake that comes before
// the block still ends it.
TEST(QtEventSourceTest, AnotherThreadWakesTheDispatcher) {
  App();
  RealClock clock;
  ScopedClock scoped_clock(&clock);
  QtEventSource source;
  // Drains the queue, in 100 rounds at most, so that a steady supply of events can't hang the
  // test.
  for (int i = 0; i < 100 && source.RunPending(); ++i) {
  }  // what Qt has queued since it started would end the block too
  // The join puts the wake before the block for certain. If the source forgot it, BlockFor would
  // sit out its 60 seconds and the clock would pass the deadline, which was taken before the
  // block.
  std::thread([&] { source.WakeUp(); }).join();
  const double deadline = clock.Now() + 60;
  source.BlockFor(60);
  EXPECT_LT(clock.Now(), deadline);
}

}  // namespace
}  // namespace idle
