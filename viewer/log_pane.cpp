/*
 * Turns a client event into a row of rich text and appends it to a read-only text pane. WhatCame
 * picks the wording by the event's kind, LogRowHtml puts the time in front, and LogPane::Add
 * appends the result. Client text passes through OneLine first, then is either escaped by Plain or
 * has its chat markup converted by Said, so raw text does not go straight into the HTML.
 */
#include "idle/viewer/log_pane.h"

#include "idle/platform/codepage.h"
#include "idle/viewer/chat_markup.h"

namespace idle {
namespace {

// Counted in text blocks; once the pane holds more, Qt drops the oldest from the top.
constexpr int kRowsKept = 5000;

// A text of the client's code page on one line.
QString OneLine(const std::string& ansi) {
  QString text = QString::fromStdString(AnsiToUtf8(ansi));
  for (QChar& c : text) {
    // Each character is replaced by one space, so a "\r\n" pair leaves two. Without this a line
    // break in the text could not be told from the end of a row.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
      c = QLatin1Char(' ');
    }
  }
  return text;
}

// A text as it stands, as rich text.
QString Plain(const std::string& ansi) { return OneLine(ansi).toHtmlEscaped(); }

// What someone said or wrote, as the room shows it.
QString Said(const std::string& ansi) { return ChatTextToHtml(OneLine(ansi)); }

// Takes HTML, so the caller must have escaped the text already.
QString Bold(const QString& html) { return "<b>" + html + "</b>"; }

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
  // Reached only by a value outside the cases above; the row then shows empty brackets.
  return {};
}

// The same field serves different ends by kind: text is a chat line, a caption or a "1" flag. Each
// case fills its markers in a single arg call, so a name that holds "%2" stays as it came.
QString WhatCame(const ClientEvent& event) {
  using Kind = ClientEvent::Kind;
  switch (event.kind) {
    case Kind::kChatLine:
      return QString("%1 said in %2: %3")
          .arg(Bold(Plain(event.who)), Plain(event.room), Said(event.text));
    case Kind::kSentIm:
      return QString("message to %1 (%2): %3")
          .arg(Bold(Plain(event.who)), OutcomeText(event.outcome), Said(event.text));
    case Kind::kReceivedIm:
      return QString("message from %1: %2").arg(Bold(Plain(event.who)), Said(event.text));
    case Kind::kDialog:
      return QString("dialog: %1").arg(Plain(event.text));
    case Kind::kKeyword:
      return QString("keyword: %1").arg(Plain(event.text));
    case Kind::kRoomEntry:
      // The first two markers stand side by side, so how and text read as one run.
      return QString("room link %1%2: %3")
          .arg(Plain(event.how), Plain(event.text),
               event.room.empty() ? QString("no room") : Plain(event.room));
    case Kind::kMemberCheckbox:
      return QString("check box of %1 in %2: %3")
          .arg(Plain(event.who), Plain(event.room), Plain(event.text));
    case Kind::kDialogDismissed:
      return QString("dialog closed (%1): %2").arg(Plain(event.how), Plain(event.text));
    case Kind::kSentMail:
      return QString("mail to %1 (%2): %3")
          .arg(Bold(Plain(event.who)),
               event.mail_outcome == MailOutcome::kDelivered ? "sent" : "refused",
               Plain(event.subject));
    case Kind::kRemovedMail:
      return QString("mail removed from %1: %2").arg(Plain(event.room), Plain(event.text));
    case Kind::kMenuCommand:
      return QString("menu command: %1").arg(Plain(event.text));
    case Kind::kCheckboxClick:
      return QString("check box %1: %2")
          .arg(Plain(event.who), event.text == "1" ? "checked" : "cleared");
    case Kind::kMailPreferences:
      return QString("mail preferences stored: %1").arg(Plain(event.text));
    case Kind::kProfileRequest:
      return QString("profile asked for %1: %2")
          .arg(Plain(event.who), event.text == "1" ? "found" : "none");
    case Kind::kClosed:
      return QString("closed from outside: \"%1\"").arg(Plain(event.text));
    // Plain escapes double quotes too, so a class name cannot end the title attribute early.
    case Kind::kWindowOpened:
    case Kind::kWindowClosed:
      // The window's class is there for a pointer that rests on it.
      return QString("window %1: <span title=\"%2\">\"%3\"</span>")
          .arg(event.kind == Kind::kWindowOpened ? "opened" : "closed", Plain(event.window_class),
               Plain(event.text));
  }
  return {};
}

}  // namespace

// The time has one decimal, so 12.34 shows as "12.3 s".
QString LogRowHtml(const ClientEvent& event) {
  // The texts keep their spaces, as the client's windows show them; one arg call fills both,
  // since what came may hold a "%1" of its own.
  return QString(
             "<span style=\"white-space:pre-wrap\"><span style=\"color:gray\">%1 s</span>  "
             "%2</span>")
      .arg(QString::number(event.time, 'f', 1), WhatCame(event));
}

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("records");
  // This stops typing by the user only; Add can still append.
  setReadOnly(true);
  setMaximumBlockCount(kRowsKept);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setPlaceholderText("What the client receives, and its windows as they open and close");
}

void LogPane::Add(const ClientEvent& event) { appendHtml(LogRowHtml(event)); }

}  // namespace idle
