// Files of PosixSystem: directory search, attributes, whole-file read and the replacing write.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "idle/platform/posix/posix_system.h"
#include "idle/platform/save_names.h"

namespace idle::posix {
namespace {

constexpr char kDosAttrib[] = "user.DOSATTRIB";
constexpr DWORD kKeptInXattr =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The bits kept in "user.DOSATTRIB", or -1 when the file has none (or it cannot be read).
long long ReadDosAttrib(const std::string& path) {
  char text[64];
  ssize_t n = getxattr(path.c_str(), kDosAttrib, text, sizeof text - 1);
  if (n < 3) return -1;
  text[n] = '\0';
  if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return -1;
  char* end = nullptr;
  unsigned long value = std::strtoul(text + 2, &end, 16);
  if (end == text + 2) return -1;
  return static_cast<long long>(value);
}

DWORD AttributesOf(const std::string& path, const struct stat& st) {
  DWORD attributes = 0;
  bool directory = S_ISDIR(st.st_mode);
  if (directory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  long long dos = ReadDosAttrib(path);
  if (dos >= 0) {
    attributes |= static_cast<DWORD>(dos) & kKeptInXattr;
  } else if (!directory) {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
  }
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;  // no byte taken, and no reason given
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a save writes to: the target of a symbolic link, so that the link stays.
std::string ResolveTarget(const char* file_name) {
  struct stat st;
  if (lstat(file_name, &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(file_name, resolved) != nullptr) return resolved;
  }
  return file_name;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Gives the new file the old one's owner and group, and true when it has them: where it cannot
// (the old file belongs to someone else), putting the new file in its place would change them.
bool TakeOwner(int fd, const struct stat& st) {
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Without privilege only the user's own files and groups can be kept; the check below says.
  }
  struct stat now;
  return fstat(fd, &now) == 0 && now.st_uid == st.st_uid && now.st_gid == st.st_gid;
}

// Gives the new file the old one's mode and user extended attributes (among them the DOS
// attributes), so that a file saved over looks as it did.
void CopyMetadata(const std::string& from, int to_fd, const struct stat& st) {
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size > 0) {
    std::vector<char> names(static_cast<std::size_t>(size));
    size = listxattr(from.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < size;) {
      const char* name = names.data() + at;
      at += static_cast<ssize_t>(std::strlen(name)) + 1;
      if (std::strncmp(name, "user.", 5) != 0) continue;
      ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
      if (length < 0) continue;
      std::vector<char> value(static_cast<std::size_t>(length));
      length = getxattr(from.c_str(), name, value.data(), value.size());
      if (length >= 0) fsetxattr(to_fd, name, value.data(), static_cast<std::size_t>(length), 0);
    }
  }
  fchmod(to_fd, st.st_mode & 07777);  // last: fchown may clear set-id bits
}

std::uint32_t RandomPart() {
  std::uint32_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) {
    return value;
  }
  // Without the kernel's randomness any varying value will do: the file is made exclusively.
  static std::uint32_t counter = 0;
  return static_cast<std::uint32_t>(getpid()) * 2654435761u ^ ++counter ^
         static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&value));
}

// A new, empty file beside the target, named by SaveFileName. It is locked (flock) for as long
// as it is open: a save that still runs holds the lock, and the lock of a killed save is gone.
// Gives the descriptor, or -1 with errno set.
int MakeNewFile(const std::string& folder, const std::string& target_name, std::string* path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    *path = folder + "/" + SaveFileName(target_name, RandomPart());
    const int fd = open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Removes the new files that earlier saves of the target left when they were killed: each one
// whose name SaveFileName gave for this target and that no running save holds locked.
void RemoveLeftNewFiles(const std::string& folder, const std::string& target_name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> left;
  while (dirent* entry = readdir(dir)) {
    if (IsSaveFileName(target_name, entry->d_name)) left.push_back(folder + "/" + entry->d_name);
  }
  closedir(dir);
  for (const std::string& path : left) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held;
    struct stat named;
    // Still the same file under that name once the lock is ours.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      unlink(path.c_str());
    }
    close(fd);
  }
}

