#include "parser/each_screen.h"

#include "parser/id_chars.h"
#include "parser/run.h"
#include "platform/files/file_error.h"

namespace lymvex {

ParseEnd ParseEachScreen(Run& run, const std::function<bool(int screen, bool found)>& each) {
  ParseEnd end = ParseEnd::Done;
  for (int screen = 0;; ++screen) {
    if (screen > 0) {
      // Every screen's Id characters start as the first screen's did.
      StartIdCounters(run);
      run.ScreenFieldFile.Empty();
      if (platform::ErrorCode() != platform::LYMVEX_OK) {
        end = ParseEnd::WorkFileFailed;
        break;
      }
    }
    bool found = false;
    end = ParseNextScreen(run, found);
    if (end != ParseEnd::Done || (!found && screen > 0)) break;
    if (!each(screen, found) || !run.SourceFile.IsOpen()) break;
  }
  // The source stays open only when the reading stopped between screens. The error that ended
  // the parse stays with the file that failed (ParseFailure).
  run.SourceFile.Close();
  return end;
}

bool LenientReadingFindsScreen(KeyedWorkFile& work_file, std::string_view path,
                               const std::string* bytes) {
  // A run of its own: the documentation it answers for is left as it was.
  Run run(work_file);
  run.LenientReading = 1;
  StartIdCounters(run);
  bool found = false;
  if (bytes) {
    run.SourceFile.OpenMemory(*bytes, path);
  } else {
    run.SourceFile.Open(path, platform::ReadOnlyDenyNone);
  }
  if (platform::ErrorCode() == platform::LYMVEX_OK) {
    work_file.Empty();
    if (platform::ErrorCode() == platform::LYMVEX_OK) {
      ParseEachScreen(run, [&found](int, bool screen_found) {
        found = screen_found;
        return false;
      });
    }
  }
  run.SourceFile.Close();
  work_file.Empty();
  return found;
}

}  // namespace lymvex
