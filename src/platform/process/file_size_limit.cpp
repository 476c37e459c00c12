#include "platform/process/file_size_limit.h"

#include <csignal>

namespace lymvex::platform {

void FailWritesBeyondFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace lymvex::platform
