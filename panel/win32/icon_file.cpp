#include "idle/panel/win32/icon_file.h"

#include <cstdint>

namespace idle {
namespace {

constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;
constexpr int kPaletteBytes = 16 * 4;

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words.
int RowBytes(int pixels, int bits) { return (pixels * bits + 31) / 32 * 4; }

// One image: its bitmap header, the palette, the colours and the transparency mask, each from
// the bottom row up as bitmaps are stored; the header gives twice the height, for the two.
std::string Image(const IconPicture& picture) {
  const int size = picture.size;
  const int colour_row = RowBytes(size, 4);
  const int mask_row = RowBytes(size, 1);
  std::string image;
  Put32(image, kBitmapHeaderBytes);
  Put32(image, size);
  Put32(image, 2 * size);
  Put16(image, 1);  // planes
  Put16(image, 4);  // bits a pixel
  Put32(image, 0);  // not compressed
  Put32(image, (colour_row + mask_row) * size);
  for (int i = 0; i < 4; ++i) Put32(image, 0);  // resolution, colours used and important: all
  for (const std::uint32_t colour : kIconPalette) Put32(image, colour);  // blue, green, red, 0
  for (int y = size - 1; y >= 0; --y) {
    std::string row(colour_row, '\0');
    for (int x = 0; x < size; ++x) {
      const int shift = x % 2 == 0 ? 4 : 0;  // the left pixel in the high half of the byte
      row[x / 2] = static_cast<char>(row[x / 2] | ((picture.at(x, y) & 0x0F) << shift));
    }
    image += row;
  }
  image.append(static_cast<std::size_t>(mask_row) * size, '\0');  // opaque
  return image;
}

}  // namespace

std::string IconFile(const std::vector<IconPicture>& pictures) {
  std::vector<std::string> images;
  for (const IconPicture& picture : pictures) images.push_back(Image(picture));
  std::string file;
  Put16(file, 0);  // reserved
  Put16(file, 1);  // an icon
  Put16(file, static_cast<std::uint32_t>(pictures.size()));
  std::uint32_t offset = kHeaderBytes + kEntryBytes * static_cast<std::uint32_t>(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int size = pictures[i].size;
    file += static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
    file += static_cast<char>(size >= 256 ? 0 : size);
    file += static_cast<char>(16);  // colours
    file += '\0';
    Put16(file, 1);  // planes
    Put16(file, 4);  // bits a pixel
    Put32(file, static_cast<std::uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) file += image;
  return file;
}

std::string PanelIconFile() {
  std::vector<IconPicture> pictures;
  for (const int size : kPanelIconSizes) pictures.push_back(PanelIconPicture(size));
  return IconFile(pictures);
}

}  // namespace idle
