// Dialog tests of the shell: the headless screen, every global at its start value, and a fresh
// temporary directory as the current directory (the work file lives there).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/generate_report.h"
#include "dialogs/report_viewer.h"
#include "notices/message_box.h"
#include "parser/work_file.h"
#include "platform/terminal/headless.h"
#include "report/document_test_run.h"
#include "shell/main_dialog.h"

namespace lymvex {

// A message-box line as ShowMessage centres it.
inline std::string CentredLine(const std::string& text) {
  return std::string(FixedText(45, std::string((46 - text.size()) / 2, ' ') + text).View());
}

class ShellTest : public ::testing::Test, public DocumentTestRun {
 protected:
  void SetUp() override {
    platform::UseHeadless();
    NewRun();
    ResetViewer();
    dir_ = std::filesystem::temp_directory_path() /
           ("lymvex-shell-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    work_file_.Close();
    run().SourceFile.Close();
    std::filesystem::current_path(start_);
    std::filesystem::remove_all(dir_);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  void CopyFixture(const std::string& fixture, const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(LYMVEX_FIXTURES) / "shell" / fixture,
                               dir_ / name);
  }

  // Loops over cases call SetUp and TearDown again; the start directory is taken once.
  std::filesystem::path start_ = std::filesystem::current_path();
  std::filesystem::path dir_;
};

}  // namespace lymvex
