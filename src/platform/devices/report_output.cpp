#include "platform/devices/report_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage/cp437.h"
#include "platform/devices/ports.h"
#include "platform/devices/printer_ready.h"
#include "platform/files/error_codes.h"
#include "platform/files/file_error.h"
#include "platform/process/program_end.h"

namespace lymvex::platform {

namespace {

constexpr size_t FlushSize = 64 * 1024;
// The rule between the pages of a report without pages: as wide as a page, of the single line.
constexpr size_t PageRuleWidth = 80;
constexpr char PageRuleChar = '\xC4';

BeforeWaitShow before_wait_show = nullptr;

// Starts the print spooler with a pipe on its standard input; its chatter goes nowhere, so it
// cannot write over the screen. Returns the pipe's write end, or -1 with errno set.
int StartSpooler(pid_t& pid) {
  int data[2], status[2];
  if (pipe2(data, O_CLOEXEC) != 0) return -1;
  if (pipe2(status, O_CLOEXEC) != 0) {
    const int saved = errno;
    close(data[0]);
    close(data[1]);
    errno = saved;
    return -1;
  }
  pid = fork();
  if (pid < 0) {
    const int saved = errno;
    for (int fd : {data[0], data[1], status[0], status[1]}) close(fd);
    errno = saved;
    return -1;
  }
  if (pid == 0) {
    dup2(data[0], STDIN_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    execvp(program, argv);
    const int failure = errno;
    (void)!write(status[1], &failure, sizeof failure);
    _exit(127);
  }
  close(data[0]);
  close(status[1]);
  // The status pipe closes unread when the exec succeeded; otherwise it carries exec's errno.
  int failure = 0;
  ssize_t n;
  do n = read(status[0], &failure, sizeof failure);
  while (n < 0 && errno == EINTR);
  close(status[0]);
  if (n == static_cast<ssize_t>(sizeof failure)) {
    close(data[1]);
    waitpid(pid, nullptr, 0);
    pid = -1;
    errno = failure;
    return -1;
  }
  return data[1];
}

// Opens a file or device for the report without waiting for a FIFO's reader or a line's carrier.
// A port's own device is only opened: where it is missing no file may take its place. A file is
// not emptied here: what it turns out to be is looked at first.
int OpenPath(const std::string& path, bool create) {
  // A FIFO the readiness test found ready is written through the descriptor that test opened.
  int fd = -1;
  if (!TakeHeldOutput(path, fd))
    fd = open(path.c_str(), O_WRONLY | (create ? O_CREAT : 0) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
              0666);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsOneOf(const struct stat& opened, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    struct stat info {};
    if (stat(name.c_str(), &info) == 0 && info.st_dev == opened.st_dev &&
        info.st_ino == opened.st_ino)
      return true;
  }
  return false;
}

// Whether what stands at the name itself, a link not followed, is one of the files.
bool StandsAtOneOf(const std::string& path, const std::vector<std::string>& names) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && IsOneOf(info, names);
}

}  // namespace

void SetBeforeWaitShow(BeforeWaitShow show) {
  before_wait_show = show;
}

struct ReportOutput::Sink {
  int fd = -1;
  bool owns_fd = true;
  bool regular = false;  // a regular file: what Discard may delete
  pid_t spooler = -1;
  // A file written as a replacement takes its place only when the report is complete.
  bool replacing = false;
  ReplacementFile replacement;
  std::string passing;  // the replacement's passing name, removed on a signal
  std::string name;     // the name errors report
  std::string buffer;
  int write_errno = 0;
  TextForm form;

