/*
 * Runs the POSIX file calls against real files in a temporary folder and checks both what they
 * return and what they leave on disk. The FileSystemTest cases mostly call their own PosixSystem
 * directly, so they see raw bytes, modes and extended attributes. The later cases go through the
 * free functions of the call layer, which reach whatever system a ScopedSystem has installed, and
 * there text conversion, tracing and observers come into play. Saves are judged by the folder
 * listing as well as by contents, since a save works through a second file that must be gone or
 * renamed at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "idle/platform/call_watch.h"
#include "idle/platform/posix/posix_system.h"
#include "idle/platform/posix/test_support.h"
#include "idle/platform/save_names.h"
#include "idle/platform/system.h"
#include "idle/platform/system_api.h"
#include "idle/platform/trace.h"

namespace idle::posix {
namespace {

using testing::DosAttrib;
using testing::FileMode;
using testing::FolderNames;
using testing::ReadBytes;
using testing::SetDosAttrib;
using testing::TempFolder;
using testing::WriteBytes;

class FileSystemTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the attribute checks do not fail
  // on a file system that cannot store what they set.
  void SetUp() override {
    if (!testing::KeepsUserXattrs(folder_.path())) {
      GTEST_SKIP() << "the file system of " << folder_.path()
                   << " keeps no user extended attributes, where DOS attributes live";
    }
  }

  std::string Make(const std::string& name, const std::string& bytes = "x") {
    return folder_.Make(name, bytes);
  }
  unsigned Mode(const std::string& path) { return FileMode(path); }

  // Every name a search for `pattern` finds, with its attributes.
  std::vector<std::pair<std::string, DWORD>> Search(const std::string& pattern) {
    // Stays empty when the search gives no handle, which is how both "no match" and "missing
    // folder" show up to the callers.
    std::vector<std::pair<std::string, DWORD>> found;
    FindData data;
    HANDLE find = system_.FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
      found.emplace_back(data.cFileName, data.dwFileAttributes);
    } while (system_.FindNextFileA(find, &data));
    // Running out of entries does not release the search: FindNextFileA gives 0 but the handle
    // stays known until it is closed, so the close must still report 1.
    EXPECT_EQ(system_.FindClose(find), 1);
    return found;
  }

  TempFolder folder_;
  PosixSystem system_;
};

TEST_F(FileSystemTest, SearchMatchesWildcardsInTheLastComponentOnly) {
  Make("a.txt");
  Make("b.txt");
  Make("c.log");
  Make("ab.txt");
  // A folder whose name fits the pattern must be found too, and with the directory bit alone: the
  // archive default for entries without a stored attribute is given to non-directories.
  std::filesystem::create_directory(folder_ / "d.txt");
  using Found = std::vector<std::pair<std::string, DWORD>>;
  const DWORD kArchive = FILE_ATTRIBUTE_ARCHIVE;
  const struct {
    const char* name;
    std::string pattern;
    Found expected;
  } kCases[] = {
      {"star",
       folder_ / "*.txt",
       {{"a.txt", kArchive},
        {"ab.txt", kArchive},
        {"b.txt", kArchive},
        {"d.txt", FILE_ATTRIBUTE_DIRECTORY}}},
      {"question mark is one character",
       folder_ / "?.txt",
       {{"a.txt", kArchive}, {"b.txt", kArchive}, {"d.txt", FILE_ATTRIBUTE_DIRECTORY}}},
      {"star dot star is everything", folder_ / "*.*", Search(folder_ / "*")},
      {"exact name", folder_ / "c.log", {{"c.log", kArchive}}},
      {"no match", folder_ / "z*", {}},
      {"missing folder", folder_ / "none/*.txt", {}},
      {"trailing slash names no file", folder_.path() + "/", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Search(c.pattern), c.expected) << c.name;
  }
  // The "*.*" row takes its expected value from a "*" search, so it proves just that the two
  // agree. This count pins the contents: four files and one folder, with "." and ".." left out.
  EXPECT_EQ(Search(folder_ / "*").size(), 5u);
}

TEST_F(FileSystemTest, RelativeSearchLooksInTheCurrentFolder) {
  Make("here.txt");
  // The current folder belongs to the whole process, so it is put back before the first assertion
  // that could leave the test.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  auto found = Search("h*.txt");
  std::filesystem::current_path(before);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first, "here.txt");
}

// The owner's write bit alone decides read-only, and the stored text supplies hidden, system and
// archive. For example "0x26" is 0x20 + 0x4 + 0x2, archive, system and hidden. "0x1" is masked
// down to 0 and so reads as normal, while "junk" does not start with "0x" and falls back to the
// archive default.
TEST_F(FileSystemTest, AttributesComeFromTheModeAndTheDosAttribute) {
  const struct {
    const char* name;
    mode_t mode;
    std::string dos_attrib;  // empty: none set
    DWORD expected;
  } kCases[] = {
      {"plain file reads as archive", 0644, "", FILE_ATTRIBUTE_ARCHIVE},
      {"no owner write is read-only", 0444, "", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
      {"group write alone is still read-only", 0464, "",
       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
      {"hidden", 0644, "0x2", FILE_ATTRIBUTE_HIDDEN},
      {"hidden system archive", 0644, "0x26",
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
      {"zero is normal", 0644, "0x0", FILE_ATTRIBUTE_NORMAL},
      {"read-only bit in the attribute yields to the mode", 0644, "0x1", FILE_ATTRIBUTE_NORMAL},
      {"unreadable text counts as none", 0644, "junk", FILE_ATTRIBUTE_ARCHIVE},
      {"upper-case hex and a closing NUL", 0644, std::string("0X22\0", 5),
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
  };
  int n = 0;
  for (const auto& c : kCases) {
    std::string path = Make("f" + std::to_string(n++));
    // The attribute goes on before the mode, because setting a user attribute needs write
    // permission, which a mode such as 0444 takes away.
    if (!c.dos_attrib.empty()) SetDosAttrib(path, c.dos_attrib);
    chmod(path.c_str(), c.mode);
    EXPECT_EQ(system_.GetFileAttributesA(path.c_str()), c.expected) << c.name;
  }
  std::filesystem::create_directory(folder_ / "dir");
  EXPECT_EQ(system_.GetFileAttributesA((folder_ / "dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(system_.GetFileAttributesA((folder_ / "missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileSystemTest, SetAttributesWritesSambaTextAndTheMode) {
  std::string path = Make("f");
  // Group write is set so that the test can see it go: read-only clears the write bit of owner,
  // group and others, 0664 to 0444.
  chmod(path.c_str(), 0664);

  ASSERT_EQ(system_.SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY), 1);
  EXPECT_EQ(Mode(path), 0444u);
  // Read-only lives in the mode and is not written to the text. The stored zero still matters:
  // without it the file would read back with the archive default.
  EXPECT_EQ(DosAttrib(path), "0x0");
  EXPECT_EQ(system_.GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_READONLY);

  // A read-only file can still be hidden; hiding it also clears read-only.
  ASSERT_EQ(system_.SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN), 1);
  // Clearing read-only gives back the owner's write bit alone, 0444 to 0644. The group write of
  // the first mode is not remembered.
  EXPECT_EQ(Mode(path), 0644u);
  EXPECT_EQ(DosAttrib(path), "0x2");

  ASSERT_EQ(
      system_.SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
      1);
  EXPECT_EQ(DosAttrib(path), "0x26");
  EXPECT_EQ(system_.GetFileAttributesA(path.c_str()),
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                FILE_ATTRIBUTE_ARCHIVE);

  // Normal is turned into an empty set before it is applied, so it clears the stored bits and, as
  // the file is read-only here, makes it writable again.
  ASSERT_EQ(system_.SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL), 1);
  EXPECT_EQ(DosAttrib(path), "0x0");
  EXPECT_EQ(Mode(path), 0644u);
  EXPECT_EQ(system_.GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_NORMAL);

  EXPECT_EQ(system_.SetFileAttributesA((folder_ / "missing").c_str(), 0), 0);
}

TEST_F(FileSystemTest, ReadWholeFileGivesTheBytesAsTheyStand) {
  // The length is given because the text holds a NUL, at which a plain literal would be cut. The
  // CR LF and the bytes above 0x7F must come through unchanged at this level; conversion belongs
  // to the call layer.
  std::string bytes("a\r\nb\0c\xE9\x80", 8);
  std::string path = Make("f", bytes);
  std::string contents = "old";
  ASSERT_EQ(system_.ReadWholeFileA(path.c_str(), &contents), 1);
  EXPECT_EQ(contents, bytes);

  // A read that fails leaves its reason in errno, for the commands to say.
  contents = "old";
  // Cleared first, so that the value checked below must come from this call.
  errno = 0;
  EXPECT_EQ(system_.ReadWholeFileA((folder_ / "missing").c_str(), &contents), 0);
  // The output is emptied before the file is opened, so a caller cannot take old text for the
  // contents of a file that failed to open.
  EXPECT_EQ(contents, "");
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  // Opening a folder for reading succeeds on POSIX, so the refusal comes from the type check after
  // it, and its reason has to outlast the closing of the descriptor.
  EXPECT_EQ(system_.ReadWholeFileA(folder_.path().c_str(), &contents), 0);
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(FileSystemTest, ReplaceCreatesAFileWithTheUsualMode) {
  // The new file is made with 0600 and gets its final mode once it is written: 0666 without the
  // umask's 022 is 0644. Fixing the umask makes that number hold on any machine.
  mode_t mask = umask(022);
  std::string path = folder_ / "new";
  ASSERT_EQ(system_.ReplaceWholeFileA(path.c_str(), "hello\r\n"), 1);
  umask(mask);
  EXPECT_EQ(ReadBytes(path), "hello\r\n");
  EXPECT_EQ(Mode(path), 0644u);
  EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"new"});
  // A missing folder looks at first like a file yet to be created. Making the new file then fails
  // with ENOENT, which is not one of the errors that lead to writing in place.
  EXPECT_EQ(system_.ReplaceWholeFileA((folder_ / "none/f").c_str(), "x"), 0);
}

TEST_F(FileSystemTest, ReplaceKeepsModeAndExtendedAttributes) {
  std::string path = Make("f", "old contents");
  chmod(path.c_str(), 0640);
  SetDosAttrib(path, "0x6");
  // Stored without a closing NUL, as the length 4 says. The zeroed buffer below supplies the end
  // that the string comparison needs.
  setxattr(path.c_str(), "user.comment", "kept", 4, 0);

  // The rename puts a different file under the name, so mode and attributes survive only because
  // they are copied to the new file first.
  ASSERT_EQ(system_.ReplaceWholeFileA(path.c_str(), "new"), 1);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(DosAttrib(path), "0x6");
  char comment[8] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.comment", comment, sizeof comment), 4);
  EXPECT_STREQ(comment, "kept");
  EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"f"});
}

TEST_F(FileSystemTest, ReplaceLeavesReadOnlyFilesAndFoldersAlone) {
  std::string path = Make("f", "old");
  chmod(path.c_str(), 0444);
  // The refusal comes from the mode bit and not from a failed open, so it holds even for a user
  // whom permissions do not stop.
  EXPECT_EQ(system_.ReplaceWholeFileA(path.c_str(), "new"), 0);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Mode(path), 0444u);

  std::filesystem::create_directory(folder_ / "dir");
  EXPECT_EQ(system_.ReplaceWholeFileA((folder_ / "dir").c_str(), "new"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "dir"));
  // Both refusals come before a new file is made, so nothing may have been added to the folder.
  EXPECT_EQ(FolderNames(folder_.path()), (std::vector<std::string>{"dir", "f"}));
}

TEST_F(FileSystemTest, ReplaceThroughALinkReplacesItsTarget) {
  std::string target = Make("target", "old");
  std::filesystem::create_symlink(target, folder_ / "link");
  // The link is resolved before the save: a rename onto the link's own name would put a regular
  // file in its place and leave the target old.
  ASSERT_EQ(system_.ReplaceWholeFileA((folder_ / "link").c_str(), "new"), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link"));
  EXPECT_EQ(ReadBytes(target), "new");
}

TEST_F(FileSystemTest, ReplaceThatFailsPartWayLeavesTheOldFileWhole) {
  std::string old_contents(300, 'o');
  std::string path = Make("f", old_contents);
  std::string new_contents(100000, 'n');
  {
    // The disk "fills" after 4096 bytes of the new file: the write stops part-way.
    testing::FileSizeLimit limit(4096);
    // The new contents are far over the limit, so writing fails before the rename is reached, and
    // the old file has not been touched by then.
    EXPECT_EQ(system_.ReplaceWholeFileA(path.c_str(), new_contents), 0);
  }
  EXPECT_EQ(ReadBytes(path), old_contents);
  EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"f"});
  // Room again: the same save goes through.
  EXPECT_EQ(system_.ReplaceWholeFileA(path.c_str(), new_contents), 1);
  EXPECT_EQ(ReadBytes(path), new_contents);
}

// A save killed part-way leaves its new file beside the target; the next save of the same
// target removes it, and nothing else: not what a killed save of another file left, not the
// user's files that look alike, not the new file of a save that still runs.
TEST_F(FileSystemTest, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
  const std::string list = Make("list.txt", "old list");
  const std::string other = Make("other.txt", "old other");
  const std::string big(100000, 'n');
  // The list is saved twice so that the second save meets what the first one left.
  for (const std::string& path : {list, list, other}) {
    EXPECT_TRUE(
        testing::KilledWhileWriting([&] { system_.ReplaceWholeFileA(path.c_str(), big); }, 4096));
  }
  EXPECT_EQ(ReadBytes(list), "old list");
  // The four names are list.txt, other.txt and one unfinished new file for each. A third file for
  // list.txt would mean that the second save did not clean up.
  std::vector<std::string> left = FolderNames(folder_.path());
  // The second killed save of list.txt cleared what the first left, and left its own.
  ASSERT_EQ(left.size(), 4u);

  const std::vector<std::string> alike = {
      ".list.txt.idle-save-0123456789abcdef",  // the form, without the check
      ".list.txt.Ab12Cd",                      // the form of other programs' saves
      SaveFileName("list.txt", 7).substr(1),   // not hidden
      "list.txt~",
  };
  for (const std::string& name : alike) Make(name, "the user's");
  // The new file of a save of list.txt that runs in another process: it holds the lock.
  const std::string running_name = SaveFileName("list.txt", 1234);
  const std::string running = Make(running_name, "running");
  // A flock belongs to the open file and not to the process, so the lock taken here blocks the
  // clean-up's own open of the same file, just as one held by another process would.
  const int held = open(running.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ASSERT_EQ(system_.ReplaceWholeFileA(list.c_str(), "new list"), 1);
  EXPECT_EQ(ReadBytes(list), "new list");
  std::vector<std::string> expected = {"list.txt", "other.txt", running_name};
  // What the killed save of other.txt left must still be there, while the one for list.txt is
  // expected to be gone.
  for (const std::string& name : left) {
    if (name.find(".other.txt.") == 0) expected.push_back(name);
  }
  expected.insert(expected.end(), alike.begin(), alike.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder_.path()), expected);

  // This is the one descriptor for that open file, so closing it drops the lock, as the end of a
  // process would.
  close(held);  // that save was killed too: the next save clears its file
  ASSERT_EQ(system_.ReplaceWholeFileA(list.c_str(), "newer"), 1);
  EXPECT_FALSE(std::filesystem::exists(running));
  for (const std::string& name : alike) EXPECT_TRUE(std::filesystem::exists(folder_ / name));
}

TEST_F(FileSystemTest, CallLayerConvertsTextsAndPathsToCodePage1252) {
  ScopedSystem installed(&system_);
  std::string path = folder_ / "caf\xC3\xA9.txt";  // UTF-8 name
  // These are the free functions, which convert, and not the methods of system_, which take bytes
  // as they are. The euro sign, three bytes in UTF-8, becomes the single byte 0x80, and é becomes
  // 0xE9.
  ASSERT_EQ(ReplaceWholeFileA(path.c_str(), "\xE2\x82\xAC 5, caf\xC3\xA9, \xE4\xB8\xAD\r\n"), 1);
  // On disk the name and the text are in code page 1252; what it cannot hold became "?".
  EXPECT_EQ(ReadBytes(folder_ / "caf\xE9.txt"), "\x80 5, caf\xE9, ?\r\n");
  std::string back;
  ASSERT_EQ(ReadWholeFileA(path.c_str(), &back), 1);
  // The way back restores the euro sign and é, but the character that became "?" is lost for good.
  EXPECT_EQ(back, "\xE2\x82\xAC 5, caf\xC3\xA9, ?\r\n");

  FindData data;
  HANDLE find = FindFirstFileA((folder_ / "caf*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.cFileName, "caf\xC3\xA9.txt");
  FindClose(find);
}

TEST(SystemCallLayer, WithoutABackendEveryCallFails) {
  // Installing null hides any system the process already has, so the calls below have nothing to
  // reach.
  ScopedSystem none(nullptr);
  FindData data;
  EXPECT_EQ(FindFirstFileA("/", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileAttributesA("/"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(SetFileAttributesA("/", 0), 0);
  std::string contents = "x";
  EXPECT_EQ(ReadWholeFileA("/etc/hostname", &contents), 0);
  EXPECT_EQ(contents, "");
  EXPECT_EQ(ReplaceWholeFileA("/tmp/never-written", "x"), 0);
  // Starts with text in it to show that the buffer is emptied: without a system not even the
  // caller's default is copied.
  char buffer[8] = "junk";
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "default", buffer, sizeof buffer, "f.ini"), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(WritePrivateProfileStringA("s", "k", "v", "/tmp/never-written.ini"), 0);
  EXPECT_EQ(sndPlaySoundA("a.wav", SND_ASYNC), 0);
  // This call returns an error code, so failure is a value other than 0, the reverse of the calls
  // around it.
  EXPECT_NE(mciSendStringA("play \"a.mid\"", nullptr, 0, 0), 0u);
  EXPECT_FALSE(std::filesystem::exists("/tmp/never-written"));
}

TEST(SystemCallLayer, EveryCallWritesOneTraceRecord) {
  TempFolder folder;
  PosixSystem system;
  ScopedSystem installed(&system);
  TraceCapture capture;
  std::string path = folder / "t.ini";
  WritePrivateProfileStringA("Options", "NAME", "abc", path.c_str());
  char buffer[16];
  GetPrivateProfileStringA("Options", "name", "", buffer, sizeof buffer, path.c_str());
  GetFileAttributesA(path.c_str());
  ASSERT_EQ(capture.records().size(), 3u);
  EXPECT_EQ(capture.records()[0].function, "WritePrivateProfileStringA");
  EXPECT_EQ(capture.records()[0].result, "1");
  const TraceRecord& read = capture.records()[1];
  EXPECT_EQ(read.function, "GetPrivateProfileStringA");
  // The output buffer is not among the recorded arguments, but its size, 16, is.
  EXPECT_EQ(read.arguments, "\"Options\", \"name\", \"\", 16, " + TraceText(path));
  // The result holds the length and the text read. The key was written as "NAME" and asked for as
  // "name", so the lookup ignores case.
  EXPECT_EQ(read.result, "3 \"abc\"");
  // 0x20 is the archive bit, the default for a file that has no stored attribute.
  EXPECT_EQ(capture.records()[2].result, "0x20");
}

// What a session needs to tell a failed save from a good one: the observers see each file call
// of the real system with its path and whether it failed.
TEST(SystemCallLayer, AnObserverSeesAFailedWriteAndRead) {
  struct Seen {
    PlatformCall function;
    std::string path;
    bool failed;
    bool operator==(const Seen&) const = default;
  };
  class Watcher final : public CallObserver {
   public:
    void OnSystemCall(const SystemCall& call) override {
      // The path is copied into a string of its own, so the record does not depend on the call's
      // data after the observer returns.
      seen.push_back({call.function, std::string(call.path), call.failed});
    }
    std::vector<Seen> seen;
  };
  TempFolder folder;
  PosixSystem system;
  ScopedSystem installed(&system);
  const std::string saved = folder / "caf\xC3\xA9.txt";
  // The folder in this path is not created, so both writes and the read of it must fail.
  const std::string unsaved = folder / "no folder/list.txt";
  Watcher watcher;
  // Declared after the watcher and so destroyed before it: the observer is withdrawn while the
  // object it points to still exists.
  ScopedCallObserver observing(&watcher);
  EXPECT_EQ(ReplaceWholeFileA(saved.c_str(), "one\r\n"), 1);
  EXPECT_EQ(ReplaceWholeFileA(unsaved.c_str(), "one\r\n"), 0);
  EXPECT_EQ(WritePrivateProfileStringA("S", "k", "v", unsaved.c_str()), 0);
  std::string contents;
  EXPECT_EQ(ReadWholeFileA(saved.c_str(), &contents), 1);
  EXPECT_EQ(ReadWholeFileA(unsaved.c_str(), &contents), 0);
  // Paths are expected as the caller gave them, in UTF-8, although the name on disk is in code
  // page 1252. The order of the records is the order of the calls.
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{
                              {PlatformCall::kReplaceWholeFileA, saved, false},
                              {PlatformCall::kReplaceWholeFileA, unsaved, true},
                              {PlatformCall::kWritePrivateProfileStringA, unsaved, true},
                              {PlatformCall::kReadWholeFileA, saved, false},
                              {PlatformCall::kReadWholeFileA, unsaved, true},
                          }));
}

}  // namespace
}  // namespace idle::posix
