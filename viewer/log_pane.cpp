#include "viewer/log_pane.h"

#include "platform/codepage.h"

namespace idle {
namespace {

constexpr int kRowsKept = 5000;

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

}  // namespace

QString LogRowText(const ClientEvent& event) {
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

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("records");
  setReadOnly(true);
  setMaximumBlockCount(kRowsKept);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setPlaceholderText("What the client receives, and its windows as they open and close");
}

void LogPane::Add(const ClientEvent& event) { appendPlainText(LogRowText(event)); }

}  // namespace idle
