#pragma once
// An icon file (.ico) of pictures of 16 colours, as the Windows resource compiler takes it for a
// program's icon: one image for each picture, 4 bits a pixel with the classic palette, opaque
// throughout. Plain bytes, so that it is made and tested anywhere.

#include <string>
#include <vector>

#include "idle/panel/panel_icon.h"

namespace idle {

// The file's bytes: the pictures in the order given (each at most 256 pixels square).
std::string IconFile(const std::vector<IconPicture>& pictures);

// The panel's icon file, its pictures in kPanelIconSizes; apps/idle/idle.ico holds it.
std::string PanelIconFile();

}  // namespace idle
