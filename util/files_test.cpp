/*
 * Runs the file helpers against real files in a temporary folder, through the Linux backend. The
 * tests come at each helper from both sides: bytes put on disk directly are read through the
 * library, and what the library saves is read back as raw bytes, mode bits and stored attributes.
 * The later tests make saves meet read-only files, a file size limit, and folders or owners that
 * rule out replacing the file. They compare the folder's names as well as the file's bytes,
 * because a save that goes by a second file must not leave it behind.
 */
#include "idle/util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/event_pump.h"
#include "idle/platform/system.h"
#include "idle/platform/types.h"
#include "idle/testing/real_system.h"
#include "idle/util/files_properties.h"
#include "idle/util/settings.h"

namespace idle {
namespace {

using posix::testing::DosAttrib;
using posix::testing::FileMode;
using posix::testing::FolderNames;
using posix::testing::ReadBytes;
using posix::testing::RunAsUnprivilegedUser;
using posix::testing::SetDosAttrib;
using posix::testing::UnprivilegedUser;
using posix::testing::WriteBytes;

using Items = std::vector<std::string>;

// Real files in a folder of their own, through the Linux backend.
class FilesTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so a file system without these attributes does
  // not show up as failures of the library.
  void SetUp() override {
    if (!posix::testing::KeepsUserXattrs(folder_.path())) {
      GTEST_SKIP() << "the file system of " << folder_.path()
                   << " keeps no user extended attributes, where hidden and system live";
    }
  }

  // Gives back the full path, so that a call can stand directly inside chmod or SetDosAttrib.
  std::string Make(const std::string& name, const std::string& bytes = "x") {
    return folder_.Make(name, bytes);
  }
  unsigned Mode(const std::string& path) { return FileMode(path); }

  // Each call uses the same file name but a new, empty list. LoadList appends, so a list kept
  // between calls would carry the items of the case before.
  Items Load(const std::string& bytes) {
    std::string path = Make("load.txt", bytes);
    MemoryListControl list;
    LoadList(path, list);
    return list.items();
  }

