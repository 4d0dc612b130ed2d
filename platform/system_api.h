#pragma once
// The file, profile (INI) and sound calls the library makes, shaped as the Windows functions
// (kernel32, winmm): the same names, argument order and meaning of 0. Texts and file contents
// are the program's UTF-8; each call converts them to and from the ANSI code page and forwards
// to the installed System backend (system.h). Without a backend every call does nothing and
// fails. Each call makes one trace record while the trace is active, and the call observers
// are told of it (traced_system.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "idle/platform/api.h"

namespace idle {

// File attribute bits.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x0002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x0004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x0010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x0020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x0080;  // given alone, for a file with none of the above
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr HANDLE INVALID_HANDLE_VALUE = ~HANDLE{0};

// MCI errors this layer names (mciSendStringA gives 0 on success).
using MCIERROR = DWORD;
constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = MCIERR_BASE + 10;
constexpr MCIERROR MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 50;

// One entry of a directory search: the name (without its folder) and its attribute bits.
struct FindData {
  DWORD dwFileAttributes = 0;
  std::string cFileName;
};

// kernel32: directory search. `file_name` is a path whose last component may hold the
// wildcards "*" and "?". Every entry that matches is found, directories and hidden files too.
// FindFirstFileA gives INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileA(const char* file_name, FindData* find_data);
BOOL FindNextFileA(HANDLE find, FindData* find_data);
BOOL FindClose(HANDLE find);

// kernel32: attributes. GetFileAttributesA gives INVALID_FILE_ATTRIBUTES for a missing path and
// FILE_ATTRIBUTE_NORMAL for a file without any other bit.
DWORD GetFileAttributesA(const char* file_name);
BOOL SetFileAttributesA(const char* file_name, DWORD attributes);

// A whole text file, opened and closed within the call. ReadWholeFileA gives the file's bytes
// converted from the ANSI code page; on failure it gives FALSE and leaves `contents` empty.
BOOL ReadWholeFileA(const char* file_name, std::string* contents);

// Writes `contents`, converted to the ANSI code page, to a new file beside `file_name` and puts
// it in place of the old one only when it is whole: a failure part-way leaves the former file as
// it was. A read-only file is left alone (FALSE). A file saved over keeps its attributes. Where
// the new file cannot be made (the folder refuses it) or cannot take the old one's place without
// changing its owner (a shared file that the user may write but does not own), the file is
// written in place instead, created or emptied first, as the platform's own save does. The new
// file is named by SaveFileName (save_names.h); a save removes what killed saves of the same
// file left.
BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents);

// kernel32: profile (INI) files. Sections and keys are found without regard to case.
// GetPrivateProfileStringA copies the value (or `default_value` when the file, section or key
// is missing) into `returned`, cut to `size` - 1 bytes, and gives the number of bytes copied,
// without the closing NUL. A null `key_name` lists the section's keys, a null `app_name` the
// file's sections, each name ended by NUL and the list by a second NUL.
DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                               const char* default_value, char* returned, DWORD size,
                               const char* file_name);
// Sets the key's value, creating the file and the section when missing; a null `value` removes
// the key, a null `key_name` the whole section. Other lines are kept as they were.
BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name, const char* value,
                                const char* file_name);

// winmm: sound. sndPlaySoundA plays a wave file (SND_ASYNC: returns at once; SND_NODEFAULT: no
// default sound when the file cannot be played); a null `sound` stops the sound playing.
BOOL sndPlaySoundA(const char* sound, UINT flags);
// An MCI command string, such as "play \"C:\\a.mid\"" or "stop \"C:\\a.mid\"". The reply, if any,
// goes into `return_string` (`return_length` bytes). Gives 0 or an MCI error.
MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                        Hwnd callback);

}  // namespace idle
