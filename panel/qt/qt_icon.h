#pragma once
// The panel's icon in Qt: its 32x32 and 16x16 pictures of 16 colours (panel/panel_icon.h).
// Needs a QGuiApplication.

#include <QIcon>

namespace idle {

QIcon PanelIcon();

}  // namespace idle
