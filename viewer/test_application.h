#pragma once
// The one Qt application of the viewer's tests, made by the first test that needs it; the
// tests run on the offscreen platform.

#include <QApplication>

namespace idle {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "viewer_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace idle
