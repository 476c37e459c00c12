#include "platform/devices/report_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/devices/ports.h"
#include "platform/files/file_error.h"

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

// A page of 8 lines: a 2-line header, a 1-line footer, a 1-line body band (2), a 3-line band (4).
constexpr int Header = 1, Body = 2, Footer = 3, Tall = 4;

class ReportOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorState();
    char pattern[] = "/tmp/report_output_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/report.txt";
    saved_path_ = getenv("PATH") ? getenv("PATH") : "";
    for (const char* v : {"LYMVEX_PRN", "LYMVEX_LPT1", "LYMVEX_LPT3", "LYMVEX_LPT4", "LYMVEX_COM2",
                          "LYMVEX_COM3", "LYMVEX_COM4"})
      unsetenv(v);
    layout_.PageLength = 8;
    layout_.Heights = {0, 2, 1, 1, 3};
    layout_.PageNumber = &page_number_;
    layout_.PageLine = &page_line_;
    layout_.Render = [this](int band) -> std::vector<std::string> {
      switch (band) {
        case Header:
          return {"Page " + std::to_string(page_number_)};
        case Footer:
          return {PrinterControl("GENERIC PRINTER", "FORMFEED")};
        case Body:
          return {"body " + std::to_string(++bodies_)};
        default:
          return {"tall", "", "end"};
      }
    };
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    for (const char* v : {"LYMVEX_PRN", "LYMVEX_LPT1", "LYMVEX_LPT3", "LYMVEX_LPT4", "LYMVEX_COM2",
                          "LYMVEX_COM3", "LYMVEX_COM4"})
      unsetenv(v);
    fs::remove_all(dir_);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Page(int number, const std::vector<std::string>& body) {
    std::string page = "Page " + std::to_string(number) + "\r\n\r\n";
    for (const std::string& line : body) page += line + "\r\n";
    for (size_t n = 2 + body.size(); n < 7; ++n) page += "\r\n";
    return page + "\x0C\r\n";
  }

  std::string dir_, path_, saved_path_;
  ReportLayout layout_;
  int32_t page_number_ = -1;
  uint8_t page_line_ = 0;
  int bodies_ = 0;
};

TEST_F(ReportOutputTest, PagesKeepTheirLengthWithHeaderAndFooterAutomatic) {
  ReportOutput out;
  ASSERT_TRUE(out.Open(path_, layout_));
  EXPECT_EQ(page_number_, 0);
  EXPECT_EQ(page_line_, 1);
  EXPECT_EQ(out.Height(Tall), 3);
  EXPECT_EQ(out.Height(9), 0);
  for (int i = 0; i < 5; ++i) out.Print(Body);  // the fifth still leaves room for the footer
  EXPECT_EQ(page_number_, 1);
  EXPECT_EQ(page_line_, 7);
  out.Print(Tall);  // does not fit: footer, header, then the band
  EXPECT_EQ(page_number_, 2);
  EXPECT_EQ(page_line_, 5);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(page_line_, 8);
  EXPECT_EQ(Read(path_), Page(1, {"body 1", "body 2", "body 3", "body 4", "body 5"}) +
                             Page(2, {"tall", "", "end"}));
}

// A run of every screen of a large source has tens of thousands of pages; their numbers run on.
TEST_F(ReportOutputTest, PageNumbersRunOnPast32767) {
  ReportOutput out;
  ASSERT_TRUE(out.Open(path_, layout_));
  for (int page = 1; page <= 40000; ++page) {
    for (int i = 0; i < 2; ++i) out.Print(Tall);  // two do not fit: the second starts a page
  }
  EXPECT_EQ(page_number_, 80000);
  ASSERT_TRUE(out.Close());
  const std::string report = Read(path_);
  EXPECT_NE(report.find(Page(32768, {"tall", "", "end"})), std::string::npos);
  EXPECT_EQ(report.find("Page -"), std::string::npos);
}

TEST_F(ReportOutputTest, AFooterPrintedByTheCallerEndsThePageAndCloseAddsNoOther) {
  ReportOutput out;
  ASSERT_TRUE(out.Open(path_, layout_));
  out.Print(Body);
  out.Print(Footer);
  EXPECT_EQ(page_line_, 8);
  out.Print(Header);
  out.Print(Body);
  out.Print(Footer);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), Page(1, {"body 1"}) + Page(2, {"body 2"}));
  EXPECT_TRUE(out.Close());  // closing again does nothing

  ASSERT_TRUE(out.Open(path_, layout_));  // truncated; nothing printed, nothing written
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), "");
}

