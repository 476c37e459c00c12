// The printer dialog: stops the report while a chosen parallel port is not ready, offering Retry
// and Abort.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

// 1 when the user chose Abort (or Esc); 0 when the port became ready or is not a parallel port
// that can be checked (LPT1.TXT, COM1, LPT).
int32_t CheckPrinterReady(const FixedText& device);

}  // namespace lymvex
