// own_program: a program of its own on idle's library. It counts the people of the client's open
// chat room, prints their names and says hello in the room.
//
//   own_program SCENARIO_FILE   against the substitute client of a scenario file, on a simulated
//                               desktop and a virtual clock of its own (idle::testing)
//   own_program                 against the client that runs on the desktop: on Windows the real
//                               one (or substitute.exe)
//
// Exit status: 0 when the line went out (and, on the simulated client, arrived), 1 without a
// chat room or when the line did not arrive, 2 for a command line or file it cannot read.

#include <idle/idle.h>
#include <idle/testing.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr char kLine[] = "hello from own_program";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: own_program [SCENARIO_FILE]\n");
    return 2;
  }
  // The simulated client lives as long as this: while it does, its desktop is the one the
  // library's calls reach.
  std::optional<idle::SimulatedClient> simulated;
  if (argc == 2) {
    std::string error;
    const std::optional<idle::Scenario> scenario = idle::LoadScenarioFile(argv[1], &error);
    if (!scenario) {
      std::fprintf(stderr, "own_program: %s\n", error.c_str());
      return 2;
    }
    simulated.emplace(*scenario, idle::ClientTime::kVirtual);
  }

  const idle::Hwnd room = idle::FindChatRoom();
  if (room == 0) {
    std::fprintf(stderr, "own_program: no chat room is open in the client\n");
    return 1;
  }
  const std::string room_name = idle::GetWindowCaption(room);
  std::printf("%s: %d people\n", room_name.c_str(), idle::CountRoomPeople());
  // The names come out of the client's memory, one read after another: someone who comes or
  // goes meanwhile may make them differ from the count.
  for (const std::string& name : idle::ReadRoomPeople().value_or(std::vector<std::string>{})) {
    std::printf("  %s\n", name.c_str());
  }

  idle::ChatSend(kLine);
  // A second of the program's clock, the client's messages running: it takes the line in.
  idle::Pause(1);
  std::printf("sent: %s\n", kLine);
  if (!simulated) return 0;

  // The simulated client keeps what it received, in its code page.
  for (const idle::ChatLineRecord& line : simulated->client().chat_lines()) {
    if (idle::AnsiToUtf8(line.text) == kLine) {
      std::printf("the room %s got it from %s\n", idle::AnsiToUtf8(line.room).c_str(),
                  idle::AnsiToUtf8(line.sender).c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "own_program: the line did not arrive in the room\n");
  return 1;
}