TEST_F(ReportOutputTest, TheTerminalsFormWritesUtf8WithLfAndKeepsControlsAsTheyAre) {
  layout_.Render = [](int band) -> std::vector<std::string> {
    if (band == Footer) return {"\x0C"};
    if (band == Body) return {"\xC4\xB3 \x1B\x09 \x7F\xFB\xFF"};
    return {"head"};
  };
  ReportOutput out;
  out.SetForm({.Utf8 = true, .CrLf = false});
  ASSERT_TRUE(out.Open(path_, layout_));
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), "head\n\n\u2500\u2502 \x1B\x09 \u2302\u221A\u00A0\n\n\n\n\n\x0C\n");
  // A new output starts in the printer's form.
  ReportOutput fresh;
  ASSERT_TRUE(fresh.Open(path_, layout_));
  fresh.Print(Body);
  ASSERT_TRUE(fresh.Close());
  EXPECT_EQ(Read(path_).substr(0, 13), "head\r\n\r\n\xC4\xB3 \x1B\x09");
}

// For a terminal's screen: the pages break where printed ones do, but are not filled; an empty
// line and a rule part them, and nothing follows the last line, whoever ends the page.
TEST_F(ReportOutputTest, WithoutPagesARulePartsThePagesAndNothingFillsThem) {
  const std::string rule(80, '-');
  ReportOutput out;
  out.SetForm({.Ascii = true, .CrLf = false, .Pages = false});
  ASSERT_TRUE(out.Open(path_, layout_));
  for (int i = 0; i < 5; ++i) out.Print(Body);
  out.Print(Tall);  // does not fit, as on paper
  EXPECT_EQ(page_number_, 2);
  EXPECT_EQ(page_line_, 5);
  out.Print(Footer);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), "Page 1\n\nbody 1\nbody 2\nbody 3\nbody 4\nbody 5\n\n" + rule +
                             "\nPage 2\n\ntall\n\nend\n");

  // The stand-ins of a terminal without UTF-8 keep controls as they are.
  layout_.Render = [](int band) -> std::vector<std::string> {
    return {band == Body ? "\xC4\xBA\xC9 \x1B\xFB" : "head"};
  };
  ASSERT_TRUE(out.Open(path_, layout_));
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), "head\n\n-|+ \x1B?\n");
}

TEST_F(ReportOutputTest, PrinterControlsAreLookedUpByName) {
  EXPECT_EQ(PrinterControl("GENERIC PRINTER", "FORMFEED"), "\x0C");
  EXPECT_EQ(PrinterControl("GENERIC PRINTER", "BOLD"), "BOLD");
  EXPECT_EQ(PrinterControl("OTHER PRINTER", "FORMFEED"), "FORMFEED");
}

TEST_F(ReportOutputTest, ADestinationThatCannotBeOpenedGoesToThePrinterOrFails) {
  const std::string bad = dir_ + "/no/such/folder/report.txt";
  ReportOutput out;
  EXPECT_FALSE(out.Open(bad, layout_, OpenFailure::Fail));
  EXPECT_EQ(ErrorCode(), LYMVEX_NOPATH);
  EXPECT_EQ(ErrorFile(), bad);

  const std::string printer = dir_ + "/prn.txt";
  setenv("LYMVEX_PRN", printer.c_str(), 1);
  ASSERT_TRUE(out.Open(bad, layout_));
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(printer), Page(1, {"body 1"}));

  setenv("LYMVEX_PRN", bad.c_str(), 1);  // the printer fails too: the destination's error
  EXPECT_FALSE(out.Open(dir_, layout_));
  EXPECT_EQ(ErrorCode(), 45);
  EXPECT_EQ(ErrorFile(), dir_);
}

