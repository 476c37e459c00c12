// The report generator: from the open source file to the printed or viewed report. It expects
// SourceFile open at its first line, InputFileName holding its name and the Id globals set.
#pragma once

namespace lymvex {

void GenerateReport();

// How many times GenerateReport has run in this process (dialog tests observe the hand-over).
int GenerateReportCalls();
void ResetGenerateReportCalls();

}  // namespace lymvex
