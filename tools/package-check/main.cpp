// A program with no set-up of its own on idle::idle: the library's files, settings and sound
// work as the machine's, with no backend installed by hand.
//
//   idle_package_check FOLDER [SOUND_FILE]
//
// Saves and loads a list and writes and reads a setting in FOLDER, then plays SOUND_FILE if
// given. Prints what failed and gives 1, or gives 0.

#include <idle/idle.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: idle_package_check FOLDER [SOUND_FILE]\n");
    return 2;
  }
  const std::string folder = argv[1];
  int failures = 0;
  const auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "idle_package_check: %s\n", what);
      ++failures;
    }
  };

  const std::vector<std::string> names = {"Renée", "Quiet Bob"};
  const std::string list_file = folder + "/names.txt";
  idle::SaveList(list_file, idle::MemoryListControl(names));
  check(idle::FileExists(list_file), "SaveList wrote no file");
  idle::MemoryListControl loaded;
  idle::LoadList(list_file, loaded);
  check(loaded.items() == names, "LoadList did not give back the saved names");

  const std::string ini_file = folder + "/settings.ini";
  idle::WriteIni("Panel", "Reason", "lunch", ini_file);
  check(idle::ReadIni("Panel", "Reason", ini_file) == "lunch",
        "ReadIni did not give back the value written");

  if (argc == 3) idle::PlayWave(argv[2]);
  return failures == 0 ? 0 : 1;
}