// A name that leads to a kept file when the report opens (a link made to it while its target did
// not exist yet, or the kept file itself under another spelling) is refused with code 5, the
// kept file untouched and nothing made; other names are written as usual.
TEST_F(ReportOutputTest, ANameLeadingToAKeptFileIsRefusedWhenTheReportOpens) {
  const std::string kept = dir_ + "/workfile";
  const std::string journal = kept + "-journal";
  fs::create_symlink(kept, dir_ + "/out.rpt");
  fs::create_symlink(journal, dir_ + "/side.rpt");
  std::ofstream(kept) << "records";
  ReportOutput out;
  out.KeepFiles({kept, journal});
  for (const std::string& name : {dir_ + "/out.rpt", dir_ + "/./workfile", dir_ + "/side.rpt"}) {
    EXPECT_FALSE(out.Open(name, layout_)) << name;
    EXPECT_EQ(ErrorCode(), LYMVEX_DENIED) << name;
    EXPECT_EQ(ErrorFile(), name);
  }
  EXPECT_EQ(Read(kept), "records");
  EXPECT_FALSE(fs::exists(journal));
  ASSERT_TRUE(out.Open(path_, layout_));
  out.Print(Body);
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Read(path_), Page(1, {"body 1"}));
}

// What a report does to what stands at its name: a name the user gave leads through a link to
// the file, which is replaced; a name in a folder is replaced itself, whatever stands there, and
// refused where a kept file (a source of the run) stands, by any name. The earlier content
// survives a report that fails in every case.
TEST_F(ReportOutputTest, AReportTakesThePlaceOfWhatStandsAtItsNameOnlyWhole) {
  const std::string report = Page(1, {"body 1"});
  struct Case {
    const char* name;
    LinkAtName links;
    std::function<void(const std::string& at, const std::string& other)> make;
    bool link_stays;  // else the name holds the report itself
  } cases[] = {
      {"a link followed", LinkAtName::Followed,
       [](const std::string& at, const std::string& other) { fs::create_symlink(other, at); },
       true},
      {"a link replaced", LinkAtName::Replaced,
       [](const std::string& at, const std::string& other) { fs::create_symlink(other, at); },
       false},
      {"a FIFO replaced", LinkAtName::Replaced,
       [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       false},
  };
  for (const Case& c : cases) {
    const std::string at = dir_ + "/at.rpt", other = dir_ + "/other.cla";
    fs::remove(at);
    std::ofstream(other) << "earlier";
    c.make(at, other);
    ReportOutput out;
    out.SetPlace(c.links);
    ASSERT_TRUE(out.Open(at, layout_, OpenFailure::Fail)) << c.name;
    out.Print(Body);
    out.Discard();
    EXPECT_EQ(Read(other), "earlier") << c.name << ": a failed report";
    bodies_ = 0;
    ASSERT_TRUE(out.Open(at, layout_, OpenFailure::Fail)) << c.name;
    out.Print(Body);
    ASSERT_TRUE(out.Close()) << c.name;
    EXPECT_EQ(fs::is_symlink(at), c.link_stays) << c.name;
    EXPECT_EQ(Read(c.link_stays ? other : at), report) << c.name;
    if (!c.link_stays) {
      EXPECT_EQ(Read(other), "earlier") << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2) << c.name << ": files left";
  }

  const std::string source = dir_ + "/source.cla", hard = dir_ + "/hard.rpt";
  std::ofstream(source) << "source";
  fs::create_hard_link(source, hard);
  auto sources = std::make_shared<FilesById>();
  sources->emplace(*IdOf(source), source);
  ReportOutput out;
  out.SetPlace(LinkAtName::Replaced, sources);
  EXPECT_FALSE(out.Open(hard, layout_, OpenFailure::Fail));
  EXPECT_EQ(ErrorCode(), LYMVEX_DENIED);
  EXPECT_EQ(Read(source), "source");
}

// A name given from the current folder, replaced or new, is the file there when the report
// opened: the interactive program's file dialog may change the folder before the report closes.
TEST_F(ReportOutputTest, AReportNamedFromTheCurrentFolderStaysThereThoughTheFolderChanges) {
  const fs::path start = fs::current_path();
  fs::create_directory(dir_ + "/elsewhere");
  std::ofstream(dir_ + "/old.rpt") << "earlier";
  for (const std::string name : {"old.rpt", "new.rpt"}) {
    fs::current_path(dir_);
    ReportOutput out;
    ASSERT_TRUE(out.Open(name, layout_, OpenFailure::Fail)) << name;
    fs::current_path(dir_ + "/elsewhere");
    bodies_ = 0;
    out.Print(Body);
    EXPECT_TRUE(out.Close()) << name;
    EXPECT_EQ(Read(dir_ + "/" + name), Page(1, {"body 1"})) << name;
    EXPECT_TRUE(fs::is_empty(dir_ + "/elsewhere")) << name;
  }
  fs::current_path(start);
}

TEST_F(ReportOutputTest, APortNameWritesToItsDevice) {
  const std::string device = dir_ + "/lpt1.out";
  setenv("LYMVEX_LPT1", device.c_str(), 1);
  ReportOutput out;
  ASSERT_TRUE(out.Open("lpt1", layout_, OpenFailure::Fail));
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(device), Page(1, {"body 1"}));
}

