// The line-oriented text-file reader: a plain text file read one line at a time, its first 255
// characters kept (in place in the reader's buffer, or as a blank-padded record; more when asked),
// with the line's true length, its number and its 1-based byte position; or the lines a caller's
// test turns away passed over unread. CR LF and LF end a line; a Ctrl-Z (0x1A) ends a DOS text
// file. Every operation sets the error state; the file keeps the failure of its last failing open
// or read (Error).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/error_codes.h"
#include "platform/files/file_error.h"
#include "platform/files/line_ends.h"

namespace lymvex::platform {

// DOS access codes: low nibble 0 read, 1 write, 2 read and write; high nibble the sharing.
constexpr int32_t ReadOnlyDenyNone = 0x40;
constexpr int32_t ReadWriteDenyNone = 0x42;

// Error code of a read past the last line.
constexpr int32_t EndOfFileCode = LYMVEX_NORECORD;

class TextFile {
 public:
  static constexpr int RecordWidth = 255;

  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Trailing blanks of the name are padding, not part of it. Only regular files open: a
  // directory gives LYMVEX_BADNAME, as does anything that could be read for ever (a device, a
  // pipe). Other files are never locked; the sharing half of the access code always grants.
  void Open(std::string_view name, int32_t access_mode);
  // Reads, from its start, the file a descriptor is open on (a file this program made, which its
  // name may no longer lead to); the descriptor stays the caller's. Name is for errors.
  void OpenDescriptor(int fd, std::string_view name);
  // Reads the bytes as the file named name (the bytes must outlive the reading): the same lines,
  // ends and errors as a file of those bytes, with no file opened.
  void OpenMemory(std::string_view bytes, std::string_view name);
  // From the next line on, lines of up to `width` characters (at least RecordWidth) are kept
  // whole in Line(); a longer one keeps its first `width`. The buffer grows to hold them, and no
  // further: memory stays bounded whatever the file holds.
  void KeepUpTo(size_t width);
  // Harmless when the file is not open.
  void Close();
  // Reads again from the first line, as just opened (a second reading of one source).
  void Rewind();
  bool IsOpen() const { return fd_ >= 0 || in_memory_; }
  // The file's size in bytes; 0 when it is not open.
  int64_t Size() const;

  // Reads the next line; LYMVEX_OK with a line, EndOfFileCode after the last one, the read
  // failure's code with the file's name otherwise (LYMVEX_NOTOPEN when the file is not open).
  // A failed read ends the reading: it never passes for the end of the file.
  bool Next() {  // true with a line
    // Most lines lie whole in the buffer: their line ends come from a look at 64 bytes at a time.
    size_t at = 0;
    if (FindLineEnd(buffer_.get(), ended_ ? 0 : ctrl_z_, scanned_, ends_, at)) {
      ends_ &= ends_ - 1;
      TakeLine(at);
      return true;
    }
    // Within the last bytes before the buffer's end, one search for the line end.
    if (!ended_ && begin_ < ctrl_z_) {
      const void* newline = std::memchr(buffer_.get() + begin_, '\n', ctrl_z_ - begin_);
      if (newline) {
        TakeLine(static_cast<size_t>(static_cast<const char*>(newline) - buffer_.get()));
        scanned_ = begin_;
        return true;
      }
    }
    return NextAcrossBlocks();
  }
  // Passes over the lines ahead for which pass(line) is true, as far as the buffer holds them
  // whole: line is what Line() would give. They count as read (their numbers, a cut line); the
  // next Next reads the first line not passed over. The last line read is left as it was.
  // Returns whether pass was asked of that next line (and refused it).
  template <class Pass>
  bool PassLines(Pass pass) {
    // In locals: the buffer's characters may alias the members, which would be read again after
    // every character looked at.
    const char* buffer = buffer_.get();
    const size_t ctrl_z = ended_ ? 0 : ctrl_z_, kept_width = kept_width_;
    size_t begin = begin_, scanned = scanned_;
    uint64_t ends = ends_;
    int64_t number = line_number_, first_cut = first_cut_;
    bool refused = false;
    size_t at = 0;
    while (FindLineEnd(buffer, ctrl_z, scanned, ends, at)) {
      size_t length = at - begin;
      if (length > 0 && buffer[at - 1] == '\r') --length;
      refused = !pass(std::string_view(buffer + begin, length < kept_width ? length : kept_width));
      if (refused) break;
      ends &= ends - 1;
      begin = at + 1;
      ++number;
      // A cut line is rare: its test comes first.
      if (length > kept_width && first_cut == 0) first_cut = number;
    }
    begin_ = begin;
    scanned_ = scanned;
    ends_ = ends;
    line_number_ = number;
    first_cut_ = first_cut;
    return refused;
  }
  // The last line's kept characters (at most RecordWidth, or what KeepUpTo asked), without padding
  // or line end: read in place, so that a reader copies only what it keeps. Valid until the next
  // Next.
  std::string_view Line() const { return line_; }
  // The kept characters blank padded to RecordWidth, made when first asked for.
  std::string_view Record() const;
  // The last line's length without its line end, even when only 255 characters were kept.
  int32_t Length() const { return length_; }
  // The 1-based number of the last line; and the first line since the file was opened that was
  // longer than what is kept (0: none), which stays known after Close.
  int64_t LineNumber() const { return line_number_; }
  int64_t FirstCutLine() const { return first_cut_; }
  // The 1-based byte position in the file of the last line's first character.
  int64_t Position() const { return position_; }
  void BlankRecord();
  // The failure of the last open, rewind or read that failed (the end of the file is none);
  // cleared when the file opens, kept after Close.
  const FileError& Error() const { return error_; }

