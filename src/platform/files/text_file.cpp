#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/files/file_error.h"

namespace lymvex::platform {

namespace {

constexpr size_t BufferSize = 64 * 1024;
constexpr char CtrlZ = 0x1A;

int OpenFlags(int32_t access_mode) {
  switch (access_mode & 0x0F) {
    case 1:
      return O_WRONLY;
    case 2:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

}  // namespace

TextFile::TextFile() {
  BlankRecord();
}

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TextFile::BlankRecord() {
  std::memset(record_, ' ', RecordWidth);
  dirty_ = 0;
}

void TextFile::Open(std::string_view name, int32_t access_mode) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  const std::string path(name);
  if (fd_ >= 0) {
    SetError(LYMVEX_ALREADYOPEN, path);
    return;
  }
  if (path.find('\0') != std::string::npos) {
    SetError(LYMVEX_BADNAME, path);
    return;
  }
  // Non-blocking, so that naming a pipe without a writer cannot hang the open itself.
  const int fd = ::open(path.c_str(), OpenFlags(access_mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetErrorFromErrno(errno, path);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    SetErrorFromErrno(error, path);
    return;
  }
  fd_ = fd;
  ended_ = false;
  length_ = 0;
  position_ = 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(BufferSize);
  begin_ = end_ = ctrl_z_ = 0;
  buffer_offset_ = 0;
  SetSuccess();
}

void TextFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  SetSuccess();
}

int64_t TextFile::Size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return info.st_size;
}

bool TextFile::Refill() {
  buffer_offset_ += static_cast<int64_t>(end_);
  begin_ = end_ = ctrl_z_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), BufferSize);
    if (n >= 0) {
      end_ = static_cast<size_t>(n);
      // One search a buffer, so that a line's scan looks for its line end alone.
      const void* ctrl_z = std::memchr(buffer_.get(), CtrlZ, end_);
      ctrl_z_ =
          ctrl_z ? static_cast<size_t>(static_cast<const char*>(ctrl_z) - buffer_.get()) : end_;
      return true;
    }
    if (errno != EINTR) return false;
  }
}

void TextFile::Next() {
  if (fd_ < 0) {
    SetError(LYMVEX_NOTOPEN);
    return;
  }
  if (ended_) {
    SetError(EndOfFileCode);
    return;
  }
  const int64_t start = buffer_offset_ + static_cast<int64_t>(begin_);
  int64_t length = 0;
  bool consumed = false;  // a line exists once any byte of it, or its line end, was taken
  char last = 0;
  for (;;) {
    if (begin_ == end_) {
      if (!Refill()) {
        const int error = errno;
        ended_ = true;
        SetErrorFromErrno(error);
        return;
      }
      if (end_ == 0) {
        ended_ = true;
        break;
      }
    }
    const char* chunk = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    const size_t before_ctrl_z = ctrl_z_ - begin_;
    const char* newline = static_cast<const char*>(std::memchr(chunk, '\n', before_ctrl_z));
    const bool at_ctrl_z = newline == nullptr && before_ctrl_z < available;
    const size_t part = newline ? static_cast<size_t>(newline - chunk) : before_ctrl_z;
    if (part > 0) {
      if (length < RecordWidth) {
        const size_t room = static_cast<size_t>(RecordWidth - length);
        const size_t copied = std::min(part, room);
        std::memcpy(record_ + length, chunk, copied);
        dirty_ = std::max(dirty_, static_cast<size_t>(length) + copied);
      }
      length += static_cast<int64_t>(part);
      last = chunk[part - 1];
      consumed = true;
    }
    if (at_ctrl_z) {
      ended_ = true;
      begin_ += part + 1;
      break;
    }
    if (newline) {
      consumed = true;
      begin_ += part + 1;
      break;
    }
    begin_ = end_;
  }
  if (!consumed) {
    SetError(EndOfFileCode);
    return;
  }
  if (last == '\r') --length;
  // Only what earlier lines wrote past this one needs blanking.
  const size_t kept = static_cast<size_t>(std::min<int64_t>(length, RecordWidth));
  if (dirty_ > kept) std::memset(record_ + kept, ' ', dirty_ - kept);
  dirty_ = kept;
  length_ = static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
  position_ = start + 1;
  SetSuccess();
}

}  // namespace lymvex::platform
