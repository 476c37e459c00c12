#include "platform/files/file_error.h"

#include <cerrno>
#include <utility>

namespace lymvex::platform {

namespace {

struct ErrorState {
  std::string file;
  int system_errno = 0;
};
// Each thread's own, so that the file operations of a document made in one thread tell their
// error to it alone (the library documents in several threads at once).
thread_local ErrorState state;

constexpr std::pair<int32_t, std::string_view> ErrorTexts[] = {
    {LYMVEX_NOFILE, "File Not Found"},
    {LYMVEX_NOPATH, "Path Not Found"},
    {LYMVEX_MANYFILES, "Too Many Open Files"},
    {LYMVEX_DENIED, "Access Denied"},
    {LYMVEX_CORRUPTMEM, "Memory Corrupted"},
    {LYMVEX_NOMEM, "Insufficient Memory"},
    {LYMVEX_NOENTRY, "Entry Not Found"},
    {LYMVEX_LOCKED, "File Is Already Locked"},
    {LYMVEX_NORECORD, "Record Not Available"},
    {LYMVEX_NOTFOUND, "Record Not Found"},
    {LYMVEX_BADDATA, "Invalid Data File"},
    {LYMVEX_NOTOPEN, "File Not Open"},
    {LYMVEX_BADKEYFILE, "Invalid Key File"},
    {LYMVEX_DUPKEY, "Creates Duplicate Key"},
    {LYMVEX_HELD, "Record Is Already Held"},
    {LYMVEX_BADNAME, "Invalid Filename"},
    {LYMVEX_REBUILD, "Key File Must Be Rebuilt"},
    {LYMVEX_BADLAYOUT, "Invalid Record Declaration"},
    {LYMVEX_ALREADYOPEN, "File Already Open"},
    {LYMVEX_NOCREATE, "No Create Attribute"},
    {LYMVEX_MUSTSHARE, "File Must Be Shared"},
    {LYMVEX_EXCLUSIVE, "Exclusive Access Required"},
    {LYMVEX_SHARING, "Sharing Violation"},
    {LYMVEX_BADFIELDTYPE, "Invalid Field Type Descriptor"},
    {LYMVEX_BADINDEX, "Invalid Index String"},
    {LYMVEX_NOINDEX, "Unable To Access Index"},
    {LYMVEX_UNSUPPORTED, "Unsupported File Driver Function"},
    {LYMVEX_UNKNOWN, "Unknown Error Posted"},
    {LYMVEX_KEYLENGTH, "Invalid Key Length"},
    {LYMVEX_CHANGED, "Record Changed By Another Station"},
};

}  // namespace

namespace detail {
thread_local constinit int32_t error_code = LYMVEX_OK;
}  // namespace detail

std::string ErrorText() {
  return ErrorTextFor(detail::error_code);
}
const std::string& ErrorFile() {
  return state.file;
}
int ErrorErrno() {
  return detail::error_code == LYMVEX_OK ? 0 : state.system_errno;
}

std::string ErrorTextFor(int32_t code) {
  std::string_view text;
  std::string_view unknown;
  for (const auto& [known, known_text] : ErrorTexts) {
    if (known == code) text = known_text;
    if (known == LYMVEX_UNKNOWN) unknown = known_text;
  }
  if (text.empty() && code != LYMVEX_OK) text = unknown;
  std::string padded(text);
  padded.resize(ErrorTextWidth, ' ');
  return padded;
}

void SetError(int32_t code, std::string_view file) {
  detail::error_code = code;
  state.file.assign(file);
  state.system_errno = 0;
}

int32_t CodeForErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return LYMVEX_NOFILE;
    case ENOTDIR:
      return LYMVEX_NOPATH;
    case EMFILE:
    case ENFILE:
      return LYMVEX_MANYFILES;
    case EACCES:
    case EPERM:
    case EROFS:
      return LYMVEX_DENIED;
    case ENOMEM:
      return LYMVEX_NOMEM;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return LYMVEX_BADNAME;
    case EBUSY:
    case EWOULDBLOCK:
      return LYMVEX_SHARING;
    default:
      return LYMVEX_UNKNOWN;
  }
}

void SetErrorFromErrno(int errno_value, std::string_view file) {
  SetError(CodeForErrno(errno_value), file);
  state.system_errno = errno_value;
}

void SetCreateErrorFromErrno(int errno_value, std::string_view file) {
  SetErrorFromErrno(errno_value, file);
  if (errno_value == ENOENT) detail::error_code = LYMVEX_NOPATH;
}

FileError CurrentError() {
  return {detail::error_code, ErrorErrno(), state.file};
}

void SetError(const FileError& error) {
  detail::error_code = error.Code;
  state.system_errno = error.SystemErrno;
  state.file = error.File;
}

void ResetErrorState() {
  detail::error_code = LYMVEX_OK;
  state = ErrorState();
}

}  // namespace lymvex::platform
