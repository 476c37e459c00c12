#include "parser/work_file.h"

#include <cstring>

#include "platform/files/keyed_file.h"

namespace lymvex {

namespace {

constexpr int IdCharPos = 1;
constexpr int UsePos = 2;
constexpr int FormatPos = UsePos + ScreenFieldRecord::UseWidth;

platform::RecordKey KeyOf(const ScreenFieldRecord& rec) {
  return {rec.TYPE, rec.ROW, rec.COL};
}

// The payload: the kind's byte and the four copy counts (little-endian), then the body, whose
// trailing blanks the keyed file need not store.
constexpr size_t KindAt = 0;
constexpr size_t CopiesAt = KindAt + 1;
constexpr size_t BodyAt = CopiesAt + 4 * sizeof(int32_t);
constexpr int PayloadWidth = static_cast<int>(BodyAt) + ScreenFieldRecord::BodyWidth;

void PutNumber(std::string& payload, size_t at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < sizeof bits; ++i) payload[at + i] = static_cast<char>(bits >> (8 * i));
}

int32_t NumberAt(const std::string& payload, size_t at) {
  uint32_t bits = 0;
  for (size_t i = 0; i < sizeof bits; ++i)
    bits |= uint32_t{static_cast<uint8_t>(payload[at + i])} << (8 * i);
  return static_cast<int32_t>(bits);
}

platform::KeyedRecord ToKeyed(const ScreenFieldRecord& rec) {
  std::string payload(static_cast<size_t>(PayloadWidth), '\0');
  std::memcpy(payload.data() + BodyAt, rec.BODY.View().data(), ScreenFieldRecord::BodyWidth);
  payload[KindAt] = static_cast<char>(rec.KIND);
  const PaintedCopies& c = rec.COPIES;
  const int32_t numbers[] = {c.Rows, c.Columns, c.RowStep, c.ColumnStep};
  for (size_t i = 0; i < std::size(numbers); ++i)
    PutNumber(payload, CopiesAt + i * sizeof(int32_t), numbers[i]);
  return {KeyOf(rec), std::move(payload)};
}

void FromKeyed(const platform::KeyedRecord& keyed, ScreenFieldRecord& rec) {
  rec.TYPE = static_cast<uint8_t>(keyed.Key[0]);
  rec.ROW = static_cast<int16_t>(keyed.Key[1]);
  rec.COL = static_cast<uint8_t>(keyed.Key[2]);
  const std::string& payload = keyed.Payload;
  rec.BODY = std::string_view(payload).substr(BodyAt);
  rec.KIND = ControlKind::Other;
  rec.COPIES = PaintedCopies{};
  // A byte that names no kind this program knows: the control shows once.
  const auto kind = static_cast<uint8_t>(payload[KindAt]);
  if (kind >= static_cast<uint8_t>(ControlKind::Other)) return;
  rec.KIND = static_cast<ControlKind>(kind);
  PaintedCopies& c = rec.COPIES;
  int32_t* numbers[] = {&c.Rows, &c.Columns, &c.RowStep, &c.ColumnStep};
  for (size_t i = 0; i < std::size(numbers); ++i)
    *numbers[i] = NumberAt(payload, CopiesAt + i * sizeof(int32_t));
}

}  // namespace

void ScreenFieldRecord::SetIDCHAR(std::string_view value) {
  BODY.PutField(IdCharPos, 1, value);
}
void ScreenFieldRecord::SetUSE(std::string_view value) {
  BODY.PutField(UsePos, UseWidth, value);
}
void ScreenFieldRecord::SetFORMAT(std::string_view value) {
  BODY.PutField(FormatPos, FormatWidth, value);
}

void ScreenFieldRecord::Clear() {
  TYPE = 0;
  ROW = 0;
  COL = 0;
  BODY.Clear();
  KIND = ControlKind::Other;
  COPIES = PaintedCopies{};
}

struct KeyedWorkFile::State {
  platform::KeyedFile file{PayloadWidth};
  platform::FileError failure;  // the first failed operation since the file opened or emptied

  // Keeps the operation's failure unless it is the expected end of a search or a reading.
  void Note(int32_t expected = platform::LYMVEX_OK) {
    const int32_t code = platform::ErrorCode();
    if (code == platform::LYMVEX_OK || code == expected || failure.Code != platform::LYMVEX_OK)
      return;
    failure = platform::CurrentError();
  }
  void Forget() { failure = {}; }
  // After an open of a file that was not open: the failure is the open's, or none. A file
  // already open is left as it was, with what it kept.
  void Opened(bool was_open) {
    if (was_open) return;
    Forget();
    Note();
  }
};

KeyedWorkFile::KeyedWorkFile(std::string_view name) : name_(NameWidth, name) {}

void KeyedWorkFile::SetName(std::string_view name) {
  name_ = name;
}

std::string KeyedWorkFile::DiskName() const {
  return std::string(name_.Clipped());
}

KeyedWorkFile::State& KeyedWorkFile::Service() {
  if (!state_) state_ = std::make_unique<State>();
  return *state_;
}