  void WriteAsIs(std::string_view bytes) {
    buffer.append(bytes);
    if (buffer.size() >= FlushSize) Flush();
  }
  void Write(std::string_view bytes) {
    if (form.Utf8) {
      AppendCp437AsUtf8(buffer, bytes, true);
    } else if (form.Ascii) {
      AppendCp437AsAscii(buffer, bytes);
    } else {
      buffer.append(bytes);
    }
    if (buffer.size() >= FlushSize) Flush();
  }
  void EndLine() { Write(form.CrLf ? "\r\n" : "\n"); }
  // A replacement under a passing name is the program's own until it takes its place.
  void BeginReplacement(const std::string& path, LinkAtName links) {
    fd = replacement.Begin(path, links);
    replacing = fd >= 0;
    passing = replacing ? replacement.PassingName() : "";
    if (!passing.empty()) RemoveFileOnSignal(passing);
  }
  // The ending signals wait while the replacement takes its place, which then is either done or
  // not begun: no passing name is left behind, and no report whole in place is lost.
  void CommitWhole() {
    sigset_t ending, saved;
    sigemptyset(&ending);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal_number);
    sigprocmask(SIG_BLOCK, &ending, &saved);
    if (!replacement.Commit()) write_errno = errno;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
  }
  // After the commit, or in its place: a passing name left goes.
  void EndReplacement() {
    replacement.Abandon();
    if (!passing.empty()) ForgetFileOnSignal(passing);
    passing.clear();
    replacing = false;
  }
  void Flush() {
    // A printer, a FIFO or the spooler may keep the write waiting: the screen shows what the
    // program last drew (the progress, "Printing:") before it does.
    if (!regular && !buffer.empty() && before_wait_show) before_wait_show();
    struct sigaction ignore {
    }, saved{};
    // A reader that goes away (the spooler's, a FIFO's) must surface as a write error, not end
    // the program. A descriptor handed over (standard output) keeps the pipeline's custom of a
    // quiet end when its reader stops. A regular file has no reader to lose.
    const bool may_lose_reader = owns_fd && !regular;
    if (may_lose_reader) {
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGPIPE, &ignore, &saved);
    }
    size_t done = 0;
    while (write_errno == 0 && done < buffer.size()) {
      const ssize_t n = write(fd, buffer.data() + done, buffer.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n == 0) {
        write_errno = EIO;  // a device that takes nothing would be asked for ever
      } else if (errno != EINTR) {
        write_errno = errno;
      }
    }
    buffer.clear();
    if (may_lose_reader) sigaction(SIGPIPE, &saved, nullptr);
  }
  // 0, or the errno of the first failure.
  int Finish() {
    Flush();
    if (replacing) {
      if (write_errno == 0) CommitWhole();
      EndReplacement();
    }
    if (owns_fd && close(fd) != 0 && write_errno == 0 && errno != EINTR) write_errno = errno;
    fd = -1;
    if (spooler > 0) {
      int status = 0;
      while (waitpid(spooler, &status, 0) < 0 && errno == EINTR) {
      }
      if (write_errno == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) write_errno = EIO;
      spooler = -1;
    }
    return write_errno;
  }
};

ReportOutput::ReportOutput() = default;

bool ReportOutput::WouldWriteOver(const std::string& path) const {
  // Two names that both lead to a file are one place only when the files are one: a report
  // mostly takes the place of one that is no kept file, which tells so without either name
  // resolved.
  const std::optional<FileId> id = IdOf(path);
  std::string place;
  for (const std::string& kept : kept_) {
    if (id) {
      const std::optional<FileId> kept_id = IdOf(kept);
      if (kept_id && *kept_id != *id) continue;
    }
    if (place.empty()) place = ResolvedPlace(path);
    if (place.empty()) return false;
    if (ResolvedPlace(kept) == place) return true;
  }
  return false;
}

bool ReportOutput::StandsAtKept(const std::string& path) const {
  if (StandsAtOneOf(path, kept_)) return true;
  const std::optional<FileId> there = IdAt(path);
  return there && kept_ids_ && kept_ids_->contains(*there);
}

ReportOutput::~ReportOutput() {
  Close();
}

