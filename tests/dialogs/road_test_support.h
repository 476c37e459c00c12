// Shared set-up of the report road's dialog tests: the headless screen, every program-wide
// variable at its start value, a fresh working directory, and no port or CLATMP settings from
// the environment of the test run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/generate_report.h"
#include "dialogs/report_viewer.h"
#include "notices/message_box.h"
#include "platform/files/file_error.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"
#include "report/document_test_run.h"

namespace lymvex {

constexpr int AltKey(char letter) {
  return platform::AltKeyFor(letter);
}

class RoadTest : public ::testing::Test, public DocumentTestRun {
 protected:
  void SetUp() override {
    start_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "lymvex-road-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = std::filesystem::canonical(templ).string();
    std::filesystem::current_path(dir_);
    ClearEnvironment();
    platform::UseHeadless();
    NewRun();
    ResetViewer();
  }
  void TearDown() override {
    ClearEnvironment();
    std::filesystem::current_path(start_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static void ClearEnvironment() {
    for (const char* name : {"CLATMP", "LYMVEX_LPT1", "LYMVEX_LPT2", "LYMVEX_LPT3", "LYMVEX_LPT4",
                             "LYMVEX_COM1", "LYMVEX_COM2", "LYMVEX_PRN"})
      unsetenv(name);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  // Key polls of long work (loading, printing) that find nothing waiting, so that the keys
  // scripted after them reach the dialog only when the work is done: one a line.
  static void ScriptPauses(int count) {
    for (int i = 0; i < count; ++i) platform::ScriptResize(25, 80);
  }

  // Runs Step until the script runs out; the screen shown then, in CP437, one line a row after a
  // first line of its own (as in the message of ScriptExhausted).
  template <typename Step>
  static std::string ScreenWhenWaiting(Step step) {
    std::string screen;
    platform::ScriptInspect([&screen] {
      screen = "the screen when the script ran out:\n";
      for (int row = 1; row <= platform::ScreenRows(); ++row)
        screen += platform::ScreenRowText(row) + "\n";
    });
    try {
      step();
    } catch (const platform::ScriptExhausted&) {
      return screen;
    }
    ADD_FAILURE() << "the dialog ended without waiting";
    return {};
  }
  // Runs Step to its end; a script that runs out fails the test with the screen.
  template <typename Step>
  static void RunToEnd(Step step) {
    try {
      step();
    } catch (const platform::ScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_TRUE(platform::ScriptEmpty());
  }
  // Count cells of one row of a screen dump.
  static std::string DumpText(const std::string& dump, int row, int col, int count) {
    size_t start = dump.find('\n') + 1;
    for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
    return dump.substr(start + col - 1, count);
  }

  std::filesystem::path start_;
  std::string dir_;
};

}  // namespace lymvex
