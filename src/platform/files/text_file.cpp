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
// A block is read to a place this aligned: the system's copy into a misaligned one measured some
// 5 % slower than the whole pass over the lines.
constexpr size_t ReadAlignment = 64;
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
  line_ = {};
  record_stale_ = false;
}

std::string_view TextFile::Record() const {
  if (record_stale_) MakeRecord();
  return {record_, RecordWidth};
}

void TextFile::MakeRecord() const {
  const size_t size = std::min<size_t>(line_.size(), RecordWidth);
  std::memcpy(record_, line_.data(), size);
  // Only what earlier lines wrote past this one needs blanking.
  if (dirty_ > size) std::memset(record_ + size, ' ', dirty_ - size);
  dirty_ = size;
  record_stale_ = false;
}

void TextFile::Open(std::string_view name, int32_t access_mode) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  const std::string path(name);
  if (fd_ >= 0) {
    SetError(LYMVEX_ALREADYOPEN, path);
    KeepError();
    return;
  }
  if (path.find('\0') != std::string::npos) {
    SetError(LYMVEX_BADNAME, path);
    KeepError();
    return;
  }
  // Non-blocking, so that naming a pipe without a writer cannot hang the open itself.
  const int fd = ::open(path.c_str(), OpenFlags(access_mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetErrorFromErrno(errno, path);
    KeepError();
    return;
  }
  Adopt(fd, path);
}

void TextFile::OpenDescriptor(int given, std::string_view name) {
  const std::string path(name);
  if (fd_ >= 0) {
    SetError(LYMVEX_ALREADYOPEN, path);
    KeepError();
    return;
  }
  const int fd = ::fcntl(given, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    SetErrorFromErrno(errno, path);
    KeepError();
    return;
  }
  // A duplicate shares the offset, which the writing left at the end.
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    const int error = errno;
    ::close(fd);
    SetErrorFromErrno(error, path);
    KeepError();
    return;
  }
  Adopt(fd, path);
}

void TextFile::Adopt(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    SetErrorFromErrno(error, path);
    KeepError();
    return;
  }
  fd_ = fd;
  Start(path);
}

void TextFile::OpenMemory(std::string_view bytes, std::string_view name) {
  if (IsOpen()) {
    SetError(LYMVEX_ALREADYOPEN, std::string(name));
    KeepError();
    return;
  }
  in_memory_ = true;
  memory_ = bytes;
  Start(std::string(name));
}

void TextFile::Start(const std::string& path) {
  path_ = path;
  ended_ = false;
  read_errno_ = 0;
  length_ = 0;
  position_ = 0;
  line_number_ = 0;
  first_cut_ = 0;
  // Room for a line's kept characters before a full block read. Left unfilled: only what a
  // read put there is looked at, and a short source then touches one page of it, not sixteen.
  if (!buffer_ || buffer_room_ < kept_width_) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kept_width_ + ReadAlignment + BufferSize);
    buffer_room_ = kept_width_;
  }
  begin_ = end_ = ctrl_z_ = 0;
  ScanFromBegin();
  buffer_offset_ = read_offset_ = 0;
  error_ = {};
  SetSuccess();
}

void TextFile::KeepLastLine() {
  if (record_stale_) MakeRecord();
  if (line_.size() <= RecordWidth) {
    line_ = {record_, line_.size()};
  } else {
    long_line_.assign(line_);
    line_ = long_line_;
  }
}

void TextFile::KeepUpTo(size_t width) {
  width = std::max<size_t>(width, RecordWidth);
  if (buffer_ && width > buffer_room_) {
    // What is read ahead moves to the larger buffer at the same places; the last line was in
    // the old one, so it is kept first.
    KeepLastLine();
    auto larger = std::make_unique_for_overwrite<char[]>(width + ReadAlignment + BufferSize);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    buffer_room_ = width;
  }
  kept_width_ = width;
}

void TextFile::Rewind() {
  if (in_memory_) {
    Start(path_);
    return;
  }
  if (fd_ < 0) return;
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    SetErrorFromErrno(errno, path_);
    KeepError();
    return;
  }
  Adopt(fd_, path_);
}

void TextFile::Close() {
  if (!IsOpen()) return;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_memory_ = false;
  memory_ = {};
  begin_ = end_ = ctrl_z_ = 0;  // nothing left to read: Next answers that the file is not open
  ScanFromBegin();
  SetSuccess();
}