bool ReportOutput::Open(std::string_view device, const ReportLayout& layout,
                        OpenFailure on_failure) {
  Close();
  std::string name(device);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  auto sink = std::make_unique<Sink>();
  sink->name = name;
  sink->form = form_;
  std::string path;
  bool port = false;  // a port's device or stand-in, written in place
  auto attempt = [&](const PortRoute& route, const std::string& plain) {
    path = route.IsPort ? route.Path : plain;
    port = route.IsPort;
    if (route.ToSpooler) return StartSpooler(sink->spooler);
    if (path.empty()) return errno = ENOENT, -1;
    // A port's device, or the file standing in for it, is written as a printer is; any other
    // file is replaced, never written in place.
    if (route.IsPort) return OpenPath(path, !route.SystemDevice);
    if (ReplacementFile::Suits(path, links_)) {
      sink->BeginReplacement(path, links_);
      return sink->fd;
    }
    return OpenPath(path, false);
  };
  const PortRoute route = RoutePort(name);
  // Where the name leads now, links followed (or what stands there, with Replaced): a file the
  // program keeps may have come into being there since the name was chosen. Refused before
  // anything is made, and never for the printer.
  const bool named_kept = route.IsPort || links_ == LinkAtName::Followed
                              ? WouldWriteOver(route.IsPort ? route.Path : name)
                              : StandsAtKept(name);
  if (!route.ToSpooler && named_kept) {
    SetError(LYMVEX_DENIED, name);
    return false;
  }
  sink->fd = attempt(route, name);
  const int first_errno = errno;
  const bool creating = !route.ToSpooler && !route.SystemDevice && !path.empty();
  const PortRoute printer = RoutePort("PRN");
  const bool was_printer =
      route.IsPort && route.ToSpooler == printer.ToSpooler && route.Path == printer.Path;
  if (sink->fd < 0 && on_failure == OpenFailure::UsePrinter && !was_printer) {
    sink->fd = attempt(printer, "");
    if (sink->fd >= 0) sink->name = "PRN";
  }
  if (sink->fd < 0) {
    // The user named the destination, so its failure is the one worth telling.
    if (creating)
      SetCreateErrorFromErrno(first_errno, name);
    else
      SetErrorFromErrno(first_errno, name);
    return false;
  }
  struct stat info {};
  if (sink->spooler < 0 && fstat(sink->fd, &info) == 0) {
    // What was opened, or what the report will replace, whatever was swapped in since the look
    // above.
    const bool over_kept = !sink->replacing ? IsOneOf(info, kept_)
                           : links_ == LinkAtName::Followed
                               ? WouldWriteOver(sink->replacement.Target())
                               : StandsAtKept(path);
    sink->regular = S_ISREG(info.st_mode);
    // A regular file where the look found something else a moment ago would be written in
    // place: refused, as is one of the kept files.
    const bool became_file = sink->regular && !sink->replacing && !port;
    if (over_kept || became_file) {
      sink->EndReplacement();
      close(sink->fd);
      if (over_kept) {
        SetError(LYMVEX_DENIED, sink->name);
      } else {
        SetErrorFromErrno(EAGAIN, sink->name);
      }
      return false;
    }
    if (sink->regular && !sink->replacing && ftruncate(sink->fd, 0) != 0) {
      const int failure = errno;
      close(sink->fd);
      SetErrorFromErrno(failure, sink->name);
      return false;
    }
  }
  path_ = sink->spooler < 0 && !sink->replacing ? path : "";
  sink_ = std::move(sink);
  Start(layout);
  return true;
}

bool ReportOutput::OpenDescriptor(int fd, std::string_view name, const ReportLayout& layout,
                                  Descriptor owner) {
  Close();
  sink_ = std::make_unique<Sink>();
  sink_->fd = fd;
  sink_->owns_fd = owner == Descriptor::Given;
  sink_->form = form_;
  sink_->name.assign(name);
  path_.clear();
  if (sink_->owns_fd) {
    struct stat info {};
    sink_->regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    path_.assign(name);
  }
  Start(layout);
  return true;
}

