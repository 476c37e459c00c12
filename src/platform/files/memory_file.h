// A file that lives in memory alone (an anonymous memory file): a descriptor to write a report
// to, read back whole, with nothing on any disk or in any folder.
#pragma once

#include <string>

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

}  // namespace lymvex::platform
