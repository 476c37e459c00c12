// The screen-field work file: the keyed file through which the parser hands the documented screen
// to the report. Its one record buffer is shared by the parser and the report of a run; every
// operation reads into it or writes from it and reports through the error code (LYMVEX_OK on
// success).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "parser/control_kind.h"
#include "platform/files/file_error.h"
#include "text/fixed_text.h"

namespace lymvex {

enum ScreenFieldType : uint8_t { RowImage = 0, EntryField = 1, DisplayField = 2 };

// SCF:IDCHAR, SCF:USE and SCF:FORMAT overlay the 80 characters of SCF:BODY (1 + 36 + 43). A
// field record also carries, outside the body, the kind of control that made it and its painted
// copies; a row image leaves them at their start values.
struct ScreenFieldRecord {
  static constexpr int BodyWidth = 80;
  static constexpr int UseWidth = 36;
  static constexpr int FormatWidth = 43;

  uint8_t TYPE = 0;
  int16_t ROW = 0;
  uint8_t COL = 0;
  FixedText BODY{BodyWidth};
  ControlKind KIND = ControlKind::Other;
  PaintedCopies COPIES;

  FixedText IDCHAR() const { return BODY.Slice(1, 1); }
  FixedText USE() const { return BODY.Slice(2, UseWidth); }
  FixedText FORMAT() const { return BODY.Slice(2 + UseWidth, FormatWidth); }
  void SetIDCHAR(std::string_view value);
  void SetUSE(std::string_view value);
  void SetFORMAT(std::string_view value);

  // Type, row and column 0, the body blank, kind and copies at their start values.
  void Clear();
};

// DOS access codes of the share modes the program opens the work file with.
constexpr int32_t ReadWriteDenyWrite = 0x22;
constexpr int32_t ReadWriteDenyAll = 0x12;

// The keyed work file over the platform's keyed-file service; the key SCF:KEY is (TYPE, ROW, COL),
// all ascending, and the writers keep it unique.
class KeyedWorkFile {
 public:
  static constexpr int NameWidth = 64;

  ScreenFieldRecord Buffer;

  // The disk name (at most NameWidth characters) is the one the file was made with or last given,
  // when the file is opened or created.
  explicit KeyedWorkFile(std::string_view name = "workfile");
  void SetName(std::string_view name);
  // LYMVEX_ALREADYOPEN when already open, LYMVEX_NOFILE when missing, LYMVEX_REBUILD,
  // LYMVEX_BADLAYOUT, LYMVEX_BADDATA, LYMVEX_SHARING ...: the file stays closed on failure.
  void Open(int32_t access_mode);
  void Create();
  // The work file's records in memory only (no disk name): for runs that keep nothing.
  void OpenInMemory();
  // The same in a temporary database that spills into a deleted file when it grows large, named
  // "workfile" in errors: the batch command's, which keeps nothing either.
  void OpenTemporary();
  // Rebuilds a missing or damaged key: on the open file, or else on the named file, which it opens
  // exclusively for the rebuild and closes again (LYMVEX_SHARING while another copy holds it).
  void BuildKeys();
  // Streamed writing: not synced after every write; the writes are committed at Close.
  void Stream();
  // Stores the streamed writes so far, the held record first (see Hold); a failure shows here,
  // before the records are used.
  void Flush();
  void Empty();
  void Fetch();  // by the key in Buffer; not found sets a non-zero code
  void Add();
  // Rewrites the record last fetched, with a changed key if the buffer has one; a key another
  // record holds is refused (LYMVEX_DUPKEY) and the record stays as it was, which is no failure.
  void Put();
  void Store();  // adds the buffer's record, or replaces the record of its key

  // The record of one key kept in memory while it is changed again and again (a screen row's
  // image while the controls of that row paint it): Hold loads it, or starts it cleared with its
  // key when the file has none. It goes to the file when another key is held, at Flush, and
  // before any other operation but a Store of another key; that operation then fails with the
  // write's error. Empty drops it.
  ScreenFieldRecord& Hold(uint8_t type, int16_t row, uint8_t col);
  int32_t Count();
  void Rewind();
  void Next();  // the next record in key order; a non-zero code at the end
  void Close();
  // Closes the file first; refuses a file that is not a work file (LYMVEX_BADDATA,
  // LYMVEX_BADLAYOUT).
  void Remove();
  bool IsOpen() const;
  // The file's first failure since it was opened or last emptied (a fetch that finds nothing, or
  // reading past the last record, is no failure): then records were lost or misread. Kept by the
  // file, whatever other files do since.
  const platform::FileError& Error() const;
  // Whether the file failed so (Error), reporting that failure as the error state when it did.
  bool RecallFailure();
  // The name under which the file is open, or else its disk name, without padding.
  std::string Name() const;
  // The name the file is made and opened with, without padding.
  std::string DiskName() const;

  ~KeyedWorkFile();
  KeyedWorkFile(const KeyedWorkFile&) = delete;
  KeyedWorkFile& operator=(const KeyedWorkFile&) = delete;

 private:
  struct State;
  State& Service();  // made on first use
  bool WriteHeld();  // false when the write failed (the error state tells)
  FixedText name_{NameWidth};
  std::unique_ptr<State> state_;
  ScreenFieldRecord held_;
  bool holding_ = false;
};

}  // namespace lymvex
