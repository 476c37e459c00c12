#include "dialogs/printer_dialog.h"

#include "dialogs/road_test_support.h"

namespace lymvex {
namespace {

using namespace platform;

class PrinterDialogTest : public RoadTest {
 protected:
  // LPT2 leads to a file that does not exist: never ready.
  void SetUp() override {
    RoadTest::SetUp();
    setenv("LYMVEX_LPT2", Path("offline/lp1").c_str(), 1);
  }
  static int32_t Check(const char* device) { return CheckPrinterReady(FixedText(64, device)); }
};

TEST_F(PrinterDialogTest, NamesThatAreNoParallelPortPassWithoutTheDialog) {
  Write("printer.out", "");
  setenv("LYMVEX_LPT1", Path("printer.out").c_str(), 1);
  for (const char* device : {"LPT1.TXT", "COM1", "LPT", "", "LPTX", "report.txt", "LPT1"}) {
    EXPECT_EQ(Check(device), 0) << device;  // a wait would throw: the script is empty
  }
  EXPECT_TRUE(TonesSounded().empty());
  EXPECT_EQ(ScreenRowText(8), std::string(80, ' '));
}

TEST_F(PrinterDialogTest, ShowsThePortInTheTopRowAndBeepsOnRetry) {
  std::string screen = ScreenWhenWaiting([] { Check("lpt2"); });
  // A 10-by-37 window centred on 25 by 80: rows 8 to 17, columns 23 to 59.
  EXPECT_EQ(DumpText(screen, 8, 23, 37),
            std::string(16, '\xDB') + "LPT2" + std::string(17, '\xDB'));
  EXPECT_EQ(DumpText(screen, 11, 30, 23), "The printer is offline!");
  EXPECT_EQ(DumpText(screen, 12, 27, 29), "Please correct this situation");
  EXPECT_EQ(DumpText(screen, 17, 23, 2), "\xDB\xDC");
  ASSERT_EQ(TonesSounded().size(), 1u);
  EXPECT_EQ(TonesSounded()[0].hertz, 150);
  EXPECT_EQ(TonesSounded()[0].centiseconds, 16);
}

TEST_F(PrinterDialogTest, RetryBeepsAgainUntilAbortOrEsc) {
  struct Case {
    const char* how;
    void (*script)();
    size_t tones;
  } cases[] = {
      {"Retry twice, then Abort",
       [] {
         ScriptKeys({KeyEnter, KeyEnter, AltKey('A')});
       },
       3},
      {"Esc on Retry", [] { ScriptKeys({KeyEsc}); }, 1},
      {"Esc on Abort",
       [] {
         ScriptKeys({KeyTab, KeyEsc});
       },
       1},
      {"Enter on Abort",
       [] {
         ScriptKeys({KeyTab, KeyEnter});
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UseHeadless();
    c.script();
    int32_t result = -1;
    RunToEnd([&] { result = Check("LPT2"); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TonesSounded().size(), c.tones);
  }
}

TEST_F(PrinterDialogTest, RetryReturnsOnceThePortIsReady) {
  // LPT4 can never be ready; LPT2 becomes ready as soon as its file exists.
  std::filesystem::create_directory(Path("offline"));
  Write("offline/lp1", "");
  EXPECT_EQ(Check("LPT2"), 0);
  ScriptKeys({KeyEnter, AltKey('A')});
  int32_t result = -1;
  RunToEnd([&] { result = Check("LPT4"); });
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace lymvex
