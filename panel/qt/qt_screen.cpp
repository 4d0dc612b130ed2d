/*
 * Converts between twips and the pixels of Qt's primary screen, which is looked up anew on each
 * call, so nothing here goes stale. Without a primary screen the conversions assume 96 dots per
 * inch, while the screen's size is reported as 0.
 */
#include "idle/panel/qt/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace idle {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double DpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

double DpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

Twips QtScreen::WidthTwips() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? PixelsToTwipsX(screen->geometry().width()) : 0;
}

Twips QtScreen::HeightTwips() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? PixelsToTwipsY(screen->geometry().height()) : 0;
}

int TwipsToPixelsX(Twips twips) {
  // Halves round away from zero: at 96 dots per inch, 7.5 twips become 1 pixel.
  return static_cast<int>(std::lround(twips * DpiX() / kTwipsPerInch));
}

int TwipsToPixelsY(Twips twips) {
  return static_cast<int>(std::lround(twips * DpiY() / kTwipsPerInch));
}

Twips PixelsToTwipsX(int pixels) { return pixels * kTwipsPerInch / DpiX(); }

Twips PixelsToTwipsY(int pixels) { return pixels * kTwipsPerInch / DpiY(); }

}  // namespace idle
