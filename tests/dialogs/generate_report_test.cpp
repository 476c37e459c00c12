#include "dialogs/generate_report.h"

#include "dialogs/road_test_support.h"
#include "parser/id_chars.h"
#include "parser/work_file.h"
#include "platform/files/text_file.h"

namespace lymvex {
namespace {

using namespace platform;

// More key polls than the report and the viewer make with the fixture, so that the keys after
// them reach the viewer once it waits.
constexpr int PastTheLongWork = 400;

class GenerateReportTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    std::filesystem::copy_file(std::string(LYMVEX_FIXTURES) + "/report/basic.cla",
                               Path("basic.cla"));
    expected_ = ReadFixture("report/basic.rpt");
    run().InputFileName = "basic.cla";
    StartSource();
  }
  // What the main dialog does before every report: the source opened, the Id counters started.
  void StartSource() {
    StartIdCounters(run());
    run().SourceFile.Close();
    run().SourceFile.Open(run().InputFileName.View(), ReadWriteDenyNone);
    ASSERT_EQ(ErrorCode(), 0);
  }
  void TearDown() override {
    run().ScreenFieldFile.Close();
    run().SourceFile.Close();
    RoadTest::TearDown();
  }
  static std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(LYMVEX_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The destination dialog's keys: the choice's place in the group (1 LPT1 ... 10 SCREEN), and
  // a typed name for FILE.
  static void Destination(int choice, const std::string& file = "") {
    for (int i = 0; i < choice; ++i) ScriptKeys({KeyDown});
    ScriptKeys({KeyEnter});
    if (!file.empty()) {
      ScriptText(file);
      ScriptKeys({KeyEnter});
    }
    ScriptKeys({AltKey('O')});
  }
  std::string expected_;
};

TEST_F(GenerateReportTest, FileDestinationIsWrittenShownAndKept) {
  Destination(9, "out.rpt");
  ScriptPauses(PastTheLongWork);
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  EXPECT_EQ(DumpText(screen, 23, 1, 16), "Viewing: out.rpt");
  EXPECT_EQ(DumpText(screen, 1, 70, 7), "Page  1");
  EXPECT_EQ(Read("out.rpt"), expected_);

  UseHeadless();
  StartSource();
  Destination(9, "out.rpt");
  ScriptPauses(PastTheLongWork);
  ScriptKeys({AltKey('X')});
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_EQ(Read("out.rpt"), expected_);
  EXPECT_EQ(run().ChosenName.Clipped(), "out.rpt");
}

TEST_F(GenerateReportTest, ScreenGoesThroughATemporaryFileThatIsDeletedAfterwards) {
  Write("RPT00001.$$$", "not ours");
  Destination(10);
  ScriptPauses(PastTheLongWork);
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  // The report on the screen is named by its source, not by the temporary file.
  const std::string viewing = "Viewing: " + std::string(run().InputFileName.Clipped());
  EXPECT_EQ(DumpText(screen, 23, 1, static_cast<int>(viewing.size())), viewing);
  EXPECT_EQ(Read("RPT00002.$$$"), expected_);

  UseHeadless();
  StartSource();
  Destination(10);
  ScriptPauses(PastTheLongWork);
  ScriptKeys({AltKey('X')});
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_FALSE(Exists("RPT00003.$$$"));
  EXPECT_EQ(Read("RPT00001.$$$"), "not ours");
}

TEST_F(GenerateReportTest, ClatmpNamesTheDirectoryWithOrWithoutItsSlash) {
  std::filesystem::create_directory(Path("tmp"));
  for (const std::string& clatmp : {Path("tmp"), Path("tmp/")}) {
    SCOPED_TRACE(clatmp);
    setenv("CLATMP", clatmp.c_str(), 1);
    UseHeadless();
    StartSource();
    Destination(10);
    ScriptPauses(PastTheLongWork);
    std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
    EXPECT_EQ(Read("tmp/RPT00001.$$$"), expected_);
    EXPECT_EQ(std::filesystem::current_path(), dir_);
    std::filesystem::remove(Path("tmp/RPT00001.$$$"));
    run().ScreenFieldFile.Close();
  }
}

TEST_F(GenerateReportTest, AClatmpThatTakesNoFileSendsTheReportToThePrinterAndDeletesNothing) {
  setenv("CLATMP", Path("missing").c_str(), 1);
  setenv("LYMVEX_PRN", Path("prn.out").c_str(), 1);
  Destination(10);
  ScriptPauses(PastTheLongWork);
  // Ok to the viewer's "Cannot Locate Selected File"; no temporary file was ever made, so no
  // message follows about failing to delete one.
  ScriptKeys({KeyEnter});
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_EQ(Read("prn.out"), expected_);
  EXPECT_FALSE(Exists("missing"));
}

TEST_F(GenerateReportTest, AClatmpTooLongForTheNameIsRefusedAndLeavesNoFile) {
  // A folder deep enough that the temporary path passes the 255 characters a name can hold.
  std::string deep = dir_;
  while (deep.size() < 260) deep += "/" + std::string(40, 'd');
  std::filesystem::create_directories(deep);
  setenv("CLATMP", deep.c_str(), 1);
  Destination(10);
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  EXPECT_NE(screen.find("The report could not be written to"), std::string::npos) << screen;

  UseHeadless();
  StartSource();
  Destination(10);
  ScriptKeys({KeyEnter});  // Ok to the message
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_FALSE(Exists(deep.substr(dir_.size() + 1) + "/RPT00001.$$$"));
}

TEST_F(GenerateReportTest, PortsGetTheReportWithoutAViewer) {
  Write("lpt1.out", "");
  Write("com1.out", "");
  setenv("LYMVEX_LPT1", Path("lpt1.out").c_str(), 1);
  setenv("LYMVEX_COM1", Path("com1.out").c_str(), 1);
  for (int choice : {1, 5}) {
    SCOPED_TRACE(choice);
    UseHeadless();
    StartSource();
    Destination(choice);
    RunToEnd([this] { GenerateReport(run()); });  // no viewer: it would wait for keys
    EXPECT_EQ(Read(choice == 1 ? "lpt1.out" : "com1.out"), expected_);
    EXPECT_TRUE(run().ChosenName.IsBlank());
    run().ScreenFieldFile.Close();
  }
}

TEST_F(GenerateReportTest, AFileNameThatOnlyBeginsLikeAPortIsWrittenAndShown) {
  // Here these names are plain files, not devices: no printer test, and the viewer shows them.
  for (const std::string name : {"lpt1.rpt", "COM2.TXT", "LPT5"}) {
    SCOPED_TRACE(name);
    UseHeadless();
    StartSource();
    Destination(9, name);
    ScriptPauses(PastTheLongWork);
    std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
    const std::string viewing = "Viewing: " + name;
    EXPECT_EQ(DumpText(screen, 23, 1, static_cast<int>(viewing.size())), viewing) << screen;
    EXPECT_EQ(Read(name), expected_);
    run().ScreenFieldFile.Close();
  }
}

TEST_F(GenerateReportTest, AbortInThePrinterDialogLeavesTheWorkFileUntouched) {
  setenv("LYMVEX_LPT2", Path("offline/lp1").c_str(), 1);
  Destination(2);
  ScriptKeys({KeyEnter, AltKey('A')});  // Retry in vain, then Abort
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_FALSE(Exists("workfile"));
  EXPECT_EQ(TonesSounded().size(), 2u);
  EXPECT_TRUE(run().SourceFile.IsOpen());  // the parse never started
}

TEST_F(GenerateReportTest, CancelTouchesNothing) {
  ScriptKeys({KeyDown, KeyEnter, AltKey('C')});
  RunToEnd([this] { GenerateReport(run()); });
  EXPECT_FALSE(Exists("workfile"));
  EXPECT_EQ(run().ChosenName.Clipped(), "CANCEL");
  EXPECT_EQ(ScreenRowText(19), std::string(80, ' '));  // the progress window is gone
}

TEST_F(GenerateReportTest, EscAfterAFieldLineAbandonsTheReportWithoutTheViewer) {
  Destination(9, "out.rpt");
  ScriptKeys({'x', KeyEsc});  // waiting keys other than Esc are dropped
  RunToEnd([this] { GenerateReport(run()); });
  std::string out = Read("out.rpt");
  EXPECT_NE(out.find("CUS:NAME"), std::string::npos);
  EXPECT_EQ(out.find("CUS:NUM"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\x0C\r\n");  // the page was ended
}

TEST_F(GenerateReportTest, AnAbandonedScreenReportLeavesNoTemporaryFile) {
  std::filesystem::create_directory(Path("tmp"));
  for (const char* folder : {"", "tmp"}) {
    SCOPED_TRACE(folder);
    UseHeadless();
    StartSource();
    setenv("CLATMP", *folder != 0 ? Path(folder).c_str() : "", 1);
    Destination(10);
    ScriptKeys({KeyEsc});
    RunToEnd([this] { GenerateReport(run()); });
    EXPECT_FALSE(Exists("RPT00001.$$$"));
    EXPECT_FALSE(Exists("tmp/RPT00001.$$$"));
  }
  unsetenv("CLATMP");
}

TEST_F(GenerateReportTest, ShowsTheProgressWindowWhileWorking) {
  // The printer dialog opens on top of it before anything is counted.
  setenv("LYMVEX_LPT2", Path("offline/lp1").c_str(), 1);
  Destination(2);
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  EXPECT_EQ(DumpText(screen, 19, 30, 22),
            std::string(1, '\xDB') + std::string(20, '\xDF') + "\xDB");
  EXPECT_EQ(DumpText(screen, 20, 33, 17), "Generating Report");
  EXPECT_EQ(DumpText(screen, 22, 34, 5), "Page:");
  EXPECT_EQ(DumpText(screen, 22, 39, 6), "     0");
  EXPECT_EQ(DumpText(screen, 23, 34, 5), "Line:");
  EXPECT_EQ(DumpText(screen, 23, 42, 3), "  0");
}

TEST_F(GenerateReportTest, OutputThatNobodyTakesIsToldToTheUser) {
  setenv("LYMVEX_PRN", Path("missing/prn").c_str(), 1);
  Destination(9, "nodir/out.rpt");
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  EXPECT_NE(screen.find("The report could not be written to"), std::string::npos) << screen;
  EXPECT_NE(screen.find("nodir/out.rpt"), std::string::npos);
  EXPECT_NE(screen.find("Error 3: Path Not Found"), std::string::npos);
}

// The printer of last resort named as the file, with no print spooler installed: the message
// says what is missing.
TEST_F(GenerateReportTest, APrinterWithoutItsSpoolerIsToldByWhatIsMissing) {
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", Path("no-programs").c_str(), 1);
  Destination(9, "PRN");
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(screen.find("The report could not be written to"), std::string::npos) << screen;
  EXPECT_NE(screen.find("PRN: lp (package cups-client) is missing"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Error 2: File Not Found"), std::string::npos) << screen;
}

TEST_F(GenerateReportTest, ASourceThatFailsToReadMakesNoReportAndSaysSo) {
  // /proc/self/mem fails with EIO from its first byte: no end of file, and no "no SCREEN" report.
  run().InputFileName = "/proc/self/mem";
  run().SourceFile.Close();
  run().SourceFile.Open(run().InputFileName.View(), ReadOnlyDenyNone);
  if (ErrorCode() != 0) GTEST_SKIP() << "/proc/self/mem does not open here";
  Destination(9, "out.rpt");
  std::string screen = ScreenWhenWaiting([this] { GenerateReport(run()); });
  EXPECT_NE(screen.find("The source could not be read"), std::string::npos) << screen;
  EXPECT_NE(screen.find("/proc/self/mem"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Path("out.rpt")));
}

}  // namespace
}  // namespace lymvex
