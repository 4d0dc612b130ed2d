/*
 * Keeps at most one window at a time: a later call raises the one in window_, and the destruction
 * callback zeroes it so that the next call builds anew.
 */
#include "substitute/saved_mail.h"

namespace idle {

Hwnd SavedMail::Open() {
  if (window_ != 0) {
    core_.host().BringToTop(window_);
    return window_;
  }
  if (frame_.mdi_client() == 0) return 0;
  window_ = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  core_.host().BringToTop(window_);
  core_.WhenDestroyed(window_, [this] { window_ = 0; });
  folder_.Show(window_);
  folder_.AddIcons(window_, kIcons, kReadIcon, kRemoveIcon, service_);
  const Hwnd window = window_;
  return core_.Caption(window, kCaption) ? window : 0;
}

}  // namespace idle
