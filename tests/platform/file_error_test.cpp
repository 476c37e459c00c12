#include "platform/files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace lymvex::platform {
namespace {

TEST(FileError, TextsArePaddedAndUnknownCodesShowCode81) {
  EXPECT_EQ(ErrorTextFor(2), "File Not Found" + std::string(66, ' '));
  EXPECT_EQ(ErrorTextFor(64).substr(0, 17), "Sharing Violation");
  EXPECT_EQ(ErrorTextFor(1).substr(0, 20), "Unknown Error Posted");
  EXPECT_EQ(ErrorTextFor(299).substr(0, 20), "Unknown Error Posted");
  EXPECT_EQ(ErrorTextFor(0), std::string(80, ' '));
}

TEST(FileError, ErrnoValuesMapOntoTheProgramsCodes) {
  struct Case {
    int errno_value, code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5},       {EPERM, 5},  {EROFS, 5},
               {ENOMEM, 8}, {EISDIR, 45}, {EBUSY, 64}, {EWOULDBLOCK, 64}, {ENOSPC, 81}};
  for (const auto& c : cases) EXPECT_EQ(CodeForErrno(c.errno_value), c.code) << c.errno_value;
}

TEST(FileError, SuccessKeepsTheLastErrorsFile) {
  ResetErrorState();
  SetErrorFromErrno(ENOENT, "missing.cla");
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorText().substr(0, 14), "File Not Found");
  EXPECT_EQ(ErrorFile(), "missing.cla");
  SetSuccess();
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(ErrorFile(), "missing.cla");
  ResetErrorState();
  EXPECT_EQ(ErrorFile(), "");
}

}  // namespace
}  // namespace lymvex::platform
