/*
 * Joins refusals into one CR LF separated text and shows it in a new MDI child whose icon destroys
 * that same window.
 */
#include "idle/substitute/mail_errors.h"

namespace idle {

std::string MailErrors::Report(const std::vector<MailRefusal>& refused) {
  std::string report = std::string(kHeading) + "\r\n" + kSubheading;
  for (const MailRefusal& refusal : refused) {
    // The break goes before the line, so the text has none at its end.
    report += "\r\n" + refusal.name + " - " + refusal.reason;
  }
  return report;
}

Hwnd MailErrors::ShowReport(const std::string& report) {
  if (frame_.mdi_client() == 0) return 0;
  const Hwnd window = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  core_.host().BringToTop(window);
  core_.Make("_AOL_View", report, window);
  core_.AddIcon(window, "OK", [this, window] { core_.host().DestroyWindow(window); });
  return core_.Caption(window, kCaption) ? window : 0;
}

}  // namespace idle