// The platform's own save: creates the file, or empties it when it exists, and writes it.
// On failure errno holds the reason of the step that failed.
BOOL WriteInPlace(const std::string& target, bool exists, std::string_view contents) {
  const int flags = O_WRONLY | O_CLOEXEC | (exists ? O_TRUNC : O_CREAT | O_EXCL);
  const int fd = open(target.c_str(), flags, 0666);
  if (fd < 0) return 0;
  const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
  const int error = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = error;
  return written && closed ? 1 : 0;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  // Iterative match with one backtrack point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

HANDLE PosixSystem::FindFirstFileA(const char* file_name, FindData* find_data) {
  if (file_name == nullptr || find_data == nullptr || *file_name == '\0') {
    return INVALID_HANDLE_VALUE;
  }
  std::string path = file_name;
  std::string name = BaseOf(path);
  if (name.empty()) return INVALID_HANDLE_VALUE;
  std::string directory = path.find('/') == std::string::npos ? "." : DirectoryOf(path);
  Search search;
  if (name.find_first_of("*?") == std::string::npos) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return INVALID_HANDLE_VALUE;
    search.entries.push_back({AttributesOf(path, st), name});
  } else {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return INVALID_HANDLE_VALUE;
    while (dirent* entry = readdir(dir)) {
      std::string entry_name = entry->d_name;
      if (entry_name == "." || entry_name == "..") continue;
      if (!WildcardMatch(name, entry_name)) continue;
      std::string entry_path = directory + "/" + entry_name;
      struct stat st;
      if (stat(entry_path.c_str(), &st) != 0) continue;  // a dangling link
      search.entries.push_back({AttributesOf(entry_path, st), entry_name});
    }
    closedir(dir);
    std::sort(search.entries.begin(), search.entries.end(),
              [](const FindData& a, const FindData& b) { return a.cFileName < b.cFileName; });
  }
  if (search.entries.empty()) return INVALID_HANDLE_VALUE;
  *find_data = search.entries[0];
  search.next = 1;
  HANDLE handle = next_search_++;
  searches_[handle] = std::move(search);
  return handle;
}

BOOL PosixSystem::FindNextFileA(HANDLE find, FindData* find_data) {
  auto it = searches_.find(find);
  if (it == searches_.end() || find_data == nullptr) return 0;
  Search& search = it->second;
  if (search.next >= search.entries.size()) return 0;
  *find_data = search.entries[search.next++];
  return 1;
}

BOOL PosixSystem::FindClose(HANDLE find) { return searches_.erase(find) > 0 ? 1 : 0; }

DWORD PosixSystem::GetFileAttributesA(const char* file_name) {
  struct stat st;
  if (file_name == nullptr || stat(file_name, &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(file_name, st);
}

BOOL PosixSystem::SetFileAttributesA(const char* file_name, DWORD attributes) {
  struct stat st;
  if (file_name == nullptr || stat(file_name, &st) != 0) return 0;
  if (attributes == FILE_ATTRIBUTE_NORMAL) attributes = 0;
  mode_t old_mode = st.st_mode & 07777;
  mode_t mode = old_mode;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if ((mode & S_IWUSR) == 0) {
    mode |= S_IWUSR;
  }
  // User extended attributes need write permission: a read-only file is opened up for the
  // moment of the change.
  bool opened_up = (old_mode & S_IWUSR) == 0 && chmod(file_name, old_mode | S_IWUSR) == 0;
  char text[16];
  int length =
      std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(attributes & kKeptInXattr));
  if (setxattr(file_name, kDosAttrib, text, static_cast<std::size_t>(length), 0) != 0) {
    // Without extended attributes the set cannot be kept whole: leave the file as it was.
    if (opened_up) chmod(file_name, old_mode);
    return 0;
  }
  if ((opened_up || mode != old_mode) && chmod(file_name, mode) != 0) return 0;
  return 1;
}

BOOL PosixSystem::ReadWholeFileA(const char* file_name, std::string* contents) {
  if (contents == nullptr) return 0;
  contents->clear();
  if (file_name == nullptr) return 0;
  int fd = open(file_name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    errno = error;  // the reason of the failure, not of the clean-up
    return 0;
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      errno = error;
      return 0;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  *contents = std::move(bytes);
  return 1;
}

// Writes a new file beside the old one and renames it over the old one only when it is whole
// and on disk: a failure at any step (a full disk, a size limit, the program killed) leaves the
// former file as it was. Where that cannot be done, the file is written in place, as the
// platform's own save writes it: when the folder refuses new files (a file of the user's in a
// folder of someone else's), and when the new file could not have the old one's owner and group
// (a shared file that the user may write but does not own), which the rename would change.
// On failure errno holds the reason of the step that failed.
BOOL PosixSystem::ReplaceWholeFileA(const char* file_name, std::string_view contents) {
  if (file_name == nullptr || *file_name == '\0') {
    errno = ENOENT;
    return 0;
  }
  std::string target = ResolveTarget(file_name);
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return 0;
    }
    // A read-only file is not saved over, even by a user whom permissions would not stop.
    if ((st.st_mode & S_IWUSR) == 0) {
      errno = EACCES;
      return 0;
    }
    if (access(target.c_str(), W_OK) != 0) return 0;
  } else if (errno != ENOENT) {
    return 0;
  }
  const std::string folder = DirectoryOf(target);
  const std::string name = BaseOf(target);
  RemoveLeftNewFiles(folder, name);
  std::string temp;
  int fd = MakeNewFile(folder, name, &temp);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return WriteInPlace(target, exists, contents);
    return 0;
  }
  if (exists && !TakeOwner(fd, st)) {
    unlink(temp.c_str());
    close(fd);
    return WriteInPlace(target, exists, contents);
  }
  bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
  if (ok) {
    if (exists) {
      CopyMetadata(target, fd, st);
    } else {
      fchmod(fd, NewFileMode());
    }
  }
  // Renamed while still open, so that the lock holds until the new file is in place; its bytes
  // are on disk already.
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    unlink(temp.c_str());
    close(fd);
    errno = error;
    return 0;
  }
  close(fd);
  int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return 1;
}

}  // namespace idle::posix
