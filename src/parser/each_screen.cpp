#include "parser/each_screen.h"

#include "parser/parse_driver.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"

namespace lymvex {

namespace {

struct IdCounters {
  FixedText Alpha = AlphaIdCounter;
  FixedText Numeric = NumericIdCounter;
  uint8_t AlphaAscending = AlphaIdAscending;
  uint8_t NumericAscending = NumericIdAscending;

  void Restore() const {
    AlphaIdCounter = Alpha;
    NumericIdCounter = Numeric;
    AlphaIdAscending = AlphaAscending;
    NumericIdAscending = NumericAscending;
  }
};

}  // namespace

ParseEnd ParseEachScreen(const std::function<bool(int screen, bool found)>& each) {
  const IdCounters start;
  ParseEnd end = ParseEnd::Done;
  for (int screen = 0;; ++screen) {
    if (screen > 0) {
      start.Restore();
      ScreenFieldFile.Empty();
      if (platform::ErrorCode() != platform::LYMVEX_OK) {
        end = ParseEnd::WorkFileFailed;
        break;
      }
    }
    bool found = false;
    end = ParseNextScreen(found);
    if (end != ParseEnd::Done || (!found && screen > 0)) break;
    if (!each(screen, found) || !SourceFile.IsOpen()) break;
  }
  // The source stays open only when the reading stopped between screens; closing it keeps the
  // error that ended the parse.
  const platform::SavedError error = platform::SaveError();
  SourceFile.Close();
  platform::RestoreError(error);
  return end;
}

bool LenientReadingFindsScreen(std::string_view path, const std::string* bytes) {
  const uint8_t lenient = LenientReading, all = AllScreens;
  LenientReading = 1;
  AllScreens = 0;
  bool found = false;
  if (bytes) {
    SourceFile.OpenMemory(*bytes, path);
  } else {
    SourceFile.Open(path, platform::ReadOnlyDenyNone);
  }
  if (platform::ErrorCode() == platform::LYMVEX_OK) {
    ScreenFieldFile.Empty();
    if (platform::ErrorCode() == platform::LYMVEX_OK) {
      ParseEachScreen([&found](int, bool screen_found) {
        found = screen_found;
        return false;
      });
    }
  }
  SourceFile.Close();
  ScreenFieldFile.Empty();
  LenientReading = lenient;
  AllScreens = all;
  return found;
}

}  // namespace lymvex
