#include "batch/batch_many.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/files/directory.h"
#include "platform/files/file_identity.h"
#include "platform/process/program_end.h"
#include "platform/process/worker_pool.h"
#include "report/data_report.h"
#include "report/document_run.h"
#include "report/window_index.h"
#include "text/escape_controls.h"

namespace lymvex {

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int StandardError = 2;
constexpr size_t BarWidth = 30;
constexpr size_t ShownNameWidth = 30;
constexpr size_t UnknownWidth = 80;
// What a worker may keep of a large source's memory before a fresh one takes its place: far more
// than a worker's own growth over ordinary sources, far less than a large source takes.
constexpr size_t WorkerGrowthLimit = 4u << 20;

// The characters of UTF-8 text (each taken as one column).
size_t Characters(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return n;
}

// The last `width` characters of the text, "..." first when it had more.
std::string LastCharacters(const std::string& text, size_t width) {
  if (Characters(text) <= width) return text;
  if (width <= 3) return std::string(width, '.');
  size_t start = text.size();
  for (size_t kept = 0; kept < width - 3 && start > 0;) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xc0) != 0x80) ++kept;
  }
  return "..." + text.substr(start);
}

// The progress line on a terminal: cleared before anything else is said, drawn again after. It
// fits the terminal's width as it is at each drawing, short of the last column (where a
// character would wrap the line on some terminals and leave it behind at the next drawing): the
// bar narrows, then the name, then both go.
class Progress {
 public:
  Progress(size_t total, bool shown) : total_(total), shown_(shown) {}
  void Clear() {
    if (shown_) std::fputs("\r\x1b[K", stderr);
  }
  void Draw(size_t done, const std::string& name) {
    if (!shown_) return;
    const int columns = platform::TerminalColumns(StandardError);
    const size_t room = (columns > 0 ? static_cast<size_t>(columns) : UnknownWidth) - 1;
    const std::string counts = std::to_string(done) + "/" + std::to_string(total_);
    const size_t bar = std::min(BarWidth, room * 2 / 5);
    std::string line = counts;
    if (bar > 0 && bar + 3 + counts.size() <= room) {
      const size_t filled = total_ == 0 ? bar : done * bar / total_;
      line = "[" + std::string(filled, '#') + std::string(bar - filled, '.') + "] " + counts;
    }
    if (line.size() > room) line.resize(room);
    const size_t name_room = std::min(ShownNameWidth, room - line.size());
    if (name_room >= 5) line += " " + LastCharacters(EscapeControls(name), name_room - 1);
    std::fprintf(stderr, "\r\x1b[K%s", line.c_str());
    std::fflush(stderr);
  }

 private:
  size_t total_;
  bool shown_;
};

std::string ReportPathFor(const std::string& directory, const std::string& source,
                          const ReportFormat& format) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + ReportNameFor(source, format);
}

// The index of the windows documented, beside their pages: index.html and index.json.
bool WriteWindowIndex(const ManySources& work, const std::vector<bool>& documented) {
  std::vector<IndexedWindow> windows;
  for (size_t i = 0; i < work.Sources.size(); ++i) {
    if (!documented[i]) continue;
    for (IndexedWindow& window : WindowsOfSource(work.Sources[i], work.Common.Options.AllScreens,
                                                 work.Common.Options.Encoding)) {
      window.Source = work.Sources[i];
      window.Report = ReportNameFor(work.Sources[i], *work.Common.Format);
      windows.push_back(std::move(window));
    }
  }
  const std::pair<const char*, std::string> documents[] = {{".html", WindowIndexHtml(windows)},
                                                           {".json", WindowIndexJson(windows)}};
  for (const auto& [extension, document] : documents) {
    std::string path = work.Directory;
    if (!path.empty() && path.back() != '/') path += '/';
    path += std::string(WindowIndexName) + extension;
    // A run of its own for the index, which reads no source and no work file.
    KeyedWorkFile no_work_file("");
    DocumentRun run(no_work_file);
    run.ReportDevice = path;
    ReportRun print;
    print.OnOpenFailure = ReportOpenFailure::Fail;
    print.Place.Links = platform::LinkAtName::Replaced;
    if (WriteDocument(run, print, document) != ReportEnd::Completed) {
      Tell(ErrorLine(path));
      return false;
    }
  }
  return true;
}

}  // namespace

