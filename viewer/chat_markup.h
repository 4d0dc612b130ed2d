#pragma once
// How a chat room's view shows its lines, as the client renders them: each "NAME:<Tab>TEXT"
// line with the sender in bold and the text's markup applied: <b>, <i>, <u> and their closing
// tags in either case, and <font face="NAME"> ... </font>, where the face may lack its closing
// quote (the client reads a tag up to its ">"). Letters in the Wingdings face become the symbols
// they stand for, where known. Anything else that looks like a tag is shown as typed.

#include <QString>
#include <QStringList>

namespace idle {

// `view` is the view's text, lines separated by CR LF (or CR, or LF). Gives rich text (HTML):
// one paragraph a line, empty lines left out.
QString ChatViewToHtml(const QString& view);

// One line of the view, without its line end, as its paragraph; "" for an empty line.
QString ChatLineToHtml(const QString& line);

// What someone said, without the sender, its markup applied: rich text to go inside a line.
QString ChatTextToHtml(const QString& text);

// The view's text cut into its lines, at CR LF, CR or LF.
QStringList ChatViewLines(const QString& view);

}  // namespace idle
