/*
 * Checks how a client event becomes a row of HTML, and how the pane lays such rows out. Record
 * builds an event by chained calls, Shown loads the event's HTML into a text document and gives
 * back its plain text, and FormatAt reads the character format at a word of that same document.
 * The first two tests need just a text document; the last builds a real pane, and so needs the
 * application, and counts the lines its rows take.
 */
#include "idle/viewer/log_pane.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <utility>

#include "idle/viewer/test_application.h"

namespace idle {
namespace {

using Kind = ClientEvent::Kind;

// A record with the fields a case gives it.
class Record {
 public:
  // Fields that no later call sets keep ClientEvent's defaults; the rows expected to begin with
  // "0.0 s" rely on that for the time.
  explicit Record(Kind kind) { event_.kind = kind; }
  Record& At(double time) { return Set(event_.time, time); }
  Record& In(std::string room) { return Set(event_.room, std::move(room)); }
  Record& Who(std::string who) { return Set(event_.who, std::move(who)); }
  Record& Text(std::string text) { return Set(event_.text, std::move(text)); }
  Record& How(std::string how) { return Set(event_.how, std::move(how)); }
  Record& Class(std::string name) { return Set(event_.window_class, std::move(name)); }
  Record& Outcome(ImOutcome outcome) { return Set(event_.outcome, outcome); }
  const ClientEvent& event() const { return event_; }

 private:
  // Field and Value are deduced apart, so the value may be of another type that assigns to the
  // field. Returning the record itself lets calls chain on a temporary, which lives to the end of
  // the full expression: long enough to be copied into a table or passed on through event().
  template <typename Field, typename Value>
  Record& Set(Field& field, Value value) {
    field = std::move(value);
    return *this;
  }
  ClientEvent event_;
};

// The row as a document shows it.
std::string Shown(const Record& record, QTextDocument& document) {
  // Loading replaces what the document held, so one document serves row after row. The plain text
  // gives a non-breaking space as an ordinary one, so a comparison can't tell the two apart.
  document.setHtml(LogRowHtml(record.event()));
  return document.toPlainText().toStdString();
}

// The format of the first letter of `text` in the document.
QTextCharFormat FormatAt(QTextDocument& document, const QString& text) {
  QTextCursor cursor(&document);
  // A cursor reports the format of the character before it, hence the step past the first letter.
  // The first match counts, so a word looked up must not occur earlier in the row. Text that is
  // absent gives -1 + 1 = 0, the start of the document, and no failure of its own.
  cursor.setPosition(static_cast<int>(document.toPlainText().indexOf(text)) + 1);
  return cursor.charFormat();
}

TEST(LogRowHtml, EachRowSaysInWordsWhatCameAndNeverShowsTheMarkup) {
  // The cases pin down where markup is read: in chat lines and messages tags vanish, while a
  // dialog's "<b>" stays as typed. The carriage return and line feed become a space each, and "%1"
  // must survive, as it would not if later arguments were filled into text already inserted.
  const struct {
    const char* name;
    Record record;
    const char* shown;
  } kCases[] = {
      {"a dialog, on one line, at its time",
       Record(Kind::kDialog).At(12.34).Text("Ann is not\r\ncurrently signed on."),
       "12.3 s  dialog: Ann is not  currently signed on."},
      {"a chat line as the room shows it",
       Record(Kind::kChatLine)
           .In("Lobby")
           .Who("Ren\xE9")
           .Text("<font face=\"wingdings>J</font><font face=\"tahoma\"> <B>100%</b> %1 sure"),
       "0.0 s  Ren\u00E9 said in Lobby: \u263A 100% %1 sure"},
      {"what looks like a tag and is none, as typed",
       Record(Kind::kChatLine).In("Lobby").Who("Bob").Text("a <3 b & <c>"),
       "0.0 s  Bob said in Lobby: a <3 b & <c>"},
      {"a message sent, with its outcome",
       Record(Kind::kSentIm).Who("Ann").Text("<i>brb</i>").Outcome(ImOutcome::kImsOff),
       "0.0 s  message to Ann (messages off): brb"},
      {"a message received", Record(Kind::kReceivedIm).Who("Ann").Text("<u>hi</u> there"),
       "0.0 s  message from Ann: hi there"},
      {"a dialog's text as it stands, its spaces kept",
       Record(Kind::kDialog).Text("<b>no</b>  markup here"),
       "0.0 s  dialog: <b>no</b>  markup here"},
      {"a keyword as it stood in the box", Record(Kind::kKeyword).Text(" aol://9293:Ann"),
       "0.0 s  keyword:  aol://9293:Ann"},
      {"a room link to no room", Record(Kind::kRoomEntry).How("2-2-").Text("Full House"),
       "0.0 s  room link 2-2-Full House: no room"},
      {"a window that opened, by its caption",
       Record(Kind::kWindowOpened).Text("Send Instant Message").Class("AOL Child"),
       "0.0 s  window opened: \"Send Instant Message\""},
  };
  QTextDocument document;
  for (const auto& c : kCases) {
    EXPECT_EQ(Shown(c.record, document), c.shown) << c.name;
  }
}

TEST(LogRowHtml, WhatWasSaidKeepsItsStylesAndAWindowsClassIsItsTooltip) {
  QTextDocument document;
  // Called for what it leaves in the document; the text it returns is not needed here.
  Shown(Record(Kind::kChatLine).In("Lobby").Who("Ann").Text("plain <b>bold</b> <i>slanted</i>"),
        document);
  EXPECT_EQ(FormatAt(document, "Ann").fontWeight(), QFont::Bold) << "the sender, as the room has";
  EXPECT_NE(FormatAt(document, "plain").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(document, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatAt(document, "slanted").fontItalic());
  // The italics of what was said must not spread to the words around it.
  EXPECT_FALSE(FormatAt(document, "Lobby").fontItalic());

  Shown(Record(Kind::kWindowOpened).Text("Lobby").Class("AOL Child"), document);
  EXPECT_EQ(FormatAt(document, "Lobby").toolTip(), "AOL Child");
}

TEST(LogPane, WrapsALongRowAtItsWidth) {
  // Qt needs its application object before the first widget is made, so this comes ahead of the
  // pane.
  TestApplication();
  LogPane pane;
  pane.resize(240, 200);
  pane.show();
  pane.Add(Record(Kind::kChatLine).In("Lobby").Who("Ann").Text("short").event());
  pane.Add(Record(Kind::kChatLine)
               .In("Lobby")
               .Who("Ann")
               .Text("a line much longer than the pane is wide, " + std::string(40, 'w'))
               .event());
  // Delivers the pending show and resize events, so that the rows are laid out at the pane's width
  // before they are measured.
  QApplication::processEvents();
  const auto lines = [&pane](const QTextBlock& block) {
    // The block's height in line spacings, rounded to the nearest whole: 2.9 lines become 3.4 and
    // are cut to 3.
    const qreal height = pane.document()->documentLayout()->blockBoundingRect(block).height();
    return static_cast<int>(height / pane.fontMetrics().lineSpacing() + 0.5);
  };
  EXPECT_EQ(pane.document()->blockCount(), 2) << "one row a record";
  EXPECT_EQ(lines(pane.document()->firstBlock()), 1);
  // A lower bound, since the exact count depends on the font.
  EXPECT_GE(lines(pane.document()->lastBlock()), 3) << "wrapped, the long word too";
}

}  // namespace
}  // namespace idle