void ReportOutput::Start(const ReportLayout& layout) {
  layout_ = layout;
  printed_any_ = false;
  last_was_footer_ = false;
  page_number_ = 0;
  page_line_ = 1;
  Publish();
  SetSuccess();
}

void ReportOutput::Publish() {
  if (layout_.PageNumber) *layout_.PageNumber = page_number_;
  if (layout_.PageLine) *layout_.PageLine = static_cast<uint8_t>(page_line_);
}

int ReportOutput::Height(int band) const {
  return band >= 0 && band < static_cast<int>(layout_.Heights.size()) ? layout_.Heights[band] : 0;
}

void ReportOutput::Write(std::string_view bytes) {
  if (sink_) sink_->WriteAsIs(bytes);
}

void ReportOutput::PrintLines(int band) {
  const std::vector<std::string> lines =
      layout_.Render ? layout_.Render(band) : std::vector<std::string>();
  const int height = Height(band);
  for (int i = 0; i < height; ++i) {
    if (i < static_cast<int>(lines.size())) {
      const std::string utf8 =
          sink_->form.Utf8 && layout_.Utf8Line ? layout_.Utf8Line(band, i) : std::string();
      if (utf8.empty())
        sink_->Write(lines[i]);
      else
        sink_->WriteAsIs(utf8);
    }
    sink_->EndLine();
    ++page_line_;
    Publish();
  }
  printed_any_ = true;
  last_was_footer_ = band == layout_.FooterBand;
}

void ReportOutput::PrintHeader() {
  if (!sink_->form.Pages && page_number_ > 0) {
    sink_->EndLine();
    sink_->Write(std::string(PageRuleWidth, PageRuleChar));
    sink_->EndLine();
  }
  ++page_number_;
  page_line_ = 0;
  Publish();
  PrintLines(layout_.HeaderBand);
}

void ReportOutput::PrintFooter() {
  const int footer_height = Height(layout_.FooterBand);
  if (!sink_->form.Pages) {
    // The page ends where it is, counted as full so that the pages break where printed ones do;
    // the next header draws the rule.
    page_line_ = layout_.PageLength;
    Publish();
    printed_any_ = true;
    last_was_footer_ = true;
    return;
  }
  while (page_line_ < layout_.PageLength - footer_height) {
    sink_->EndLine();
    ++page_line_;
  }
  Publish();
  PrintLines(layout_.FooterBand);
}

void ReportOutput::Print(int band) {
  if (!IsOpen()) return;
  if (band == layout_.HeaderBand) return PrintHeader();
  if (band == layout_.FooterBand) return PrintFooter();
  if (!printed_any_) PrintHeader();
  if (page_line_ + Height(band) + Height(layout_.FooterBand) > layout_.PageLength) {
    PrintFooter();
    PrintHeader();
  }
  PrintLines(band);
}

bool ReportOutput::Close() {
  if (!IsOpen()) return true;
  if (printed_any_ && !last_was_footer_) PrintFooter();
  const int failure = sink_->Finish();
  const std::string name = sink_->name;
  sink_.reset();
  if (failure != 0) {
    SetErrorFromErrno(failure, name);
    return false;
  }
  SetSuccess();
  return true;
}

void ReportOutput::Discard() {
  if (!IsOpen()) return;
  // Deleted only while the name is still the file written, so nothing put in its place since
  // goes.
  const bool remove = sink_->regular && !path_.empty() && IsFileOf(sink_->fd, path_);
  sink_->EndReplacement();  // the new content goes with its temporary file
  sink_->Finish();
  sink_.reset();
  if (remove) unlink(path_.c_str());
}

std::string PrinterControl(std::string_view printer_type, std::string_view control) {
  struct Definition {
    std::string_view printer_type, control, bytes;
  };
  static constexpr Definition Definitions[] = {{"GENERIC PRINTER", "FORMFEED", "\x0C"}};
  for (const Definition& d : Definitions) {
    if (d.printer_type == printer_type && d.control == control) return std::string(d.bytes);
  }
  return std::string(control);
}

}  // namespace lymvex::platform
