#include "dialogs/viewer_loader.h"

#include <string>

#include "platform/files/file_error.h"

namespace lymvex {

namespace {

constexpr uint8_t BarLength = 50;
constexpr int64_t ProgressStep = 100;  // the bar grows at lines starting on a multiple of this
// Behind the first screenful, keys are polled at every so many lines: a few microseconds of
// loading, as quick an answer to a key as a poll a line, at a fraction of its cost.
constexpr int KeyPollStep = 64;

void AdvanceBar(ViewerLoad& load) {
  static const std::string full_bar = " Reading File: " + std::string(BarLength, '\x07');
  constexpr size_t Heading = 15;  // " Reading File: "
  ++load.ProgressCount;
  if (load.ProgressCount == BarLength) {
    load.ProgressCount = 1;
    load.Status = " Reading File:";
  } else {
    load.Status = std::string_view(full_bar).substr(0, Heading + load.ProgressCount);
  }
  if (load.StatusChanged) load.StatusChanged();
}

}  // namespace

ViewerLoadEnd LoadViewerLines(platform::TextFile& file, platform::EntryList& lines,
                              ViewerLoad& load) {
  bool tell_lines = static_cast<bool>(load.LineAdded);
  for (;;) {
    if (!file.Next()) return ViewerLoadEnd::EndOfFile;
    if (file.Length() > ViewerMaxLineLength) return ViewerLoadEnd::LineTooLong;
    if (file.Position() % ProgressStep == 0) AdvanceBar(load);
    if (!lines.Add(file.Line())) {
      // A list that reached its limit is out of memory as far as the user is concerned.
      if (platform::ErrorCode() == platform::LYMVEX_OK) platform::SetError(platform::LYMVEX_NOMEM);
      return ViewerLoadEnd::OutOfMemory;
    }
    if (load.Pages != nullptr) load.Pages->Line(lines.Count(), file.Line());
    if (tell_lines) tell_lines = load.LineAdded(lines.Count());
    const bool poll = tell_lines || lines.Count() % KeyPollStep == 0;
    if (poll && load.StopRequested && load.StopRequested()) return ViewerLoadEnd::Stopped;
  }
}

}  // namespace lymvex
