// Whether two names reach one and the same file on disk, whatever their spelling (relative or
// absolute, "./", "..", symbolic or hard links).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lymvex::platform {

// False when either name does not reach an existing file.
bool SameFile(std::string_view first, std::string_view second);

// Whether the open descriptor is the named file (false when the name reaches no file).
bool IsFileOf(int fd, std::string_view name);

// True also for a file not created yet: the two names, made absolute and with their folders'
// ".", ".." and links resolved, name the same place. A link that leads nowhere yet counts as
// the place it leads to.
bool SamePlace(std::string_view first, std::string_view second);

// The absolute place a name reaches, every link followed (a dangling one too); "" when the name
// is blank or cannot be resolved.
std::string ResolvedPlace(std::string_view name);

// True when the name reaches a regular file (not a device, a folder or a pipe).
bool IsRegularFile(std::string_view name);

// Whether the open descriptor fd is a terminal (where text for a terminal is wanted).
bool IsTerminal(int fd);
// The columns of the terminal fd writes to as it says now (it may have been resized), or 0 when
// fd is no terminal or does not tell.
int TerminalColumns(int fd);

// What tells one state of a file from another: which file the name reaches, its size and the
// time of its last change; all 0 when there is none.
struct FileStamp {
  uint64_t Device = 0, Inode = 0, Size = 0;
  int64_t ChangedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(std::string_view name);

}  // namespace lymvex::platform
