/*
 * Turns the client's menu items into Qt widgets: a menu bar whose actions hand back command ids,
 * and a flat list for the popup menu. Both are emptied and rebuilt at every fill.
 */
#include "idle/viewer/window_menus.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace idle {
namespace {

// A template because the top level is a QMenuBar and the submenus below it are QMenus.
template <typename Menu>
void AddMenuItems(Menu* menu, const std::vector<SimMenuItemView>& items,
                  const std::function<void(UINT)>& choose) {
  for (const SimMenuItemView& item : items) {
    const QString text = QString::fromStdString(item.text);
    if (item.separator) {
      menu->addSeparator();
    } else if (item.opens_submenu) {
      AddMenuItems(menu->addMenu(text), item.submenu, choose);
    } else {
      const UINT id = item.id;
      // The lambda holds copies of `choose` and the id, since it runs long after this call; with
      // `menu` as context the connection ends when the menu is destroyed.
      QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                       [choose, id] { choose(id); });
    }
  }
}

}  // namespace

QString MenuItemText(const std::string& text) {
  QString shown;
  const QString given = QString::fromStdString(text);
  for (qsizetype i = 0; i < given.size(); ++i) {
    // Steps over the mark and lets the next character through as it is: "A&&B" gives "A&B", and a
    // lone "&" at the end is dropped.
    if (given[i] == QLatin1Char('&') && ++i == given.size()) break;
    if (given[i] == QLatin1Char('\t')) {
      shown += QLatin1String("    ");
      continue;
    }
    shown += given[i];
  }
  return shown;
}

void FillMenuBar(QMenuBar& bar, const std::vector<SimMenuItemView>& items,
                 const std::function<void(UINT)>& choose) {
  bar.clear();
  AddMenuItems(&bar, items, choose);
}

void FillPopupMenu(QListWidget& list, const std::vector<SimMenuItemView>& items, int width) {
  list.clear();
  for (const SimMenuItemView& item : items) {
    auto* row = new QListWidgetItem(&list);
    if (item.separator) {
      // A separator keeps a row, so row numbers match item indexes, but it can't be selected.
      row->setFlags(Qt::NoItemFlags);
      row->setSizeHint(QSize(0, 6));
      continue;
    }
    row->setText(MenuItemText(item.text) +
                 (item.opens_submenu ? QString::fromUtf8("  \u25B8") : QString()));
  }
  int height = 2 * list.frameWidth();
  for (int i = 0; i < list.count(); ++i) height += list.sizeHintForRow(i);
  list.setFixedSize(std::max(width, list.sizeHintForColumn(0) + 16), height);
}

}  // namespace idle
