#include "idle/aol/mail/mail_errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "idle/aol/mail/compose.h"
#include "idle/aol/mail/mail_test_fixture.h"
#include "idle/platform/codepage.h"
#include "idle/testing/simulated_desktop.h"

namespace idle {
namespace {

class MailErrorsTest : public MailTest {
 protected:
  // An "Error" window put into the client's MDI area, on top, with a view of this report (none
  // at all for nullopt).
  void ShowReport(const std::optional<std::string>& report) {
    SimulatedDesktop& desktop = world().desktop();
    WindowSpec window;
    window.class_name = "AOL Child";
    window.caption = "Error";
    window.parent = client().mdi_client();
    const Hwnd error = desktop.NewWindow(window);
    desktop.BringToTop(error);
    if (!report) return;
    WindowSpec view;
    view.class_name = "_AOL_View";
    view.caption = Utf8ToAnsi(*report);
    view.parent = error;
    desktop.NewWindow(view);
  }
};

TEST_F(MailErrorsTest, ReadsTheNamesOfTheReport) {
  struct Case {
    const char* name;
    std::optional<std::string> report;
    std::int32_t count;
    std::vector<std::string> names;  // GetMailErrorName(0), (1), ..., one past the count
  };
  const std::string headings = "Your mail was not sent.\r\nBob - refused, but a heading\r\n";
  const Case cases[] = {
      {"five lines",
       headings + "Ann - Not a known member\r\nCy - full\r\nDee - full",
       3,
       {"", "Ann", "Cy", "Dee", ""}},
      {"two blanks before the dash", headings + "Ann  - full", 1, {"", "Ann ", ""}},
      {"another separator", headings + "Ann\t- full", 1, {"", "Ann", ""}},
      {"a dash in the reason only counts first",
       headings + "Ann - full - twice",
       1,
       {"", "Ann", ""}},
      {"characters, not bytes", headings + "Zoë - full", 1, {"", "Zoë", ""}},
      {"CR lines", "heading\rsecond\rAnn - full", 1, {"", "Ann", ""}},
      {"no dash", headings + "Ann is full", 1, {"", "", ""}},
      {"the dash first", headings + "- full", 1, {"", "", ""}},
      {"an empty third line", headings + "", 1, {"", "", ""}},
      {"an empty view", "", -2, {"", ""}},
      {"no view at all", std::nullopt, -2, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the previous "Error" window from being found.
    Start({});
    ShowReport(c.report);
    EXPECT_EQ(CountMailErrors(), c.count);
    std::vector<std::string> names;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(c.names.size()); ++n) {
      names.push_back(GetMailErrorName(n));
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(GetMailErrorName(-1), "");
  }
}

TEST_F(MailErrorsTest, ReadsTheClientsOwnReport) {
  Start({.members = {{"Ann", true, true}}});
  EXPECT_EQ(CountMailErrors(), 0) << "no report yet";
  EXPECT_EQ(GetMailErrorName(1), "");
  WriteMail("*, Ann, Nobody Here", "hi", "text");
  // The report appears only once the client's timers have run.
  Settle();
  // Ann is a member and is left out, so the two refused names close up to 1 and 2.
  EXPECT_EQ(CountMailErrors(), 2);
  EXPECT_EQ(GetMailErrorName(1), "*");
  EXPECT_EQ(GetMailErrorName(2), "Nobody Here");
  EXPECT_EQ(GetMailErrorName(3), "");
}

}  // namespace
}  // namespace idle