int64_t TextFile::Size() const {
  if (in_memory_) return static_cast<int64_t>(memory_.size());
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return info.st_size;
}

size_t TextFile::Refill(size_t from, size_t keep) {
  // The last line lives in the buffer: it moves to the record before the buffer changes.
  KeepLastLine();
  // The block goes to the first aligned place after the room for kept characters, and what is
  // kept of the line just before it.
  const auto base = reinterpret_cast<uintptr_t>(buffer_.get());
  const size_t read_at =
      (base + buffer_room_ + ReadAlignment - 1) / ReadAlignment * ReadAlignment - base;
  const size_t kept_at = read_at - keep;
  std::memmove(buffer_.get() + kept_at, buffer_.get() + from, keep);
  begin_ = read_at;
  for (;;) {
    const int64_t n = ReadBlock(buffer_.get() + read_at);
    if (n >= 0) {
      end_ = read_at + static_cast<size_t>(n);
      buffer_offset_ = read_offset_ - static_cast<int64_t>(read_at);
      read_offset_ += n;
      // One search a block, so that a line's scan looks for its line end alone.
      const void* ctrl_z = std::memchr(buffer_.get() + read_at, CtrlZ, static_cast<size_t>(n));
      ctrl_z_ =
          ctrl_z ? static_cast<size_t>(static_cast<const char*>(ctrl_z) - buffer_.get()) : end_;
      ScanFromBegin();
      return kept_at;
    }
    if (errno != EINTR) return std::string_view::npos;
  }
}

int64_t TextFile::ReadBlock(char* into) {
  if (!in_memory_) return ::read(fd_, into, BufferSize);
  const size_t at = static_cast<size_t>(read_offset_);
  const size_t n = std::min(memory_.size() - at, BufferSize);
  std::memcpy(into, memory_.data() + at, n);
  return static_cast<int64_t>(n);
}

bool TextFile::NextAcrossBlocks() {
  if (!IsOpen()) {
    SetError(LYMVEX_NOTOPEN);
    KeepError();
    return false;
  }
  if (ended_) {
    if (read_errno_ != 0) {
      SetErrorFromErrno(read_errno_, path_);
      KeepError();
      return false;
    }
    SetError(EndOfFileCode);
    return false;
  }
  const int64_t start = buffer_offset_ + static_cast<int64_t>(begin_);
  size_t from = begin_;   // the line's first character in the buffer
  int64_t dropped = 0;    // characters of a long line beyond those kept
  bool consumed = false;  // a line exists once any byte of it, or its line end, was taken
  char last = 0;
  size_t line_end;
  for (;;) {
    if (begin_ == end_) {
      const size_t held = end_ - from;
      const size_t keep = std::min<size_t>(held, kept_width_);
      dropped += static_cast<int64_t>(held - keep);
      from = Refill(from, keep);
      if (from == std::string_view::npos) {
        read_errno_ = errno;
        ended_ = true;
        SetErrorFromErrno(read_errno_, path_);
        KeepError();
        return false;
      }
      if (end_ == begin_) {
        ended_ = true;
        line_end = end_;
        break;
      }
    }
    const char* chunk = buffer_.get() + begin_;
    const size_t before_ctrl_z = ctrl_z_ - begin_;
    const char* newline = static_cast<const char*>(std::memchr(chunk, '\n', before_ctrl_z));
    const size_t part = newline ? static_cast<size_t>(newline - chunk) : before_ctrl_z;
    if (part > 0) {
      last = chunk[part - 1];
      consumed = true;
    }
    if (newline) {
      consumed = true;
      line_end = begin_ + part;
      begin_ = line_end + 1;
      break;
    }
    if (ctrl_z_ < end_) {
      ended_ = true;
      line_end = ctrl_z_;
      begin_ = ctrl_z_ + 1;
      break;
    }
    begin_ = end_;
  }
  if (!consumed) {
    SetError(EndOfFileCode);
    return false;
  }
  int64_t length = dropped + static_cast<int64_t>(line_end - from);
  if (last == '\r') --length;
  ScanFromBegin();
  TookLine(buffer_.get() + from, length, start + 1);
  return true;
}

}  // namespace lymvex::platform
