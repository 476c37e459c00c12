#include "platform/files/directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

// A temporary tree, removed again with the working directory put back.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "lymvex-dir-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = fs::canonical(templ);
  }
  void TearDown() override {
    fs::current_path(start_);
    std::error_code ignored;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  void Touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }
  // Every entry of a search, sorted, directories marked with a trailing "/".
  std::vector<std::string> Search(const std::string& pattern, SearchFilter filter) {
    std::vector<std::string> names;
    DirectorySearch search;
    for (bool found = search.FindFirst(pattern, filter); found; found = search.FindNext()) {
      names.push_back(search.Entry().name + (search.Entry().is_directory ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Dir() const { return root_.string() + "/"; }

  fs::path start_, root_;
};

TEST(DirectoryMask, MatchesAsDosMasksDo) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.cla", "MAIN.CLA", true},      {"*.CLA", "main.cla", true},
      {"*.cla", "main.clarion", false}, {"*.cla", "cla", false},
      {"*.*", "README", true},          {"*.*", "a.b.c", true},
      {"*", "anything.at.all", true},   {"M?IN.CLA", "main.cla", true},
      {"M?IN.CLA", "MIN.CLA", false},   {"README.*", "README", true},
      {"a*b*c", "aXXbYYbZZc", true},    {"a*b*c", "aXXbYY", false},
      {"main.cla", "MAIN.CLA", true},   {"", "x", false},
      {"*.cla", "a.cla.bak", false},    {"*a*", "banana", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
  }
}

TEST_F(DirectoryTest, CurrentDirectoryEndsWithSlashAndFollowsChanges) {
  ASSERT_TRUE(ChangeDirectory(root_.string()));
  EXPECT_EQ(CurrentDirectory(), Dir());
  fs::create_directory(root_ / "sub");
  ASSERT_TRUE(ChangeDirectory("sub"));
  EXPECT_EQ(CurrentDirectory(), Dir() + "sub/");
  ASSERT_TRUE(ChangeDirectory(".."));
  EXPECT_EQ(CurrentDirectory(), Dir());
  ASSERT_TRUE(ChangeDirectory("/"));
  EXPECT_EQ(CurrentDirectory(), "/");
}

TEST_F(DirectoryTest, ADirectoryThatCannotBeEnteredLeavesTheWorkingDirectory) {
  ASSERT_TRUE(ChangeDirectory(root_.string()));
  Touch("file.cla");
  EXPECT_FALSE(ChangeDirectory("missing"));
  EXPECT_FALSE(ChangeDirectory("file.cla"));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_EQ(CurrentDirectory(), Dir());
}

TEST_F(DirectoryTest, SearchFiltersByKindAndHidesDotNames) {
  Touch("A.CLA");
  Touch("b.cla");
  Touch("notes.txt");
  Touch(".hidden.cla");
  Touch("sub/inner.cla");
  fs::create_directory(root_ / "Source.CLA");  // a directory whose name matches the mask
  fs::create_directory(root_ / ".git");
  fs::create_symlink(root_ / "b.cla", root_ / "link.cla");
  fs::create_symlink(root_ / "sub", root_ / "linkdir");
  fs::create_symlink(root_ / "missing", root_ / "broken.cla");

  EXPECT_EQ(Search(Dir() + "*.cla", SearchFilter::OrdinaryFiles),
            (std::vector<std::string>{"A.CLA", "b.cla", "link.cla"}));
  EXPECT_EQ(Search(Dir() + "*.*", SearchFilter::WithDirectories),
            (std::vector<std::string>{"../", "./", "A.CLA", "Source.CLA/", "b.cla", "broken.cla",
                                      "link.cla", "linkdir/", "notes.txt", "sub/"}));
  EXPECT_EQ(Search(Dir() + "*.*", SearchFilter::OrdinaryFiles),
            (std::vector<std::string>{"A.CLA", "b.cla", "link.cla", "notes.txt"}));
}

TEST_F(DirectoryTest, SearchWithoutResultOrDirectoryFails) {
  Touch("a.txt");
  DirectorySearch search;
  EXPECT_FALSE(search.FindFirst(Dir() + "*.cla", SearchFilter::OrdinaryFiles));
  EXPECT_FALSE(search.FindNext());
  EXPECT_FALSE(search.FindFirst(Dir() + "missing/*.*", SearchFilter::WithDirectories));
  // An empty directory still holds "." and "..", as a DOS subdirectory does.
  fs::create_directory(root_ / "empty");
  EXPECT_EQ(Search(Dir() + "empty/*.*", SearchFilter::WithDirectories),
            (std::vector<std::string>{"../", "./"}));
  EXPECT_TRUE(Search(Dir() + "empty/*.*", SearchFilter::OrdinaryFiles).empty());
}

TEST_F(DirectoryTest, MaskBlanksAreIgnoredAndABareMaskSearchesTheWorkingDirectory) {
  Touch("main.cla");
  ASSERT_TRUE(ChangeDirectory(root_.string()));
  EXPECT_EQ(Search("*.cla       ", SearchFilter::OrdinaryFiles),
            (std::vector<std::string>{"main.cla"}));
  EXPECT_EQ(Search(Dir() + "MAIN.CLA    ", SearchFilter::OrdinaryFiles),
            (std::vector<std::string>{"main.cla"}));
}

TEST_F(DirectoryTest, TheRootIsSearchable) {
  std::vector<std::string> names = Search("/*.*", SearchFilter::WithDirectories);
  EXPECT_NE(std::find(names.begin(), names.end(), "tmp/"), names.end());
}

TEST_F(DirectoryTest, ARemovedWorkingDirectoryHasNoNameAndNoEntries) {
  fs::create_directory(root_ / "gone");
  ASSERT_TRUE(ChangeDirectory((root_ / "gone").string()));
  fs::remove(root_ / "gone");
  EXPECT_EQ(CurrentDirectory(), "");
  DirectorySearch search;
  EXPECT_FALSE(search.FindFirst("*.*", SearchFilter::WithDirectories));
}

TEST_F(DirectoryTest, AnUnreadableDirectoryFindsNothing) {
  fs::create_directory(root_ / "locked");
  Touch("locked/a.cla");
  fs::permissions(root_ / "locked", fs::perms::owner_exec);
  std::error_code denied;
  fs::directory_iterator probe(root_ / "locked", denied);
  if (!denied) GTEST_SKIP() << "permissions do not bind this user";
  DirectorySearch search;
  EXPECT_FALSE(search.FindFirst(Dir() + "locked/*.*", SearchFilter::WithDirectories));
}

}  // namespace
}  // namespace lymvex::platform
