#include "report/generate_report.h"

namespace lymvex {

namespace {
int calls = 0;
}

// Until the report road exists, the hand-over is only counted; no report is claimed.
void GenerateReport() { ++calls; }

int GenerateReportCalls() { return calls; }
void ResetGenerateReportCalls() { calls = 0; }

}  // namespace lymvex
