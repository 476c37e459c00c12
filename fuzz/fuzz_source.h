// What the whole-source fuzzers share: each input becomes the source file, read as the program
// reads it (in a RAM folder where there is one), and is parsed into the work file, which is the
// same keyed file in memory, since nothing of it is kept. The folder goes when the fuzzer ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "parser/id_chars.h"
#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace lymvex::fuzzing {

// The work file every input's run documents into.
inline KeyedWorkFile& WorkFile() {
  static KeyedWorkFile file;
  return file;
}

inline std::filesystem::path& SourceFolder() {
  static std::filesystem::path dir;
  return dir;
}

inline const std::string& SourcePath() {
  static const std::string path = [] {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    SourceFolder() = base / ("lymvex-fuzz-" + std::to_string(getpid()));
    fs::create_directories(SourceFolder());
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(SourceFolder(), ignored);
    });
    WorkFile().OpenInMemory();
    WorkFile().Stream();
    if (platform::ErrorCode() != platform::LYMVEX_OK) abort();
    return (SourceFolder() / "source.cla").string();
  }();
  return path;
}

// Writes the input as the source, opens it as the run's and empties the work file, as the report
// does before each parse. The first byte's low bits choose the options: the same Id character,
// the lenient reading, every screen of the file. Run is a fresh run over WorkFile().
inline void StartSource(Run& run, const uint8_t* data, size_t size) {
  const std::string& source = SourcePath();
  // One descriptor for every input: rewritten in place, it costs two system calls.
  static const int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  platform::ResetErrorState();
  StartIdCounters(run);
  const uint8_t flags = size > 0 ? data[0] : 0;
  run.SameIdOption = run.SameIdNumeric = flags & 1;
  run.LenientReading = (flags >> 1) & 1;
  run.AllScreens = (flags >> 2) & 1;
  run.ScreenFieldFile.Empty();
  run.SourceFile.Open(source, platform::ReadWriteDenyNone);
  if (platform::ErrorCode() != platform::LYMVEX_OK) abort();
}

}  // namespace lymvex::fuzzing
