// The opening of the keyed work file, and the report of a file error that ends the program (the
// program ends it: these only tell the user and the caller).
#pragma once

#include <optional>
#include <string_view>

#include "parser/work_file.h"
#include "text/fixed_text.h"

namespace lymvex {

// Opens the file read-write, others denied writing: a missing file is created, damaged keys are
// rebuilt after the user is told. Any other failure is reported and the exit code the program
// must end with is returned (LYMVEX_BADLAYOUT, LYMVEX_REBUILD or 0); nothing with the file open.
std::optional<int> OpenDataFile(KeyedWorkFile& file);
// Asks for streamed writing (a hint: the work file always takes it).
void StreamFile(KeyedWorkFile& file);

// False when the error code is LYMVEX_OK. Otherwise shows the cause (empty: none), the file of the
// last error and the error in the stop message, and returns true.
bool ReportFileError(std::string_view cause);
// The stop message's text for the current error (at most 180 characters).
FixedText FileErrorText(std::string_view cause);

}  // namespace lymvex