TEST_F(ReportOutputTest, AMissingPortDeviceIsNeverMadeAsAFile) {
  // Even a user allowed to write in /dev must not get a regular file where a port's device is
  // missing: the report would be "printed" into it and the port shadowed.
  std::string port, device;
  for (const std::string candidate : {"COM4", "COM3", "COM2", "LPT4", "LPT3"}) {
    const std::string path = RoutePort(candidate).Path;
    if (!fs::exists(path)) {
      port = candidate;
      device = path;
      break;
    }
  }
  if (port.empty()) GTEST_SKIP() << "every port device exists here";
  // A file made there is taken away again at once, so that a failure leaves /dev as it was.
  auto made_file = [&device] {
    const bool made = fs::is_regular_file(device);
    if (made) fs::remove(device);
    return made;
  };
  ReportOutput out;
  const bool opened = out.Open(port, layout_, OpenFailure::Fail);
  EXPECT_FALSE(made_file()) << device;
  EXPECT_FALSE(opened);
  EXPECT_EQ(ErrorCode(), 2);

  const std::string printer = dir_ + "/prn.txt";  // the standard printer takes it instead
  setenv("LYMVEX_PRN", printer.c_str(), 1);
  const bool reopened = out.Open(port, layout_);
  EXPECT_FALSE(made_file()) << device;
  ASSERT_TRUE(reopened);
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(printer), Page(1, {"body 1"}));
}

TEST_F(ReportOutputTest, TheSpoolerGetsTheReportOnItsInput) {
  const std::string script = dir_ + "/lp", spooled = dir_ + "/spooled";
  std::ofstream(script) << "#!/bin/sh\necho request id is 1\n/bin/cat > '" << spooled << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  setenv("PATH", dir_.c_str(), 1);
  ReportOutput out;
  ASSERT_TRUE(out.Open("PRN", layout_));
  EXPECT_EQ(out.Path(), "");
  out.Print(Body);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(Read(spooled), Page(1, {"body 1"}));

  std::ofstream(script) << "#!/bin/sh\n/bin/cat >/dev/null\nexit 1\n";  // the spooler refuses
  ASSERT_TRUE(out.Open("PRN", layout_));
  out.Print(Body);
  EXPECT_FALSE(out.Close());
  EXPECT_NE(ErrorCode(), 0);

  setenv("PATH", (dir_ + "/empty").c_str(), 1);  // no spooler at all
  EXPECT_FALSE(out.Open("PRN", layout_));
  EXPECT_EQ(ErrorCode(), 2);
}

TEST_F(ReportOutputTest, AReaderThatGoesAwayIsAWriteFailureNotTheProgramsEnd) {
  // A FIFO (a print daemon's) whose reader quits: without care the next write would kill the
  // program with SIGPIPE, leaving the terminal and the work file behind.
  const std::string fifo = dir_ + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ReportOutput out;
  ASSERT_TRUE(out.Open(fifo, layout_, OpenFailure::Fail));
  close(reader);
  out.Print(Body);
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(ErrorFile(), fifo);
}

TEST_F(ReportOutputTest, AFailedWriteIsReportedAtCloseAndDiscardLeavesNoPartialFile) {
  ReportOutput out;
  ASSERT_TRUE(out.Open("/dev/full", layout_, OpenFailure::Fail));
  out.Print(Body);
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(ErrorCode(), 81);
  EXPECT_EQ(ErrorFile(), "/dev/full");

  ASSERT_TRUE(out.Open(path_, layout_, OpenFailure::Fail));
  out.Print(Body);
  out.Discard();
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_TRUE(out.Open("/dev/null", layout_, OpenFailure::Fail));
  out.Discard();  // a device is never deleted
  EXPECT_TRUE(fs::exists("/dev/null"));
}

}  // namespace
}  // namespace lymvex::platform
