// The error state that every file operation sets for the thread it runs in: a code of
// error_codes.h, its 80-character text, and the name of the file involved in the last error. An
// operation with no handle (a folder listed, a file named before a handle exists) reports only
// here; a handle also keeps the failure of its own last failing operation (FileError).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/error_codes.h"

namespace lymvex::platform {

constexpr int32_t ErrorTextWidth = 80;

namespace detail {
// The current code, apart from the rest of the state and of a type that needs no start-up, so
// that the operations of every line read may set and ask it in place.
extern thread_local constinit int32_t error_code;
}  // namespace detail

inline int32_t ErrorCode() {
  return detail::error_code;
}
// The text of the current code, blank padded to 80 characters.
std::string ErrorText();
// The file named with the last error; empty when none was named.
const std::string& ErrorFile();
// The system's errno behind the current code; 0 when the code did not come from the system.
int ErrorErrno();

// The text of any code, blank padded to 80; codes without a text of their own show
// LYMVEX_UNKNOWN's.
std::string ErrorTextFor(int32_t code);

// Operations report through these: success clears the code (and keeps the last error's file).
inline void SetSuccess() {
  detail::error_code = LYMVEX_OK;
}
void SetError(int32_t code, std::string_view file = {});
// Maps an errno value of a failed system call onto the program's codes.
int32_t CodeForErrno(int errno_value);
void SetErrorFromErrno(int errno_value, std::string_view file = {});
// The same after a failed create, where "no such file" can only mean a missing folder on the
// path: LYMVEX_NOPATH.
void SetCreateErrorFromErrno(int errno_value, std::string_view file = {});

// One operation's failure as the handle it belongs to keeps it (as a database connection keeps
// its own): the code, the errno behind it, the file named.
struct FileError {
  int32_t Code = LYMVEX_OK;
  int SystemErrno = 0;
  std::string File;

  bool Failed() const { return Code != LYMVEX_OK; }
  // Blank padded to 80, as ErrorText.
  std::string Text() const { return ErrorTextFor(Code); }
};
// The error state as a value: what a handle keeps of the operation that just failed.
FileError CurrentError();
// An operation that ends with a failure its handle kept reports that failure as its own.
void SetError(const FileError& error);

// The start state: LYMVEX_OK, no file (at program start and before every test).
void ResetErrorState();

}  // namespace lymvex::platform
