#include "platform/files/file_identity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileIdentityTest, EverySpellingOfOneFileIsTheSameFile) {
  char pattern[] = "/tmp/lymvex-same-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern;
  fs::create_directory(dir + "/sub");
  std::ofstream(dir + "/MAIN.CLA") << "x";
  std::ofstream(dir + "/other.cla") << "x";
  fs::create_symlink(dir + "/MAIN.CLA", dir + "/link.cla");
  fs::create_hard_link(dir + "/MAIN.CLA", dir + "/hard.cla");
  fs::path old = fs::current_path();
  fs::current_path(dir + "/sub");
  struct Case {
    std::string name;
    bool same;
  };
  const Case cases[] = {
      {dir + "/MAIN.CLA", true}, {"../MAIN.CLA", true}, {"./../sub/../MAIN.CLA   ", true},
      {dir + "/link.cla", true}, {"../hard.cla", true}, {"../other.cla", false},
      {"../missing.cla", false}, {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(c.name, dir + "/MAIN.CLA"), c.same) << c.name;
  }
  fs::current_path(old);
  fs::remove_all(dir);
}

// A place is where a write would land: a link leads there even before its target exists.
TEST(FileIdentityTest, ALinkToAFileNotMadeYetIsThatFilesPlace) {
  char pattern[] = "/tmp/lymvex-place-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  fs::create_directory(dir + "/sub");
  fs::create_symlink("workfile", dir + "/out.rpt");              // relative, dangling
  fs::create_symlink(dir + "/out.rpt", dir + "/sub/twice.rpt");  // a link to the link
  fs::create_symlink("loop.rpt", dir + "/loop.rpt");
  const fs::path old = fs::current_path();
  fs::current_path(dir + "/sub");
  struct Case {
    std::string name;
    bool same;
  };
  const Case cases[] = {
      {dir + "/out.rpt", true}, {"twice.rpt", true},    {"../workfile", true},
      {"workfile", false},      {"../loop.rpt", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SamePlace(c.name, dir + "/workfile"), c.same) << c.name;
  EXPECT_EQ(ResolvedPlace("twice.rpt"), dir + "/workfile");
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lymvex::platform
