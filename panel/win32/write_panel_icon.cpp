// Writes the panel's icon file, for the program's resources:
//
//   build/dev/panel/win32/write_panel_icon apps/idle/idle.ico

#include <cstdio>
#include <fstream>

#include "idle/panel/win32/icon_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_panel_icon FILE.ico\n");
    return 2;
  }
  const std::string bytes = idle::PanelIconFile();
  std::ofstream file(argv[1], std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.good() ? 0 : 1;
}
