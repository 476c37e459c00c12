// The documentation of a source screen by screen: the first labelled SCREEN, or with AllScreens
// every one in source order, each in the work file in its turn.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "parser/parse_driver.h"
#include "parser/work_file.h"

namespace lymvex {

// Expects SourceFile open at its first line and the work file open and empty. Each runs after
// every screen is parsed, with the work file holding that screen's records only and
// ProcedureName naming its procedure; Screen counts from 0. A source without a screen gives one
// call with an empty work file and Found false. Each returns false to stop. The Id counters start
// afresh for every screen (StartIdCounters). SourceFile is closed once nothing more is to
// be read, and at the end. A parse that fails (ParseSource tells how) ends the screens before Each
// runs for it, and its end is returned; the file that failed keeps the error (ParseFailure).
ParseEnd ParseEachScreen(Run& run, const std::function<bool(int screen, bool found)>& each);

// Whether the lenient reading finds a labelled SCREEN in the source at path (or in its bytes, for
// a stream read into memory, path naming it), for a source the designer's form found none in, in
// a run of its own over the work file. Expects the work file open; leaves it empty.
bool LenientReadingFindsScreen(KeyedWorkFile& work_file, std::string_view path,
                               const std::string* bytes = nullptr);

}  // namespace lymvex