  // Declared before system_, so it is built first and outlives the system that works on its files.
  posix::testing::TempFolder folder_;
  RealSystem system_;
};

TEST_F(FilesTest, FileTestFindsFilesThatAreNeitherHiddenNorSystemNorFolders) {
  Make("plain.txt");
  chmod(Make("readonly.txt").c_str(), 0444);
  // The attribute is a hexadecimal bit set: 0x2 is hidden, 0x4 is system, and 0x22 is hidden
  // together with archive (0x20). Archive makes no difference to the file test.
  SetDosAttrib(Make("hidden.txt"), "0x2");
  SetDosAttrib(Make("system.dat"), "0x4");
  SetDosAttrib(Make("hidden.log"), "0x22");
  std::filesystem::create_directory(folder_ / "folder");
  // A pattern passes when at least one of its matches passes. "*.txt" also matches hidden.txt, but
  // plain.txt and readonly.txt are enough, while "*.log" reaches only hidden.log and "fold*" only
  // the folder.
  const struct {
    const char* name;
    std::string path;
    bool expected;
  } kCases[] = {
      {"empty path", "", false},
      {"plain file", folder_ / "plain.txt", true},
      {"read-only file", folder_ / "readonly.txt", true},
      {"hidden file", folder_ / "hidden.txt", false},
      {"system file", folder_ / "system.dat", false},
      {"folder", folder_ / "folder", false},
      {"missing file", folder_ / "missing.txt", false},
      {"wildcard finding a plain file among hidden ones", folder_ / "*.txt", true},
      {"wildcard finding only hidden and system files", folder_ / "*.log", false},
      {"wildcard finding only a system file", folder_ / "s?stem.*", false},
      {"question mark", folder_ / "p?ain.txt", true},
      {"wildcard finding a folder only", folder_ / "fold*", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(FileExists(c.path), c.expected) << c.name;
}

TEST_F(FilesTest, AttributesAreReadAndSetWhole) {
  std::string path = Make("f.txt");
  EXPECT_EQ(ReadFileAttributes(path), kArchive) << "a new file";
  EXPECT_EQ(ReadFileAttributes(folder_ / "missing"), 0);

  // The setters replace the whole attribute set. A new file counts as archive, and the result is
  // read-only alone, not read-only added to archive.
  MakeFileReadOnly(path);
  EXPECT_EQ(ReadFileAttributes(path), kReadOnly) << "archive is cleared";
  // 0222 covers the write bits of owner, group and others, and all must be off. The check after
  // clearing asks only for the owner's bit, 0200.
  EXPECT_EQ(Mode(path) & 0222, 0u);

  ClearFileAttributes(path);
  EXPECT_EQ(ReadFileAttributes(path), 0);
  EXPECT_NE(Mode(path) & 0200, 0u) << "writable again";

  // Read-only shows in the mode bits and not in the stored attribute, so the stored text goes from
  // 0x20 to 0x0 although the file has just been made read-only.
  SetDosAttrib(path, "0x20");
  MakeFileReadOnly(path);
  EXPECT_EQ(DosAttrib(path), "0x0") << "archive is cleared";

  SetDosAttrib(path, "0x4");
  ClearFileAttributes(path);
  EXPECT_EQ(DosAttrib(path), "0x4") << "a system file fails the file test: left alone";
  // Takes the system attribute off, so that the file passes the file test again before it is
  // hidden.
  SetDosAttrib(path, "0x0");

  // DosAttrib looks at the stored attribute itself. ReadFileAttributes could not tell the cases
  // apart: it gives 0 for a file with no attributes, for a missing one and for a hidden one.
  HideFile(path);
  EXPECT_EQ(DosAttrib(path), "0x2");
  EXPECT_NE(Mode(path) & 0200, 0u) << "hiding clears read-only";
  EXPECT_EQ(ReadFileAttributes(path), 0) << "a hidden file fails the file test";
}

TEST_F(FilesTest, ClearingAHiddenFileLeavesItHidden) {
  std::string path = Make("f.txt");
  HideFile(path);
  // Hiding cannot be undone this way: the hidden file fails the file test, so the call leaves it
  // alone and 0x2 stays.
  ClearFileAttributes(path);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(DosAttrib(path), "0x2");
}

TEST_F(FilesTest, SettersNeedOneFileNotAPattern) {
  std::string path = Make("f.txt");
  // Both patterns match f.txt, and FileExists accepts patterns, but a setter must not act through
  // one. The archive attribute still being there shows that neither call touched the file.
  MakeFileReadOnly(folder_ / "*.txt");
  HideFile(folder_ / "f.tx?");
  EXPECT_EQ(ReadFileAttributes(path), kArchive);
  EXPECT_EQ(ReadFileAttributes(folder_ / "*.txt"), 0);
}

TEST_F(FilesTest, TextControlRoundTripsInCodePage1252) {
  std::string path = folder_ / "text.txt";
  MemoryTextControl saved("hi");
  SaveTextControl(saved, path);
  EXPECT_EQ(ReadBytes(path), "hi\r\n");

  // The control holds UTF-8 and the file code page 1252: the two bytes C3 A9 become E9, and the
  // three bytes E2 82 AC become 80.
  saved.SetText("caf\xC3\xA9 \xE2\x82\xAC\r\nline two");
  SaveTextControl(saved, path);
  EXPECT_EQ(ReadBytes(path), "caf\xE9 \x80\r\nline two\r\n");
  // Starts with other text to show that loading a text control replaces its content, where loading
  // a list adds to it.
  MemoryTextControl loaded("old");
  LoadTextControl(loaded, path);
  // The line end that the save adds is not taken off by the load, so the text comes back longer by
  // one CR LF.
  EXPECT_EQ(loaded.Text(), saved.Text() + "\r\n");

  LoadTextControl(loaded, folder_ / "missing.txt");
  EXPECT_EQ(loaded.Text(), "") << "a missing file clears the control";
}

TEST_F(FilesTest, ListRoundTripsByteForByte) {
  std::string path = folder_ / "list.txt";
  SaveList(path, MemoryListControl({"alpha", "beta"}));
  EXPECT_EQ(ReadBytes(path), "alpha\r\nbeta\r\n");

  MemoryListControl list({"already"});
  LoadList(path, list);
  EXPECT_EQ(list.items(), (Items{"already", "alpha", "beta"})) << "items are appended";

  // The last item is written as two literals because a hexadecimal escape takes every hex digit
  // that follows: in one literal the "e" would become part of \x9F. The empty item must survive as
  // an empty line.
  MemoryListControl accents({"\xC3\xA9t\xC3\xA9", "",
                             "Stra\xC3\x9F"
                             "e*1"});
  SaveList(path, accents);
  std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes,
            "\xE9t\xE9\r\n\r\nStra\xDF"
            "e*1\r\n");
  MemoryListControl back;
  LoadList(path, back);
  EXPECT_EQ(back.items(), accents.items());
  // Saving what was loaded must give the same bytes again, so that repeated loads and saves do not
  // change a file.
  SaveList(path, back);
  EXPECT_EQ(ReadBytes(path), bytes);

  MemoryListControl untouched({"x"});
  LoadList(folder_ / "missing.txt", untouched);
  EXPECT_EQ(untouched.items(), Items{"x"}) << "a missing file adds nothing";
}

TEST_F(FilesTest, ItemSyntax) {
  // The file column is in code page 1252 and the expected items are in UTF-8. A line end closes an
  // item rather than opening the next: in "a,\r\nb\r\n" the comma ends "a", the first line end
  // closes an empty item, the second closes "b", and no fourth item follows.
  const struct {
    const char* name;
    std::string file;
    Items expected;
  } kCases[] = {
      {"comma splits a line", "a, b\r\n", {"a", "b"}},
      {"quotes go", "\"x\"\r\n", {"x"}},
      {"quotes hold commas", "\"a, b\",c\r\n", {"a, b", "c"}},
      {"leading blanks skipped, trailing kept", "  lead  \r\n", {"lead  "}},
      {"tabs are text", "\ta\tb\r\n", {"\ta\tb"}},
      {"last line without a line end", "one\r\ntwo", {"one", "two"}},
      {"empty lines are empty items", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a comma before the line end ends an empty item", "a,\r\nb\r\n", {"a", "", "b"}},
      {"text after a closing quote is dropped", "\"q\" tail,next\r\n", {"q", "next"}},
      {"quoted item spans lines", "\"one\r\ntwo\"\r\nthree\r\n", {"one\r\ntwo", "three"}},
      {"unterminated quote runs to the end", "\"open, still\r\nmore\r\n", {"open, still\r\nmore"}},
      {"LF and CR alone end lines too", "a\nb\rc", {"a", "b", "c"}},
      {"empty file", "", {}},
      {"code page 1252", "\xE9\x80\r\n", {"\xC3\xA9\xE2\x82\xAC"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Load(c.file), c.expected) << c.name;
}

TEST_F(FilesTest, PairsRoundTripAndSplitAtTheFirstStar) {
  std::string path = folder_ / "pairs.txt";
  SaveListPair(path, MemoryListControl({"alice", "bob"}), MemoryListControl({"1", "2"}));
  EXPECT_EQ(ReadBytes(path), "alice*1\r\nbob*2\r\n");
  MemoryListControl first, second;
  LoadListPair(path, first, second);
  EXPECT_EQ(first.items(), (Items{"alice", "bob"}));
  EXPECT_EQ(second.items(), (Items{"1", "2"}));

  // The first list sets the number of lines: "b" has no partner, so its line is "b*", with the
  // star still there for the load to split at.
  SaveListPair(path, MemoryListControl({"a", "b"}), MemoryListControl({"1"}));
  EXPECT_EQ(ReadBytes(path), "a*1\r\nb*\r\n") << "a shorter second list gives empty texts";

  // Only the first star splits, so "x*y*z" gives "x" and "y*z". A line without a star goes whole
  // into the second list with an empty text in the first, which keeps the two lists equally long.
  WriteBytes(path, "x*y*z\r\nno star\r\n");
  MemoryListControl a, b;
  LoadListPair(path, a, b);
  EXPECT_EQ(a.items(), (Items{"x", ""}));
  EXPECT_EQ(b.items(), (Items{"y*z", "no star"}));
}

// Counts the times the pump ran, and what the list held each time.
class CountingSource : public EventSource {
 public:
  // Keeps a reference, so the list must outlive the source.
  explicit CountingSource(const MemoryListControl& list) : list_(list) {}
  // Records the list's length at the moment the pump runs. It returns false since it has no events
  // of its own to run.
  bool RunPending() override {
    counts_.push_back(list_.ListCount());
    return false;
  }
  bool HasPending() const override { return false; }
  const std::vector<int>& counts() const { return counts_; }

 private:
  const MemoryListControl& list_;
  std::vector<int> counts_;
};

TEST_F(FilesTest, LoadingLetsEventsRunOncePerItemBeforeItIsAdded) {
  // Three items on two lines, which shows that the pump runs per item and not per line. The counts
  // 0, 1, 2 are the lengths just before "a", "b" and "c" are added.
  std::string path = Make("list.txt", "a\r\nb,c\r\n");
  MemoryListControl list;
  CountingSource source(list);
  AddEventSource(&source);
  LoadList(path, list);
  // The source is a local object registered by its address, so it is taken out before it goes out
  // of scope.
  RemoveEventSource(&source);
  EXPECT_EQ(source.counts(), (std::vector<int>{0, 1, 2}));
}

TEST_F(FilesTest, SavesLeaveReadOnlyFilesAsTheyWere) {
  std::string path = Make("f.txt", "old\r\n");
  // Root may write to a file of mode 0444, so when the tests run as root the permissions alone
  // would not stop the saves; the read-only state itself has to.
  chmod(path.c_str(), 0444);
  SaveTextControl(MemoryTextControl("new"), path);
  SaveList(path, MemoryListControl({"new"}));
  SaveListPair(path, MemoryListControl({"a"}), MemoryListControl({"b"}));
  WriteIni("S", "K", "v", path);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(Mode(path), 0444u);
  EXPECT_EQ(FolderNames(folder_.path()), Items{"f.txt"});
}

TEST_F(FilesTest, AFileSavedOverKeepsItsAttributes) {
  std::string path = Make("f.txt", "old\r\n");
  chmod(path.c_str(), 0640);
  // 0x6 is hidden and system together. Such a file fails the file test, yet a save must still
  // write it and keep both its attributes and its mode.
  SetDosAttrib(path, "0x6");
  SaveList(path, MemoryListControl({"new"}));
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(DosAttrib(path), "0x6");
  EXPECT_EQ(Mode(path), 0640u);
}

TEST_F(FilesTest, ASaveThatFailsPartWayLeavesTheFormerFileWhole) {
  std::string path = folder_ / "list.txt";
  SaveList(path, MemoryListControl({"first", "second"}));
  const std::string before = ReadBytes(path);
  // 20000 items of 22 characters, each with CR LF, make 480000 bytes, far over the limit of 8192
  // set below. The former file has only 15 bytes.
  Items many(20000, "an item of some length");
  {
    // The limit lasts for the block, so the checks after it run without it.
    posix::testing::FileSizeLimit disk_full(8192);
    SaveList(path, MemoryListControl(many));
    SaveListPair(path, MemoryListControl(many), MemoryListControl(many));
    SaveTextControl(MemoryTextControl(std::string(100000, 't')), path);
    WriteIni("Section", "KEY", std::string(100000, 'v'), path);
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(FolderNames(folder_.path()), Items{"list.txt"}) << "no half-written file is left";
}

// The four kinds of save, each of a file that holds "old" before.
const struct {
  // Serves as a label and, in the test of the user's own folder, as a file name, so it must be
  // unique and valid as one.
  const char* name;
  // Must change a file that holds "old": the in-place test asserts that the result differs, or a
  // save that did nothing would pass.
  std::function<void(const std::string& path)> save;
} kSaves[] = {
    {"text", [](const std::string& path) { SaveTextControl(MemoryTextControl("new"), path); }},
    {"list",
     [](const std::string& path) {
       SaveList(path, MemoryListControl({"a", "b"}));
     }},
    {"pair",
     [](const std::string& path) {
       SaveListPair(path, MemoryListControl({"a"}), MemoryListControl({"1"}));
     }},
    {"ini", [](const std::string& path) { WriteIni("Section", "Key", "value", path); }},
};

// Where a save cannot put a new file in place of the old one without harm, it writes the file
// in place, as the platform's own save does: the user's own file in a folder that refuses new
// files, and a shared file that the user may write but does not own (a new file put in its
// place would be the user's). Run as a user without privilege, whose permissions hold.
TEST_F(FilesTest, SavesThatCannotReplaceTheFileWriteItInPlace) {
  const posix::testing::TestUser user = UnprivilegedUser();
  const uid_t someone_else = getuid();  // root, where the user is another
  chmod(folder_.path().c_str(), 0755);  // the user may pass through
  const struct {
    const char* name;
    mode_t folder_mode;
    // Compared with the owner after the save: a new file put in place by the user would carry the
    // user's id instead.
    uid_t file_owner;
    mode_t file_mode;
  } kPlaces[] = {
      {"own file, folder refuses new files", 0555, user.uid, 0644},
      {"shared file, folder open to all", 0777, someone_else, 0666},
      {"shared file, folder open to all with the sticky bit", 01777, someone_else, 0666},
  };
  int n = 0;
  bool left_out = false;
  // The places block replacement in different ways. Mode 0555 refuses new files. Mode 0777 allows
  // them, but the file would change owner. With the sticky bit a new file can be made, but a user
  // who owns neither the old file nor the folder may not rename over it.
  for (const auto& place : kPlaces) {
    if (place.file_owner == someone_else && !user.other_than_caller) {
      left_out = true;  // only root makes a file of someone else's
      continue;
    }
    for (const auto& save : kSaves) {
      const std::string label = std::string(place.name) + ", " + save.name;
      // What the save writes where nothing is in its way.
      const std::string reference = Make("reference" + std::to_string(n), "old\r\n");
      // The expected bytes come from a real save, not from a literal, because the ini save keeps
      // the other lines of a file and so its result depends on the old content. Both files
      // therefore start with the same bytes.
      save.save(reference);
      const std::string expected = ReadBytes(reference);
      ASSERT_NE(expected, "old\r\n") << label;

      const std::string folder = folder_ / ("shared" + std::to_string(n++));
      std::filesystem::create_directory(folder);
      const std::string path = folder + "/f.txt";
      WriteBytes(path, "old\r\n");
      ASSERT_EQ(chown(path.c_str(), place.file_owner, user.gid), 0) << label;
      chmod(path.c_str(), place.file_mode);
      // The folder's mode comes last: once it is 0555, an ordinary user could no longer create
      // f.txt in it.
      chmod(folder.c_str(), place.folder_mode);

      EXPECT_TRUE(RunAsUnprivilegedUser([&] {
        save.save(path);
        return true;
      })) << label;
      EXPECT_EQ(ReadBytes(path), expected) << label;
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0) << label;
      EXPECT_EQ(st.st_uid, place.file_owner) << label << ": the owner stays";
      EXPECT_EQ(st.st_mode & 07777, place.file_mode) << label;
      EXPECT_EQ(FolderNames(folder), Items{"f.txt"}) << label;
    }
  }
  // The skip is reported only after the loop, so the places that could be tested have been.
  if (left_out) GTEST_SKIP() << "the shared files need the tests to run as root";
}

// Where the folder takes new files and the file is the user's, the save still goes by a new
// file put in place: a failure part-way leaves the former file whole.
TEST_F(FilesTest, TheUsersOwnFileInTheUsersFolderIsStillReplacedWhole) {
  const posix::testing::TestUser user = UnprivilegedUser();
  chmod(folder_.path().c_str(), 0755);
  const std::string folder = folder_ / "own";
  std::filesystem::create_directory(folder);
  // The user owns the folder as well as the file, so nothing stands in the way of making a new
  // file there and renaming it.
  ASSERT_EQ(chown(folder.c_str(), user.uid, user.gid), 0);
  for (const auto& save : kSaves) {
    const std::string path = folder + "/" + save.name + ".txt";
    WriteBytes(path, "old\r\n");
    ASSERT_EQ(chown(path.c_str(), user.uid, user.gid), 0);
    EXPECT_TRUE(RunAsUnprivilegedUser([&] {
      // Two bytes are too few for any of the saves, the shortest of which writes five ("new\r\n"),
      // so each one must fail part-way.
      posix::testing::FileSizeLimit disk_full(2);
      save.save(path);
      return true;
    })) << save.name;
    EXPECT_EQ(ReadBytes(path), "old\r\n") << save.name;
  }
  // Just the four files: the failed saves have removed their unfinished ones.
  EXPECT_EQ(FolderNames(folder), (Items{"ini.txt", "list.txt", "pair.txt", "text.txt"}));
}

// Lists the item syntax and the saves must hold on (files_fuzz checks them on whatever libFuzzer
// makes up): a list file's text whose NUL bytes also separate the items of a list to save. The
// inputs it found to break them stay here by name.
TEST(ListFileProperties, HoldOnTheseInputs) {
  using namespace std::string_literals;
  posix::testing::TempFolder folder;
  RealSystem system;
  struct Case {
    const char* name;
    // Cases with NUL bytes need the s suffix: a plain literal would end at its first NUL when
    // turned into a string.
    std::string data;
  };
  // Cut at its NUL bytes, the data of "items" gives "a", "b*c", an empty item, "*", "d e" and one
  // of three bytes above 7F. The stars matter for pairs, where the first one splits a line.
  const Case cases[] = {
      {"empty", ""},
      {"one item", "alpha"},
      {"items", "a\0b*c\0\0*\0d e\0\xE9\x80\x81"s},
      {"separators and quotes", "a,b\r\n\"c,\r\nd\"x,\n e\r\"f"s},
      {"unterminated quote", "a\0\"b,c\r\n"s},
      {"leading blanks", "  a\0 b\0\t c"s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckListFileProperties(c.data, folder.path()), "") << c.name;
}

}  // namespace
}  // namespace idle
