#include "batch/batch_many.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/files/directory.h"
#include "platform/files/file_identity.h"
#include "platform/files/temp_report_file.h"
#include "platform/process/worker_pool.h"

namespace lymvex {

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int StandardError = 2;
constexpr int BarWidth = 30;
constexpr size_t ShownNameWidth = 30;

// The progress line on a terminal: cleared before anything else is said, drawn again after.
class Progress {
 public:
  Progress(size_t total, bool shown) : total_(total), shown_(shown) {}
  void Clear() {
    if (shown_) std::fputs("\r\x1b[K", stderr);
  }
  void Draw(size_t done, const std::string& name) {
    if (!shown_) return;
    const int filled = total_ == 0 ? BarWidth : static_cast<int>(done * BarWidth / total_);
    std::string shown = name.size() > ShownNameWidth
                            ? "..." + name.substr(name.size() - (ShownNameWidth - 3))
                            : name;
    std::fprintf(stderr, "\r\x1b[K[%s%s] %zu/%zu %s", std::string(filled, '#').c_str(),
                 std::string(BarWidth - filled, '.').c_str(), done, total_, shown.c_str());
    std::fflush(stderr);
  }

 private:
  size_t total_;
  bool shown_;
};

std::string ReportPathFor(const std::string& directory, const std::string& source,
                          ReportFormat format) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + ReportNameFor(source, format);
}

}  // namespace

std::string ReportNameFor(const std::string& source, ReportFormat format) {
  return std::filesystem::path(source).filename().stem().string() +
         std::string(ReportExtension(format));
}

std::string CheckManySources(const std::vector<std::string>& sources) {
  std::map<std::string, std::string> first_by_report;
  for (const std::string& source : sources) {
    if (source == "-") return "standard input has no name to give its report in a folder";
    const std::string name = std::filesystem::path(source).filename().string();
    if (name.empty() || name == "." || name == "..") return source + " names no file";
    const auto [at, added] = first_by_report.emplace(ReportNameFor(source), source);
    if (!added) {
      return at->second + " and " + source + " would both be reported as " + at->first;
    }
  }
  return "";
}

int RunManySources(const ManySources& work) {
  const std::string unusable = platform::WritableDirectoryProblem(work.Directory);
  if (!unusable.empty()) {
    std::fprintf(stderr, "lymvex-report: %s: %s\n", work.Directory.c_str(), unusable.c_str());
    return ExitFailed;
  }
  const size_t total = work.Sources.size();
  Progress progress(total, platform::IsTerminal(StandardError));
  std::optional<BatchSession> session;  // each worker's own, made at its first source
  size_t done = 0, failed = 0;
  std::string current;

  platform::WorkerJobs jobs;
  jobs.Count = total;
  jobs.Run = [&](size_t index) {
    if (!session) session.emplace();
    BatchReportRequest request = work.Common;
    request.Source = work.Sources[index];
    request.Report = ReportPathFor(work.Directory, request.Source, work.Common.Format);
    request.HasReport = true;
    return session->Document(request);
  };
  jobs.WorkerEnd = [&] { session.reset(); };
  // A report is replaced whole, so one cut short normally leaves the earlier content, which
  // stays; only one written in place (a file system without unnamed files) is seen changed and
  // deleted as partial.
  std::map<size_t, platform::FileStamp> before;
  auto discard_if_partial = [&](size_t index) {
    const std::string report =
        ReportPathFor(work.Directory, work.Sources[index], work.Common.Format);
    if (platform::StampOf(report) != before[index] && platform::IsRegularFile(report)) {
      platform::DeleteFile(report);
    }
  };
  jobs.Started = [&](size_t index) {
    before[index] =
        platform::StampOf(ReportPathFor(work.Directory, work.Sources[index], work.Common.Format));
    current = work.Sources[index];
    progress.Draw(done, current);
  };
  jobs.Said = [&](std::string_view line) {
    progress.Clear();
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    progress.Draw(done, current);
  };
  jobs.Done = [&](size_t index, int code) {
    ++done;
    if (code != ExitDone) {
      ++failed;
      if (code < 0) {
        progress.Clear();
        std::fprintf(stderr, "lymvex-report: %s: the worker documenting it ended unexpectedly\n",
                     work.Sources[index].c_str());
        discard_if_partial(index);
      }
    }
    progress.Draw(done, current);
  };
  jobs.Unfinished = discard_if_partial;

  const int stopped = platform::RunInWorkers(jobs, work.Jobs);
  progress.Clear();
  if (stopped != 0) platform::EndBySignal(stopped);
  std::fprintf(stderr, "%zu documented, %zu failed\n", done - failed, failed);
  return failed == 0 ? ExitDone : ExitFailed;
}

}  // namespace lymvex
