#include "substitute/scenario_file.h"

#include <gtest/gtest.h>

#include <string>

namespace idle {
namespace {

// A scenario with every field away from its default, so that a field the file loses shows.
Scenario EveryFieldSet() {
  Scenario s;
  s.client_running = false;
  s.signed_on = false;
  s.screen_name = "Caf\xE9 Ann";  // the client's code page
  s.welcome_window = false;
  s.rooms = {{"Lobby", {"Bob", "Cy"}, true, {{"Bob", "hi \"all\""}, {"Cy", "na\xEFve"}}},
             {"Den", {}, false, {}}};
  s.members = {{"Bob", false, false}, {"Cy", true, false}};
  s.ims_on = false;
  s.room_directory = {{"Attic", {"Dee"}, true}};
  s.refused_room_names = {"Bad Room"};
  s.room_changes = {{"Lobby", "Eve", 7, true}, {"Lobby", "Bob", 18446744073709551615u, false}};
  s.client_process_opens = false;
  s.mail.new_mail = {MailOf("05/03/99", "Bob", "Re:\tTabs", "line 1\r\nline 2"),
                     {"no tabs at all", ""},
                     {"\t\t", "two tabs alone"}};
  s.mail.old_mail = {MailOf("", "Cy", "")};
  s.mail.sent_mail = {MailOf("01/01/00", "Guest", "Y2K")};
  s.mail.saved_mail = {MailOf("02/02/99", "Dee", "Saved")};
  s.mail.mailbox_open = true;
  s.mail.saved_mail_open = true;
  s.mail.answers = false;
  s.mail.removal_delay = 0.25;
  s.mail.refusals = {{"Zed", "Mailbox full"}};
  s.profiles = {{"Bob", "Likes chess"}, {"Cy", ""}};
  s.master_account = false;
  s.mail_preferences = {false, true, true};
  s.menu_bar = {{"&File", {{"&Open\tCtrl+O", {}, 7}, {}, {"&More", {{"Deep", {}, 0}}}}, 0}};
  s.faults.seed = 42;
  s.faults.window_delay = 1.5;
  s.faults.drop_posted = 0.1;
  s.faults.refuse_mail_removal = true;
  s.faults.never_opens = {"Write Mail"};
  s.faults.quit_after = 600;
  s.faults.hangs = {{10, 2.5}, {0.1, 0}};
  return s;
}

TEST(ScenarioFileTest, WritesAFileThatReadsBackToTheSameScenario) {
  for (const Scenario& scenario : {Scenario{}, Scenario::Lobby(), EveryFieldSet()}) {
    const std::string json = ScenarioToJson(scenario);
    std::string error;
    const std::optional<Scenario> back = ScenarioFromJson(json, &error);
    ASSERT_TRUE(back.has_value()) << error << "\n" << json;
    EXPECT_TRUE(*back == scenario) << json;
  }
}

}  // namespace
}  // namespace idle
