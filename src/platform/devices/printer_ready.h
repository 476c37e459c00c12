// The printer readiness test: would output sent to this printer name be accepted now? A port
// routed elsewhere (LYMVEX_LPT1 ... LYMVEX_COM4) is as ready as its target, and a target file
// not made yet as its folder, where the report will make it; of the ports' own devices only the
// parallel ports LPT1 to LPT3 can ever be ready.
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

// The name is a port name as the user gave it ("LPT2", "lpt2 "), compared without case and
// trailing blanks. Opening and the status query never block, and nothing is written or created.
bool PrinterReady(std::string_view name);

// The same test for a path already resolved: a printer device that opens for writing without
// blocking and whose status reports no fault, a regular file that opens for writing, or a FIFO
// that has a reader.
// A FIFO found ready stays open, so that its reader does not see the end of the output before
// the output: TakeHeldOutput hands that descriptor (non-blocking) to the output that follows.
bool OutputPathReady(const std::string& path);

// Whether a readiness test keeps a descriptor open on the FIFO at Path; if so, it is handed over
// in fd (the caller's from now on), or fd is -1 with errno set when the FIFO has lost its reader.
bool TakeHeldOutput(const std::string& path, int& fd);

}  // namespace lymvex::platform