 private:
  // Takes an open descriptor as the file, when it is a regular one (else closes it).
  void Adopt(int fd, const std::string& path);
  // Moves the kept characters of the line read so far (keep of them, from from) to just before
  // the place the next block is read to, and reads it: where they now start, npos when the read
  // failed.
  size_t Refill(size_t from, size_t keep);
  // Reads the next block into the buffer at into: its size, or -1 with errno set.
  int64_t ReadBlock(char* into);
  // The reading's start once the file is open (path named in errors).
  void Start(const std::string& path);
  // Next for a line that the buffer does not hold whole, and at the end of the file.
  bool NextAcrossBlocks();
  void MakeRecord() const;
  // Keeps the failure just set as the file's own.
  void KeepError() { error_ = CurrentError(); }
  // The last line, read in place, moves out of the buffer before the buffer changes: to the
  // record, or when longer to a copy of its own.
  void KeepLastLine();
  // The next line end not yet taken, at: from the bits of ends, or from the blocks of 64 bytes
  // after scanned as far as bound. False when the blocks that fit before bound hold none.
  static bool FindLineEnd(const char* buffer, size_t bound, size_t& scanned, uint64_t& ends,
                          size_t& at) {
    while (ends == 0) {
      if (scanned + LineEndBlock > bound) return false;
      ends = LineEndsIn(buffer + scanned);
      scanned += LineEndBlock;
    }
    at = scanned - LineEndBlock + static_cast<size_t>(std::countr_zero(ends));
    return true;
  }
  // The line from begin_ to the line feed at `at`, in place in the buffer.
  void TakeLine(size_t at) {
    const char* chunk = buffer_.get() + begin_;
    size_t length = at - begin_;
    const int64_t position = buffer_offset_ + static_cast<int64_t>(begin_) + 1;
    begin_ = at + 1;
    if (length > 0 && chunk[length - 1] == '\r') --length;
    TookLine(chunk, static_cast<int64_t>(length), position);
  }
  // The line read, of length characters (more than those kept at start when long), which began
  // at the 1-based byte position.
  void TookLine(const char* start, int64_t length, int64_t position) {
    line_ = {start, static_cast<size_t>(std::min<int64_t>(length, kept_width_))};
    record_stale_ = true;
    length_ = static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
    position_ = position;
    NoteLine();
    SetSuccess();
  }
  // The line ends from begin_ on are searched afresh from there (the buffer changed).
  void ScanFromBegin() {
    scanned_ = begin_;
    ends_ = 0;
  }
  void NoteLine() {
    ++line_number_;
    if (first_cut_ == 0 && static_cast<size_t>(length_) > line_.size()) first_cut_ = line_number_;
  }

  int fd_ = -1;
  bool in_memory_ = false;  // reading memory_ instead of a descriptor
  std::string_view memory_;
  std::string path_;  // named with a read failure
  bool ended_ = false;
  int read_errno_ = 0;  // a failed read ended the reading
  FileError error_;
  std::string_view line_;
  mutable bool record_stale_ = false;  // record_ does not hold line_ yet
  mutable char record_[RecordWidth];
  mutable size_t dirty_ = 0;  // record_ is blank from here on
  int32_t length_ = 0;
  int64_t position_ = 0;
  size_t kept_width_ = RecordWidth;
  size_t buffer_room_ = 0;  // the kept characters the buffer has room for before a block
  int64_t line_number_ = 0;
  int64_t first_cut_ = 0;
  std::string long_line_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  size_t ctrl_z_ = 0;  // the buffer's first Ctrl-Z, or end_ when it has none
  // The line ends after begin_ and before scanned_ are the bits of ends_, bit k standing for the
  // byte at scanned_ - 64 + k; scanned_ never passes ctrl_z_.
  size_t scanned_ = 0;
  uint64_t ends_ = 0;
  int64_t buffer_offset_ = 0;  // file offset of the bytes read last, less their index in buffer_
  int64_t read_offset_ = 0;    // file offset of the next byte to read
};

}  // namespace lymvex::platform
