// The report output service: a report of numbered bands printed onto fixed-length pages, with the
// page header and footer bands printed automatically, written to a file, a device or the print
// spooler. Lines end in CR LF and the text is code page 437 (the printer's form) unless a form
// for terminals is chosen. Failures set the program-wide error code with the device's name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/replacement_file.h"

namespace lymvex::platform {

struct ReportLayout {
  int PageLength = 60;
  int HeaderBand = 1;
  int FooterBand = 3;
  std::vector<int> Heights;  // by band number; a number without an entry has height 0
  // A band's lines, composed at the moment it is printed (so the header shows the new page's
  // number). Lines carry no line end; an empty line is an empty string.
  std::function<std::vector<std::string>(int band)> Render;
  // For the forms that write UTF-8: a band's line that holds text in UTF-8 already (a file
  // name) in its UTF-8 form, written as it is; "" for the line's code page 437 converted.
  std::function<std::string(int band, int line)> Utf8Line;
  // The counters the bands show, kept up to date by the output.
  int32_t* PageNumber = nullptr;
  uint8_t* PageLine = nullptr;
};

// How the report's bytes are written: as printed, or as a terminal or a text tool wants them
// (every code page 437 character as UTF-8, or as its ASCII stand-in for a terminal without
// UTF-8; lines ending in LF alone). Control characters below blank, such as the form feed, stay
// as they are in all of them. Without Pages, as a terminal's screen wants it, a page is not
// filled and ended with the form feed: one empty line and a rule part it from the next, and
// the last page ends with its last line.
struct TextForm {
  bool Utf8 = false;
  bool Ascii = false;  // the stand-ins; Utf8 goes first
  bool CrLf = true;
  bool Pages = true;
};

// Where the output goes when the named device cannot be opened.
enum class OpenFailure { UsePrinter, Fail };

// What shows the screen before a write that may keep the program waiting (a printer, a FIFO, the
// spooler): the interactive program installs its present, so the user sees what it last drew;
// none: nothing is shown.
using BeforeWaitShow = void (*)();
void SetBeforeWaitShow(BeforeWaitShow show);

class ReportOutput {
 public:
  ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;
  ~ReportOutput();

  // Opens a file or a port name's device (ports.h). A regular file (or a new one) is replaced
  // whole when the report closes complete (replacement_file.h); a failed report leaves it as it
  // was, and where no new file can be made beside it the open fails: a file is never written in
  // place. When the open fails the standard printer device PRN is used instead, unless told to
  // fail; false when nothing opened.
  bool Open(std::string_view device, const ReportLayout& layout,
            OpenFailure on_failure = OpenFailure::UsePrinter);
  // Writes to an already open descriptor: one lent (standard output) stays open after Close; one
  // given (a file made for the report, Name its path) is closed, and is what Path and Discard mean.
  enum class Descriptor { Lent, Given };
  bool OpenDescriptor(int fd, std::string_view name, const ReportLayout& layout,
                      Descriptor owner = Descriptor::Lent);
  // Files no report may be written over (the source, the work file and its side files): a name
  // that leads to one of them when the report opens, through links too, is refused with code 5.
  // With Replaced, what stands at the name (a link too) is replaced by the report, and refused
  // only when it is itself one of those files.
  void KeepFiles(std::vector<std::string> names) { kept_ = std::move(names); }
  // What a symbolic link at the name of the reports opened from now on means (at first
  // Followed), and with Replaced more files that may not stand at the name (none: no more).
  void SetPlace(LinkAtName links, std::shared_ptr<const FilesById> kept = nullptr) {
    links_ = links;
    kept_ids_ = std::move(kept);
  }
  // The form of the reports opened from now on (at first the printer's).
  void SetForm(const TextForm& form) { form_ = form; }
  void Print(int band);
  // Bytes as they are, outside the page model and whatever the form: the data formats, which
  // have no pages and are UTF-8 already.
  void Write(std::string_view bytes);
  int Height(int band) const;
  // Ends the last page and writes everything out; false (the error set) when any write, the close
  // or the spooler failed. Closing a report that is not open does nothing and succeeds.
  bool Close();
  // For a report that failed: closes it and deletes it when it went to a regular file, so that no
  // partial report is left looking complete.
  void Discard();

  bool IsOpen() const { return sink_ != nullptr; }
  // The path written in place: a device, or a port's stand-in file ("" for the spooler, a
  // descriptor lent, or a file being replaced, which a failure leaves as it was).
  const std::string& Path() const { return path_; }

 private:
  struct Sink;
  bool WouldWriteOver(const std::string& path) const;
  void PrintLines(int band);
  void PrintHeader();
  void PrintFooter();
  void Start(const ReportLayout& layout);
  void Publish();  // copies the counters into the bound variables

  ReportLayout layout_;
  TextForm form_;
  std::vector<std::string> kept_;
  LinkAtName links_ = LinkAtName::Followed;
  std::shared_ptr<const FilesById> kept_ids_;
  bool StandsAtKept(const std::string& path) const;
  std::unique_ptr<Sink> sink_;
  std::string path_;
  bool printed_any_ = false;
  bool last_was_footer_ = false;
  int32_t page_number_ = 0;
  int page_line_ = 0;
};

// The byte sequence of a printer control for a printer type ("GENERIC PRINTER": FORMFEED is
// 0x0C); a control the definitions do not hold is its own name.
std::string PrinterControl(std::string_view printer_type, std::string_view control);

}  // namespace lymvex::platform
