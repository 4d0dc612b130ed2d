#pragma once
// The log pane: the client's records one a row as they come (chat lines, messages, keywords,
// dialogs, and its windows opening and closing), so that a window that is open for a moment
// only is seen too. It keeps the latest rows only, enough for a long session.

#include <QPlainTextEdit>
#include <QString>

#include "substitute/records.h"

namespace idle {

// One record as the pane shows it, on one line: the time on the program's clock and what came.
// The record's texts are in the client's code page.
QString LogRowText(const ClientEvent& event);

class LogPane : public QPlainTextEdit {
 public:
  explicit LogPane(QWidget* parent = nullptr);

  // Adds the record's row at the end.
  void Add(const ClientEvent& event);
};

}  // namespace idle