bool KeyedWorkFile::WriteHeld() {
  if (!holding_) return true;
  holding_ = false;
  Service().file.Store(ToKeyed(held_));
  Service().Note();
  return platform::ErrorCode() == platform::LYMVEX_OK;
}

ScreenFieldRecord& KeyedWorkFile::Hold(uint8_t type, int16_t row, uint8_t col) {
  if (holding_ && held_.TYPE == type && held_.ROW == row && held_.COL == col) return held_;
  const bool written = WriteHeld();
  held_.Clear();
  held_.TYPE = type;
  held_.ROW = row;
  held_.COL = col;
  platform::KeyedRecord found;
  Service().file.Fetch(KeyOf(held_), found);
  Service().Note(platform::LYMVEX_NOTFOUND);
  if (platform::ErrorCode() == platform::LYMVEX_OK) FromKeyed(found, held_);
  holding_ = true;
  // A failed write of the record held before is what the caller must hear of: the file kept it.
  if (written) {
    platform::SetSuccess();
  } else {
    platform::SetError(Service().failure);
  }
  return held_;
}

void KeyedWorkFile::Open(int32_t access_mode) {
  holding_ = false;
  const auto mode = access_mode == ReadWriteDenyAll ? platform::ShareMode::DenyAll
                                                    : platform::ShareMode::DenyWrite;
  const bool was_open = IsOpen();
  Service().file.Open(DiskName(), mode);
  Service().Opened(was_open);
}

void KeyedWorkFile::OpenInMemory() {
  holding_ = false;
  const bool was_open = IsOpen();
  Service().file.OpenInMemory();
  Service().Opened(was_open);
}

void KeyedWorkFile::OpenTemporary() {
  holding_ = false;
  // Named in errors as the interactive program's is, though it is no file of that name.
  const bool was_open = IsOpen();
  Service().file.OpenTemporary("workfile");
  Service().Opened(was_open);
}

void KeyedWorkFile::Create() {
  holding_ = false;
  Service().file.Create(DiskName());
  Service().Note();
}
void KeyedWorkFile::BuildKeys() {
  if (!WriteHeld()) return;
  Service().file.RebuildKeys(Name());
}
void KeyedWorkFile::Stream() {
  Service().file.Stream();
  Service().Note();
}
void KeyedWorkFile::Flush() {
  if (!WriteHeld()) return;
  Service().file.Flush();
  Service().Note();
}
void KeyedWorkFile::Empty() {
  Service().Forget();
  holding_ = false;
  Service().file.Empty();
  Service().Note();
}

void KeyedWorkFile::Fetch() {
  if (!WriteHeld()) return;
  platform::KeyedRecord found;
  Service().file.Fetch(KeyOf(Buffer), found);
  Service().Note(platform::LYMVEX_NOTFOUND);
  if (platform::ErrorCode() == platform::LYMVEX_OK) FromKeyed(found, Buffer);
}

void KeyedWorkFile::Add() {
  if (!WriteHeld()) return;
  Service().file.Add(ToKeyed(Buffer));
  Service().Note();
}
void KeyedWorkFile::Put() {
  if (!WriteHeld()) return;
  Service().file.Put(ToKeyed(Buffer));
  // A key already taken is the file's answer to this record, not a failure of the file: the
  // record stays under its old key.
  Service().Note(platform::LYMVEX_DUPKEY);
}
void KeyedWorkFile::Store() {
  if (holding_ && KeyOf(held_) == KeyOf(Buffer) && !WriteHeld()) return;
  Service().file.Store(ToKeyed(Buffer));
  Service().Note();
}
int32_t KeyedWorkFile::Count() {
  if (!WriteHeld()) return 0;
  const auto count = static_cast<int32_t>(Service().file.Count());
  Service().Note();
  return count;
}
void KeyedWorkFile::Rewind() {
  if (!WriteHeld()) return;
  Service().file.Rewind();
  Service().Note();
}

void KeyedWorkFile::Next() {
  if (!WriteHeld()) return;
  platform::KeyedRecord next;
  Service().file.Next(next);
  Service().Note(platform::LYMVEX_NORECORD);
  if (platform::ErrorCode() == platform::LYMVEX_OK) FromKeyed(next, Buffer);
}

void KeyedWorkFile::Close() {
  const bool written = WriteHeld();
  Service().file.Close();
  Service().Note();
  // The held record that could not go is what the caller must hear of, not the close after it.
  if (!written) platform::SetError(Service().failure);
}

const platform::FileError& KeyedWorkFile::Error() const {
  static const platform::FileError none;
  return state_ ? state_->failure : none;
}

bool KeyedWorkFile::RecallFailure() {
  if (!Error().Failed()) return false;
  platform::SetError(Error());
  return true;
}

void KeyedWorkFile::Remove() {
  // The file's own lock would refuse the removal, so an open file is closed first.
  Close();
  platform::KeyedFile::Remove(DiskName());
}

bool KeyedWorkFile::IsOpen() const {
  return state_ && state_->file.IsOpen();
}

std::string KeyedWorkFile::Name() const {
  return IsOpen() ? state_->file.Path() : DiskName();
}

KeyedWorkFile::~KeyedWorkFile() = default;

}  // namespace lymvex
