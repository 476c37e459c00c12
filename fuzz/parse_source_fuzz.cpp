// Any bytes as a whole source file, parsed into the real work file: the parse must end, close the
// source and never read or write outside its buffers. The work file is made once and emptied for
// every input, as the report does before each parse.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace {

const std::string& SourcePath() {
  static const std::string path = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lymvex-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    lymvex::ScreenFieldFile.Create();
    lymvex::ScreenFieldFile.Open(lymvex::ReadWriteDenyWrite);
    lymvex::ScreenFieldFile.Stream();
    if (lymvex::platform::ErrorCode() != lymvex::platform::LYMVEX_OK) abort();
    return (dir / "source.cla").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  const std::string& source = SourcePath();
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::ResetErrorState();
  SameIdOption = SameIdNumeric = 0;
  StartIdCounters();
  SameIdOption = SameIdNumeric = size > 0 && (data[0] & 1);
  ScreenFieldFile.Empty();
  SourceFile.Open(source, platform::ReadWriteDenyNone);
  if (platform::ErrorCode() != platform::LYMVEX_OK) abort();
  ParseSource();
  if (SourceFile.IsOpen()) abort();
  return 0;
}
