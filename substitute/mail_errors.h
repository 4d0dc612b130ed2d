#pragma once
// The client's "Error" window: an "AOL Child" in the MDI area whose "_AOL_View" reports the
// addresses of a mail that the service refused, two heading lines and then one line for each,
// "NAME - REASON", lines ending in CR LF. Its icon closes it. Each refused mail opens a window
// of its own, on top.

#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/mail_service.h"

namespace idle {

class MailErrors {
 public:
  static constexpr const char* kCaption = "Error";
  static constexpr const char* kHeading = "Your mail was not sent.";
  static constexpr const char* kSubheading = "The following addresses were refused:";

  MailErrors(ClientCore& core, const ClientFrame& frame) : core_(core), frame_(frame) {}
  MailErrors(const MailErrors&) = delete;
  MailErrors& operator=(const MailErrors&) = delete;

  // The report's text for these refusals.
  static std::string Report(const std::vector<MailRefusal>& refused);
  // Opens an "Error" window with the report and gives it; 0 when the MDI area is gone.
  Hwnd Show(const std::vector<MailRefusal>& refused) { return ShowReport(Report(refused)); }
  // The same with the report's text whole.
  Hwnd ShowReport(const std::string& report);

 private:
  ClientCore& core_;
  const ClientFrame& frame_;
};

}  // namespace idle
