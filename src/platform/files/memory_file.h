// Bytes in memory instead of a file: a memory file (anonymous, on no disk and in no folder) to
// write a report to and read back whole, and a stream read whole into memory.
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

class MemoryFile {
 public:
  // Descriptor() is -1 (the error state set) when no memory file could be made.
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int Descriptor() const { return fd_; }
  // Everything written to it; false (the error state set) when it could not be read.
  bool ReadAll(std::string& bytes) const;

 private:
  int fd_ = -1;
};

// Everything the open descriptor gives up to its end (standard input, a pipe, a FIFO), read as
// a stream into bytes; false with the error state set, the descriptor named by name.
bool ReadStream(int fd, std::string_view name, std::string& bytes);
// Whether the name leads to a stream rather than a file that can be read again: a FIFO, or a
// pipe as /dev/stdin or <(...) give it.
bool IsStream(std::string_view name);
// Opens the stream at name for reading, waiting for a FIFO's writer as cat does, and reads it
// whole as ReadStream does.
bool ReadNamedStream(std::string_view name, std::string& bytes);

}  // namespace lymvex::platform
