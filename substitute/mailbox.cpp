#include "idle/substitute/mailbox.h"

#include <memory>

namespace idle {
namespace {

constexpr const char* kPageNames[] = {"New Mail", "Old Mail", "Sent Mail"};

}  // namespace

Mailbox::Mailbox(ClientCore& core, ClientFrame& frame, const MailService& service,
                 MailFolder::OpenMail open)
    : core_(core), frame_(frame), service_(service) {
  for (const char* name : kPageNames) {
    pages_.push_back(std::make_unique<MailFolder>(core, name, open));
  }
  frame.SetToolbarAction(kToolbarIcon, [this] { core_.OpenAfter(0, [this] { Open(); }); });
}

Hwnd Mailbox::Open() {
  if (window_ != 0) {
    core_.host().BringToTop(window_);
    return window_;
  }
  if (!core_.settings().signed_on || frame_.mdi_client() == 0) return 0;
  window_ = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  core_.host().BringToTop(window_);
  core_.WhenDestroyed(window_, [this] { window_ = 0; });
  const Hwnd tabs = core_.Make("_AOL_TabControl", "", window_);
  const VersionLayout& layout = core_.settings().layout;
  for (int n = 0; n < kPages && n < layout.mailbox_pages; ++n) {
    pages_[n]->Show(core_.Make("_AOL_TabPage", pages_[n]->name(), tabs));
  }
  pages_[0]->AddIcons(window_, layout.mailbox_icons, kReadIcon, kRemoveIcon, service_);
  const Hwnd window = window_;
  return core_.Caption(window, core_.settings().screen_name + "'s Online Mailbox") ? window : 0;
}

}  // namespace idle
