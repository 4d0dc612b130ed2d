/*
 * Keeps one saved mail window at a time over a folder that lives as long as this object: Open
 * raises the window if there is one and otherwise builds it, and the folder's changes refresh the
 * caption where the layout counts mail.
 */
#include "idle/substitute/saved_mail.h"

#include <string>
#include <utility>

namespace idle {

SavedMail::SavedMail(ClientCore& core, const ClientFrame& frame, const MailService& service,
                     MailFolder::OpenMail open)
    : core_(core), frame_(frame), service_(service), folder_(core, kCaption, std::move(open)) {
  if (core_.settings().layout.saved_mail_count) {
    folder_.OnChange([this] {
      if (window_ != 0) core_.host().SetText(window_, Caption());
    });
  }
}

std::string SavedMail::Caption() const {
  if (!core_.settings().layout.saved_mail_count) return kCaption;
  return std::string(kCaption) + " (" + std::to_string(folder_.items().size()) + ")";
}

Hwnd SavedMail::Open() {
  if (window_ != 0) {
    core_.host().BringToTop(window_);
    return window_;
  }
  if (frame_.mdi_client() == 0) return 0;
  window_ = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  core_.host().BringToTop(window_);
  // Without this, Open would raise a window that is gone instead of making a new one.
  core_.WhenDestroyed(window_, [this] { window_ = 0; });
  folder_.Show(window_);
  folder_.AddIcons(window_, kIcons, kReadIcon, kRemoveIcon, service_);
  // Copied first, since the hook above clears window_ if the window is destroyed meanwhile.
  const Hwnd window = window_;
  return core_.Caption(window, Caption()) ? window : 0;
}

}  // namespace idle
