// What the batch command and the library share around the parse and the report of one source
// (ParseAndWriteReport): the run's start from its options, and the telling of its errors.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage/source_encoding.h"
#include "platform/files/file_error.h"

namespace lymvex {

struct Run;

// How a source is documented: the same for every source of a call.
struct ReportOptions {
  bool SameId = false;      // as the ticked "Same Id character for all fields" box
  bool Lenient = false;     // the lenient reading of hand-written sources
  bool AllScreens = false;  // every labelled SCREEN of the source, not only the first
  bool Windows = false;     // the Windows dialect: WINDOW and APPLICATION structures too
  platform::SourceEncoding Encoding = platform::SourceEncoding::Cp437;  // as the source is saved
};

// The reading and the screens asked for, into the run's options.
void UseReadingOptions(Run& run, const ReportOptions& options);

// A fresh run started as the interactive program starts it (the error state clear, the Id
// counters as the main dialog sets them at Ok) with the reading asked for.
void StartDocumentRun(Run& run, const ReportOptions& options);

// The current error as one line: "NAME: <system text>", the system's words alone as Unix tools
// print them; a code that did not come from the system shows its code and text. The name's
// control characters show as escapes.
std::string ErrorLine(std::string_view name);
// The same line for a failure a file kept.
std::string ErrorLine(std::string_view name, const platform::FileError& error);

}  // namespace lymvex
