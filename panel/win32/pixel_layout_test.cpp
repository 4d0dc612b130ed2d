#include "idle/panel/win32/pixel_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/panel/form2.h"
#include "idle/panel/headless_toolkit.h"

namespace idle {
namespace {

struct WindowCase {
  std::string name;
  Dpi dpi;
  PixelRect place;
};

class WindowPlaceTest : public ::testing::TestWithParam<WindowCase> {};

// The form's window (6465, 5595; 3045 x 1095 twips), each place and size rounded on its own.
TEST_P(WindowPlaceTest, FormPlacedAndSizedAtTheScreensDpi) {
  HeadlessToolkit toolkit;
  Form2 form(toolkit);
  const WindowCase& c = GetParam();
  EXPECT_EQ(RectToPixels(form.Left(), form.Top(), form.Width(), form.Height(), c.dpi), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Dpis, WindowPlaceTest,
    ::testing::Values(WindowCase{"At96", {96, 96}, {431, 373, 203, 73}},
                      WindowCase{"At120", {120, 120}, {539, 466, 254, 91}},
                      // 646.5, 559.5, 304.5 and 109.5 pixels: halves round up.
                      WindowCase{"At144", {144, 144}, {647, 560, 305, 110}},
                      WindowCase{"AcrossAndDownApart", {96, 120}, {431, 466, 203, 91}}),
    [](const auto& info) { return info.param.name; });

TEST(TwipsToPixelsTest, HalvesRoundAwayFromZeroOnBothSidesOfTheScreensEdge) {
  EXPECT_EQ(TwipsToPixels(7.5, 96), 1);
  EXPECT_EQ(TwipsToPixels(-7.5, 96), -1);
  EXPECT_EQ(TwipsToPixels(7.4, 96), 0);
  EXPECT_EQ(TwipsToPixels(-3045, 96), -203);  // a form slid off to the left
}

// A place the user moved the window to, kept in twips and placed again, is the same pixel, at
// common and uncommon dots per inch.
TEST(TwipsToPixelsTest, PixelsThroughTwipsComeBackTheSame) {
  for (const int dpi : {72, 96, 110, 120, 144, 168, 192}) {
    for (int pixels = -4000; pixels <= 4000; ++pixels) {
      ASSERT_EQ(TwipsToPixels(PixelsToTwips(pixels, dpi), dpi), pixels) << dpi << " dpi";
    }
  }
  EXPECT_EQ(PixelsToTwips(431, 96), 6465);
  EXPECT_EQ(PixelsToTwips(539, 120), 6468);
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= outer.width &&
         inner.y + inner.height <= outer.height;
}

// What the form shows lies within its window, and what it hides (the label under the window's
// height and the hidden text boxes) wholly below it, at every dots per inch.
TEST(PanelLayoutTest, ShownControlsInsideTheWindowAndHiddenOnesBelowIt) {
  HeadlessToolkit toolkit;
  Form2 form(toolkit);
  for (const int d : {96, 120, 144, 192}) {
    const Dpi dpi{d, d};
    const PixelRect window = RectToPixels(0, 0, form.Width(), form.Height(), dpi);
    for (const PanelLabel& label : form.labels()) {
      const PixelRect place = RectToPixels(label.left, label.top, label.width, label.height, dpi);
      if (label.name == "Label2") {
        EXPECT_GE(place.y, window.height) << d << " dpi";
      } else {
        EXPECT_TRUE(Inside(place, window)) << label.name << " at " << d << " dpi";
      }
    }
    for (const PanelTextBox* box : form.text_boxes()) {
      const PixelRect place =
          RectToPixels(box->left(), box->top(), box->width(), box->height(), dpi);
      if (box->visible()) {
        EXPECT_TRUE(Inside(place, window)) << box->name() << " at " << d << " dpi";
      } else {
        EXPECT_GE(place.y, window.height) << box->name() << " at " << d << " dpi";
      }
    }
  }
}

}  // namespace
}  // namespace idle
