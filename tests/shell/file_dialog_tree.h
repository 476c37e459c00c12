// A temporary directory tree for the file-selection dialog's tests; the working directory is put
// back and the tree removed after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lymvex {

class FileDialogTree : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "lymvex-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = std::filesystem::canonical(templ);
  }
  void TearDown() override {
    std::filesystem::current_path(start_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  void Touch(const std::string& relative) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }
  void MakeDir(const std::string& relative) {
    std::filesystem::create_directories(root_ / relative);
  }
  // The tree's root or a directory inside it, ending with "/".
  std::string Dir(const std::string& relative = "") const {
    std::string dir = root_.string() + "/" + relative;
    if (dir.back() != '/') dir += '/';
    return dir;
  }

  std::filesystem::path start_, root_;
};

}  // namespace lymvex
