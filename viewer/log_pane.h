#pragma once
// The log pane: the client's records one a row as they come (chat lines, messages, keywords,
// dialogs, and its windows opening and closing), so that a window that is open for a moment
// only is seen too. Each row says in words what it is; what was said shows as the room shows
// it, the sender in bold and the markup applied. Long rows wrap. It keeps the latest rows only,
// enough for a long session.

#include <QPlainTextEdit>
#include <QString>

#include "idle/substitute/records.h"

namespace idle {

// One record's row as rich text: the time on the program's clock and what came, in words. The
// record's texts are in the client's code page; a chat line's or a message's text is shown with
// its markup applied, every other text as it stands.
QString LogRowHtml(const ClientEvent& event);

class LogPane : public QPlainTextEdit {
 public:
  explicit LogPane(QWidget* parent = nullptr);

  // Adds the record's row at the end.
  void Add(const ClientEvent& event);
};

}  // namespace idle
