#pragma once
// The panel's icon: a 32x32 and a 16x16 picture of 16 colours (the panel's dark red with a
// white "z", as of a sleeper), drawn in code. Needs a QGuiApplication.

#include <QIcon>

namespace idle {

QIcon PanelIcon();

}  // namespace idle
