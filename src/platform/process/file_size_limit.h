// A file-size limit (ulimit -f) reached while writing: by default the kernel ends the program
// with SIGXFSZ, leaving a partial report and the work file behind. Ignored, the write fails with
// EFBIG instead, which the program reports and cleans up after like any other write failure.
#pragma once

namespace lymvex::platform {

void FailWritesBeyondFileSizeLimit();

}  // namespace lymvex::platform
