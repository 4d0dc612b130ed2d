/*
 * Checks the icon file byte by byte against the palette and pictures it was made from, then
 * compares the program's stored icon with freshly made bytes. Get decodes each number, and a
 * running `end` ties the images together, so that a gap, an overlap or bytes left over at the end
 * fail.
 */
#include "idle/panel/win32/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace idle {
namespace {

std::uint32_t Get(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  // Numbers are stored low byte first, so the loop starts from the highest: 28 00 00 00 in hex
  // gives 40. The cast keeps a byte above 127 from turning negative, and at() throws past the end.
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return value;
}

// Reads the file as the system does and gets back each picture, pixel by pixel.
TEST(IconFileTest, HoldsEachPictureAsAnOpaqueImageOf16Colours) {
  const std::string file = PanelIconFile();
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(Get(file, 0, 2), 0u);
  EXPECT_EQ(Get(file, 2, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(Get(file, 4, 2), std::size(kPanelIconSizes));
  // Where the next image must start: at first, right after the header and the directory entries.
  std::size_t end = 6 + 16 * std::size(kPanelIconSizes);
  for (std::size_t i = 0; i < std::size(kPanelIconSizes); ++i) {
    const int size = kPanelIconSizes[i];
    SCOPED_TRACE(size);
    const std::size_t entry = 6 + 16 * i;
    EXPECT_EQ(Get(file, entry, 1), static_cast<std::uint32_t>(size));
    EXPECT_EQ(Get(file, entry + 1, 1), static_cast<std::uint32_t>(size));
    EXPECT_EQ(Get(file, entry + 2, 1), 16u);
    EXPECT_EQ(Get(file, entry + 6, 2), 4u);
    const std::uint32_t length = Get(file, entry + 8, 4);
    const std::uint32_t image = Get(file, entry + 12, 4);
    EXPECT_EQ(image, end);  // the images follow one another
    end = image + length;
    ASSERT_LE(end, file.size());

    EXPECT_EQ(Get(file, image, 4), 40u);
    EXPECT_EQ(Get(file, image + 4, 4), static_cast<std::uint32_t>(size));
    EXPECT_EQ(Get(file, image + 8, 4), static_cast<std::uint32_t>(2 * size));
    EXPECT_EQ(Get(file, image + 14, 2), 4u);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(Get(file, image + 40 + 4 * c, 4), kIconPalette[c]);
    // The pixels follow the 40-byte header and 16 palette colours of 4 bytes.
    const std::size_t colours = image + 40 + 64;
    // Rows fill whole 32-bit words: 16 pixels take 64 bits, so 8 bytes.
    const std::size_t row = (size * 4 + 31) / 32 * 4;
    const IconPicture picture = PanelIconPicture(size);
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Rows are stored from the bottom up, with two pixels to a byte, the left one in the high
        // half.
        const std::uint32_t byte = Get(file, colours + (size - 1 - y) * row + x / 2, 1);
        wrong += ((x % 2 == 0 ? byte >> 4 : byte) & 0x0F) != picture.at(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
    const std::size_t mask = colours + row * size;
    const std::size_t mask_row = (size + 31) / 32 * 4;
    EXPECT_EQ(image + length, mask + mask_row * size);
    // The mask is all zeros, so the next byte that isn't zero is the following image's first, its
    // header size of 40, or there is none after the last image.
    EXPECT_EQ(file.find_first_not_of('\0', mask), end == file.size() ? std::string::npos : end);
  }
  EXPECT_EQ(end, file.size());
}

// The program's resources hold the icon as the panel draws it; after a change of the picture,
// write it anew with write_panel_icon.
TEST(IconFileTest, TheProgramsIconIsThePanels) {
  std::ifstream in(IDLE_SOURCE_DIR "/apps/idle/idle.ico", std::ios::binary);
  ASSERT_TRUE(in) << "no apps/idle/idle.ico";
  const std::string committed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  // A plain truth check keeps the binary contents out of the failure message.
  EXPECT_TRUE(committed == PanelIconFile())
      << "apps/idle/idle.ico is not the panel's icon; write it with "
         "build/dev/panel/win32/write_panel_icon apps/idle/idle.ico";
}

}  // namespace
}  // namespace idle
