/*
 * Turns chat lines into HTML. A view is cut into lines, each line is split into sender and text at
 * its first tab, and the text goes through one left-to-right scan that copies known tags and
 * escapes everything else. The scan keeps a stack of open font faces, whose innermost entry
 * decides whether letters are shown as symbols.
 */
#include "idle/viewer/chat_markup.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace idle {
namespace {

// The Wingdings letters that chat lines use, and what they show.
QString WingdingsSymbol(QChar letter) {
  switch (letter.unicode()) {
    case 'J':
      return QString::fromUtf8("\u263A");  // smiling face
    case 'K':
      return QString::fromUtf8("\U0001F610");  // straight face
    case 'L':
      return QString::fromUtf8("\u2639");  // frowning face
    case 'l':
      return QString::fromUtf8("\u25CF");  // black circle
    case 'n':
      return QString::fromUtf8("\u25A0");  // black square
    case 'u':
      return QString::fromUtf8("\u25C6");  // black diamond
    default:
      return QString(letter).toHtmlEscaped();
  }
}

// The face a <font ...> tag names, without quotes; empty when it names none.
QString FaceOf(const QString& tag) {
  // For the tag text font face="Wingdings size=2, what follows "face=" loses its quotes and is cut
  // at the first blank, giving Wingdings even though the closing quote is missing.
  const int at = tag.indexOf(QLatin1String("face="), 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  QString face = tag.mid(at + 5).trimmed();
  face.remove(QLatin1Char('"'));
  face.remove(QLatin1Char('\''));
  return face.section(QLatin1Char(' '), 0, 0);
}

QString MarkupToHtml(const QString& text) {
  QString out;
  std::vector<QString> faces;  // the open <font> tags, innermost last
  for (int i = 0; i < text.size(); ++i) {
    // Stays -1 for an ordinary character and for a "<" with no ">" after it; both are then shown
    // as text.
    const int close = text[i] == QLatin1Char('<') ? text.indexOf(QLatin1Char('>'), i) : -1;
    if (close > i) {
      const QString tag = text.mid(i + 1, close - i - 1).trimmed();
      const QString name = tag.section(QLatin1Char(' '), 0, 0).toLower();
      bool known = true;
      if (name == "b" || name == "i" || name == "u" || name == "/b" || name == "/i" ||
          name == "/u") {
        out += QLatin1Char('<') + name + QLatin1Char('>');
      } else if (name == "font") {
        const QString face = FaceOf(tag);
        // Pushed even when empty, so that each </font> takes off the entry of its own <font>.
        faces.push_back(face);
        out += QStringLiteral("<span style=\"font-family:'%1'\">").arg(face.toHtmlEscaped());
      } else if (name == "/font") {
        if (!faces.empty()) {  // one without its <font> closes nothing, as in a browser
          faces.pop_back();
          out += QLatin1String("</span>");
        }
      } else {
        known = false;
      }
      if (known) {
        // The loop's own step then moves past the ">".
        i = close;
        continue;
      }
    }
    // Only the innermost face counts, so a <font> without a face inside a Wingdings one shows
    // plain letters.
    const bool wingdings = !faces.empty() && faces.back().compare(QLatin1String("wingdings"),
                                                                  Qt::CaseInsensitive) == 0;
    // For an unknown tag only the "<" is written here; the scan goes on with the next character,
    // so the rest of the tag appears as typed.
    out += wingdings ? WingdingsSymbol(text[i]) : QString(text[i]).toHtmlEscaped();
  }
  // Closes the spans still open, so that a face does not run on into the lines after.
  for (std::size_t k = 0; k < faces.size(); ++k) out += QLatin1String("</span>");
  return out;
}

}  // namespace

QString ChatTextToHtml(const QString& text) { return MarkupToHtml(text); }

QStringList ChatViewLines(const QString& view) {
  // CR LF stands first in the pattern; otherwise its two characters would count as two line ends
  // with an empty line between.
  static const QRegularExpression kLineEnd("\r\n|\r|\n");
  return view.split(kLineEnd);
}

QString ChatLineToHtml(const QString& line) {
  if (line.isEmpty()) return {};
  const int tab = line.indexOf(QLatin1Char('\t'));
  // A line without a tab has no sender and is all text. Later tabs stay in the text.
  const QString sender = tab < 0 ? QString() : line.left(tab);
  const QString text = tab < 0 ? line : line.mid(tab + 1);
  return "<p style=\"margin:0\">" +
         (sender.isEmpty() ? QString() : "<b>" + sender.toHtmlEscaped() + "</b>&nbsp; ") +
         MarkupToHtml(text) + "</p>";
}

QString ChatViewToHtml(const QString& view) {
  QString html;
  for (const QString& line : ChatViewLines(view)) html += ChatLineToHtml(line);
  return html;
}

}  // namespace idle
