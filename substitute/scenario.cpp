#include "substitute/scenario.h"

#include <utility>

namespace idle {

namespace {

void SetUpMail(SubstituteClient& client, const MailSetup& mail) {
  const std::vector<MailItem>* pages[] = {&mail.new_mail, &mail.old_mail, &mail.sent_mail};
  for (int page = 1; page <= 3; ++page) {
    for (const MailItem& item : *pages[page - 1]) client.AddMail(page, item);
  }
  for (const MailItem& item : mail.saved_mail) client.AddSavedMail(item);
  client.SetMailAnswers(mail.answers);
  client.SetMailRemovalDelay(mail.removal_delay);
  for (const MailRefusal& refusal : mail.refusals) client.RefuseMail(refusal);
  if (mail.mailbox_open) client.OpenMailbox();
  if (mail.saved_mail_open) client.OpenSavedMail();
}

}  // namespace

Scenario Scenario::Lobby(const std::string& screen_name) {
  Scenario scenario;
  scenario.screen_name = screen_name;
  scenario.rooms = {{"Lobby", {"SunnyDay", "TechGuy42", "Moonbeam"}}};
  scenario.members = {{"SunnyDay", true, true},
                      {"TechGuy42", true, true},
                      {"Moonbeam", true, false},
                      {"Sleepyhead", false, true}};
  scenario.mail.new_mail = {
      MailOf("05/03/99", "SunnyDay", "Picnic on Saturday?", "Bring snacks!"),
      MailOf("05/04/99", "TechGuy42", "Your modem question", "Try the other port.")};
  scenario.mail.old_mail = {MailOf("04/28/99", "Moonbeam", "Welcome back", "Good to see you.")};
  return scenario;
}

SimWorld::SimWorld(const Scenario& scenario)
    : desktop_(std::make_unique<SimDesktop>()),
      installed_desktop_(desktop_.get()),
      installed_host_(desktop_.get()) {
  if (scenario.client_running) StartClient(scenario);
}

SimWorld::~SimWorld() { StopClient(); }  // the client closes its windows on the desktop

void SimWorld::StopClient() {
  if (read_listener_ != 0) desktop_->RemoveReadListener(read_listener_);
  read_listener_ = 0;
  room_changes_.clear();
  client_.reset();
}

// The people come and go as the client's memory is read: the hook is the desktop's, since no
// process learns when another reads its memory.
void SimWorld::ChangeRooms(std::uint64_t reads) {
  if (client_ == nullptr) return;
  for (const RoomChange& change : room_changes_) {
    if (change.after_reads != reads) continue;
    if (change.joins) {
      client_->AddPerson(change.room, change.person);
    } else {
      client_->RemovePerson(change.room, change.person);
    }
  }
}

void SimWorld::StartClient(const Scenario& scenario) {
  if (client_ != nullptr) return;
  ClientSettings settings;
  settings.screen_name = scenario.screen_name;
  settings.signed_on = scenario.signed_on;
  settings.welcome_window = scenario.welcome_window;
  settings.ims_on = scenario.ims_on;
  // The client is a program of its own, with its own process and memory.
  Host& process = desktop_->NewProcess();
  client_process_id_ = process.ProcessId();
  client_ = std::make_unique<SubstituteClient>(process, std::move(settings));
  for (const Member& member : scenario.members) client_->SetMember(member);
  for (const std::vector<RoomSetup>* rooms : {&scenario.rooms, &scenario.room_directory}) {
    for (const RoomSetup& room : *rooms) client_->ListRoom({room.name, room.people, room.full});
  }
  for (const std::string& name : scenario.refused_room_names) client_->RefuseRoomName(name);
  if (!scenario.client_process_opens) desktop_->RefuseOpening(client_process_id_, true);
  room_changes_ = scenario.room_changes;
  if (!room_changes_.empty()) {
    read_listener_ = desktop_->AddReadListener([this](DWORD process_id, std::uint64_t reads) {
      if (process_id == client_process_id_) ChangeRooms(reads);
    });
  }
  SetUpMail(*client_, scenario.mail);
  for (const auto& [name, profile] : scenario.profiles) client_->SetProfile(name, profile);
  client_->SetMasterAccount(scenario.master_account);
  client_->SetMailPreferences(scenario.mail_preferences);
  if (!scenario.menu_bar.empty()) client_->SetMenuBar(scenario.menu_bar);
  if (!scenario.signed_on) return;
  // Each room opens on top of the ones before: open the lowest first.
  for (auto room = scenario.rooms.rbegin(); room != scenario.rooms.rend(); ++room) {
    client_->OpenRoom(room->name, room->people);
  }
}

}  // namespace idle
