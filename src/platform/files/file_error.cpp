#include "platform/files/file_error.h"

#include <cerrno>
#include <utility>

namespace lymvex::platform {

namespace {

struct ErrorState {
  int32_t code = 0;
  std::string file;
};
ErrorState state;

constexpr std::pair<int32_t, std::string_view> ErrorTexts[] = {
    {2, "File Not Found"},
    {3, "Path Not Found"},
    {4, "Too Many Open Files"},
    {5, "Access Denied"},
    {7, "Memory Corrupted"},
    {8, "Insufficient Memory"},
    {30, "Entry Not Found"},
    {32, "File Is Already Locked"},
    {33, "Record Not Available"},
    {35, "Record Not Found"},
    {36, "Invalid Data File"},
    {37, "File Not Open"},
    {38, "Invalid Key File"},
    {40, "Creates Duplicate Key"},
    {43, "Record Is Already Held"},
    {45, "Invalid Filename"},
    {46, "Key File Must Be Rebuilt"},
    {47, "Invalid Record Declaration"},
    {52, "File Already Open"},
    {54, "No Create Attribute"},
    {55, "File Must Be Shared"},
    {63, "Exclusive Access Required"},
    {64, "Sharing Violation"},
    {75, "Invalid Field Type Descriptor"},
    {76, "Invalid Index String"},
    {77, "Unable To Access Index"},
    {80, "Unsupported File Driver Function"},
    {81, "Unknown Error Posted"},
    {88, "Invalid Key Length"},
    {89, "Record Changed By Another Station"},
};

}  // namespace

int32_t ErrorCode() { return state.code; }
std::string ErrorText() { return ErrorTextFor(state.code); }
const std::string& ErrorFile() { return state.file; }

std::string ErrorTextFor(int32_t code) {
  std::string_view text;
  std::string_view unknown;
  for (const auto& [known, known_text] : ErrorTexts) {
    if (known == code) text = known_text;
    if (known == 81) unknown = known_text;
  }
  if (text.empty() && code != 0) text = unknown;
  std::string padded(text);
  padded.resize(ErrorTextWidth, ' ');
  return padded;
}

void SetSuccess() { state.code = 0; }

void SetError(int32_t code, std::string_view file) {
  state.code = code;
  state.file.assign(file);
}

int32_t CodeForErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
      return 5;
    case ENOMEM:
      return 8;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return 45;
    case EBUSY:
    case EWOULDBLOCK:
      return 64;
    default:
      return 81;
  }
}

void SetErrorFromErrno(int errno_value, std::string_view file) {
  SetError(CodeForErrno(errno_value), file);
}

void ResetErrorState() { state = ErrorState(); }

}  // namespace lymvex::platform