bool WritesWindowIndex(const BatchReportRequest& common) {
  return common.Options.Windows && common.Format && common.Format->Name == "html";
}

std::string ReportNameFor(const std::string& source, const ReportFormat& format) {
  return std::filesystem::path(source).filename().stem().string() + std::string(format.Extension);
}

std::string CheckManySources(const std::vector<std::string>& sources, bool index) {
  std::map<std::string, std::string> first_by_report;
  for (const std::string& source : sources) {
    if (source == "-") return "standard input has no name to give its report in a folder";
    const std::string name = std::filesystem::path(source).filename().string();
    if (name.empty() || name == "." || name == "..") return source + " names no file";
    if (index && std::filesystem::path(source).filename().stem() == WindowIndexName) {
      return source + " would be reported under the name of the folder's index";
    }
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
    Tell(work.Directory + ": " + unusable);
    return ExitFailed;
  }
  const size_t total = work.Sources.size();
  std::vector<bool> documented(total, false);
  Progress progress(total, platform::IsTerminal(StandardError));
  std::optional<BatchSession> session;  // each worker's own, made at its first source
  size_t done = 0, failed = 0, no_designer_screen = 0;
  std::string current;

  // The sources by identity, taken before any report is written.
  auto sources = std::make_shared<platform::FilesById>();
  for (const std::string& source : work.Sources) {
    if (const std::optional<platform::FileId> id = platform::IdOf(source))
      sources->emplace(*id, source);
  }

  platform::WorkerJobs jobs;
  jobs.Count = total;
  jobs.RetireAfterGrowth = WorkerGrowthLimit;
  jobs.Run = [&](size_t index) {
    if (!session) session.emplace();
    BatchReportRequest request = work.Common;
    request.Source = work.Sources[index];
    request.Report = ReportPathFor(work.Directory, request.Source, *work.Common.Format);
    request.HasReport = true;
    // The report takes the place of whatever stands at its name, a link too, as rsync's copy
    // does, and never that of a source of this run.
    request.Place.Links = platform::LinkAtName::Replaced;
    request.Place.Sources = sources;
    return session->Document(request);
  };
  jobs.WorkerEnd = [&] { session.reset(); };
  // A report takes its place whole or not at all (a file left by an earlier run keeps its
  // content until then), so a worker cut short leaves nothing to delete here.
  jobs.Started = [&](size_t index) {
    current = work.Sources[index];
    progress.Draw(done, current);
  };
  jobs.Said = [&](std::string_view line) {
    progress.Clear();
    std::fprintf(stderr, "%s\n", EscapeControls(line).c_str());
    progress.Draw(done, current);
  };
  jobs.Done = [&](size_t index, int code) {
    ++done;
    documented[index] = code == ExitDone;
    if (code == BatchNoDesignerScreen) {
      ++no_designer_screen;
    } else if (code != ExitDone) {
      ++failed;
    }
    progress.Draw(done, current);
  };
  jobs.Lost = [&](size_t index, const std::string& how) {
    ++done;
    ++failed;
    progress.Clear();
    Tell(work.Sources[index] + ": the worker documenting it ended unexpectedly: " + how);
    progress.Draw(done, current);
  };
  jobs.Unstarted = [&](size_t index, int error) {
    ++done;
    ++failed;
    progress.Clear();
    Tell(work.Sources[index] +
         ": no worker could be started to document it: " + std::strerror(error));
    progress.Draw(done, current);
  };

  const platform::WorkEnd end = platform::RunInWorkers(jobs, work.Jobs);
  progress.Clear();
  if (end.Signal != 0) platform::EndBySignal(end.Signal);
  if (end.Error != 0) {
    Tell(std::string("the workers could not be followed: ") + end.Call + ": " +
         std::strerror(end.Error));
    return ExitFailed;
  }
  // Sources whose hand-written screens the designer's form passed over are counted apart: their
  // reports hold only the notice.
  std::string apart;
  if (no_designer_screen > 0) {
    apart = std::to_string(no_designer_screen) + " with no SCREEN in the designer's form, ";
  }
  std::fprintf(stderr, "%zu documented, %s%zu failed\n", done - failed - no_designer_screen,
               apart.c_str(), failed);
  if (WritesWindowIndex(work.Common) && !WriteWindowIndex(work, documented)) return ExitFailed;
  return failed == 0 ? ExitDone : ExitFailed;
}

}  // namespace lymvex
