#pragma once
// The panel's icon, toolkit-neutral: square pictures of 16 colours, the classic palette's, of a
// dark red tile with a grey rim and a white "z", as of a sleeper. The panel has one of 32x32 and
// one of 16x16; each front end makes its toolkit's icon of them.

#include <cstdint>
#include <vector>

namespace idle {

// The sixteen colours of the classic palette, as 0x00RRGGBB.
inline constexpr std::uint32_t kIconPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct IconPicture {
  int size = 0;                      // its width and height in pixels
  std::vector<std::uint8_t> pixels;  // indices into kIconPalette, row by row from the top
  std::uint8_t at(int x, int y) const { return pixels[y * size + x]; }
};

// The picture at `size` pixels (a multiple of 16).
IconPicture PanelIconPicture(int size);

// The sizes the panel's icon has, largest first.
inline constexpr int kPanelIconSizes[] = {32, 16};

}  // namespace idle
