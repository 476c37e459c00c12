// The road of a source read as the Windows dialect: its WINDOW and APPLICATION structures, and
// any SCREEN of the DOS dialect beside them as the lenient reading reads it, handed to a format's
// writer in source order (the first structure only unless AllScreens).
#pragma once

#include <memory>

#include "parser/parse_driver.h"
#include "parser/run.h"
#include "report/report_run.h"
#include "report/typed_screen.h"
#include "windows/window_document.h"

namespace lymvex {

// Expects the run's SourceFile open at its first line and the work file open and empty; closes
// SourceFile. Parsed and the end as ParseAndWriteReport tells them; Found whether a structure was
// documented.
ReportEnd WriteWindowsReport(Run& run, FormatWriter& writer, ParseEnd& parsed, bool* found);

// A documented window as the typed screen every format takes.
TypedScreen WindowScreen(std::shared_ptr<const windows::DocumentedWindow> window);

}  // namespace lymvex
