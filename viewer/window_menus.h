#pragma once
// The client's menus as the view shows them: a window's menu bar as a Qt menu bar, whose
// chosen command is handed back by its id, and the system's popup menu as a list with its
// highlighted item, since that menu takes its keys from the desktop and not from a click here.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "idle/platform/sim/sim_observer.h"

class QListWidget;
class QMenuBar;

namespace idle {

// A menu item's text as a list shows it: the "&" marks gone ("&&" shows one "&"), the shortcut
// text after a Tab set apart from the rest.
QString MenuItemText(const std::string& text);

// Fills the menu bar with the items, as Qt shows them: Qt takes the "&" marks for its mnemonics
// and the text after a Tab for the shortcut, as Windows does. Choosing a command calls `choose`
// with its id.
void FillMenuBar(QMenuBar& bar, const std::vector<SimMenuItemView>& items,
                 const std::function<void(UINT)>& choose);

// Fills the list with a popup menu's items, an item that opens a submenu marked with an arrow,
// and sizes it to them: as wide as `width` at least, as tall as its rows.
void FillPopupMenu(QListWidget& list, const std::vector<SimMenuItemView>& items, int width);

}  // namespace idle
