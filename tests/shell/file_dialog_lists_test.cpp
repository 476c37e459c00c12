#include "shell/file_dialog_lists.h"

#include <gtest/gtest.h>

#include "shell/file_dialog_tree.h"

namespace lymvex {
namespace {

using Entries = std::vector<std::string>;
constexpr size_t Roomy = 1000;

class FileDialogLists : public FileDialogTree {};

TEST_F(FileDialogLists, DirectoriesComeSortedAfterTheParentEntry) {
  for (const char* dir : {"beta", "Alpha", "alpha", "-old", "zeta"}) MakeDir(dir);
  MakeDir(".hidden");
  Touch("file.cla");
  EXPECT_EQ(ListDirectories(Dir(), Roomy),
            (Entries{"../", "-old", "Alpha", "alpha", "beta", "zeta"}));
}

TEST_F(FileDialogLists, TheRootHasNoParentEntry) {
  auto root = ListDirectories("/", Roomy);
  ASSERT_TRUE(root.has_value());
  EXPECT_TRUE(std::find(root->begin(), root->end(), "../") == root->end());
  EXPECT_TRUE(std::find(root->begin(), root->end(), "tmp") != root->end());
  EXPECT_TRUE(std::is_sorted(root->begin(), root->end()));
}

TEST_F(FileDialogLists, AnEmptyDirectoryListsOnlyTheParent) {
  MakeDir("empty");
  EXPECT_EQ(ListDirectories(Dir("empty"), Roomy), (Entries{"../"}));
  EXPECT_EQ(ListFiles(Dir("empty"), "*.cla", Roomy), (Entries{"  NO MATCH  "}));
}

TEST_F(FileDialogLists, AnUnreadableDirectoryListsNothing) {
  EXPECT_FALSE(ListDirectories(Dir("missing"), Roomy).has_value());
}

TEST_F(FileDialogLists, FilesMatchTheMaskIgnoringCaseInByteOrder) {
  for (const char* file : {"b.cla", "A.CLA", "main.Cla", "notes.txt", "README", ".hidden.cla"}) {
    Touch(file);
  }
  MakeDir("dir.cla");
  Touch("sub/inner.cla");
  struct Case {
    const char* mask;
    Entries files;
  } cases[] = {
      {"*.cla", {"A.CLA", "b.cla", "main.Cla"}},
      {"*.CLA       ", {"A.CLA", "b.cla", "main.Cla"}},
      {"*.*", {"A.CLA", "README", "b.cla", "main.Cla", "notes.txt"}},
      {"?.cla", {"A.CLA", "b.cla"}},
      {"*.prg", {"  NO MATCH  "}},
      {"", {"  NO MATCH  "}},
      {"sub/*.cla", {"  NO MATCH  "}},
      {"../*.cla", {"  NO MATCH  "}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListFiles(Dir(), c.mask, Roomy), c.files) << c.mask;
}

TEST_F(FileDialogLists, FullListsKeepWhatWasFound) {
  for (const char* name : {"a", "b", "c", "d"}) {
    MakeDir(std::string("dir_") + name);
    Touch(std::string(name) + ".cla");
  }
  EXPECT_EQ(ListDirectories(Dir(), 3)->size(), 3u);
  EXPECT_EQ(ListDirectories(Dir(), 3)->front(), "../");
  EXPECT_EQ(ListFiles(Dir(), "*.cla", 2).size(), 2u);
}

TEST(FileDialogNames, TargetsAndDirectoryTexts) {
  EXPECT_EQ(DirectoryTarget("/work/sub/", "../"), "/work/sub/..");
  EXPECT_EQ(DirectoryTarget("/work/", "sub"), "/work/sub");
  EXPECT_EQ(DirectoryTarget("/", "tmp"), "/tmp");
  // Without drives, a directory named like a DOS drive entry is an ordinary directory.
  EXPECT_EQ(DirectoryTarget("/work/", "[-C-]"), "/work/[-C-]");
  EXPECT_EQ(WithTrailingSlash("/work"), "/work/");
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash(""), "");
}

}  // namespace
}  // namespace lymvex
