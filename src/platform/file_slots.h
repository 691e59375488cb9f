// Open files held in numbered slots, as the DOS file services held them: record files (fixed-length
// records, read and written by number), output files and text files. The table of slots over the
// file layer's pieces: names (file_names.h), opening (file_opening.h), record files
// (record_file.h), output files (output_file.h), text files (text_file.h) and replacing a file
// (file_replacement.h), with the locks one copy of the program honours for another (file_lock.h).
//
// File names are code page 437 text, as the program holds all its text, and reach the system as
// UTF-8, resolved in one folder regardless of letter case. Opening never blocks and never
// destroys: a FIFO or socket is refused before anything opens it, record and text files must be
// regular files, output files regular files or character devices (/dev/null), and a new file is
// created only where nothing at all stands under the name, so a dangling link never leaves a file
// at its target.
//
// What the program writes is whole or untouched: an output file that is a regular file is written
// as a new file beside the old one, which is replaced only when the new one is committed
// complete; until then, and when the run fails or ends early, the old file stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "platform/file_faults.h"
#include "platform/file_names.h"
#include "platform/output_file.h"
#include "platform/record_file.h"
#include "platform/text_file.h"

namespace quorvane {

// How a record file is opened.
enum class RecordAccess {
  kRead,             // an existing file, read only
  kReadWrite,        // an existing file, read and written
  kReadWriteCreate,  // read and written; created empty when nothing stands under the name
};

class FileSlots {
 public:
  static constexpr int kSlotCount = 16;  // slots 1..15 are usable

  // Names are resolved in `folder`; an empty path means the current folder.
  explicit FileSlots(std::filesystem::path folder = {});
  ~FileSlots();
  FileSlots(const FileSlots&) = delete;
  FileSlots& operator=(const FileSlots&) = delete;

  // The path a name resolves to (the case-insensitive lookup above).
  std::filesystem::path resolve(std::string_view name) const;

  // Record files, regular files only. Returns false (and sets lastError) when the file cannot be
  // opened; the slot stays closed.
  bool openRecordFile(int slot, std::string_view name, int recordLength, RecordAccess access);
  // Record n (1-based) as a view into the slot's block buffer: the file is read a large block of
  // whole records at a time, so a walk in either direction costs about one system call per block
  // and no copy per record. The view stays valid while the slot is open; its bytes stay those of
  // record n until the next read of this slot moves the block, and writes to the record show in
  // it at once. A read past the last record returns false and sets the end-of-file state; a last
  // record shorter than the record length reads padded with blanks.
  bool readRecord(int slot, std::int64_t n, std::string_view& record) {
    if (slot >= 1 && slot < kSlotCount) {
      const RecordFile::Held& held = held_[slot];
      if (n >= held.first && n < held.end) {
        record = std::string_view(held.data + (n - held.first) * held.length,
                                  static_cast<std::size_t>(held.length));
        return true;
      }
    }
    return readRecordIntoBlock(slot, n, record);
  }
  // Records n, n + 1, ... as one view into the slot's block: every whole record the block holds
  // from n on, at least record n, read as readRecord reads record n and valid as long. For walks
  // that look at each record in turn without a call per record.
  bool readRecords(int slot, std::int64_t n, std::string_view& records) {
    if (!readRecord(slot, n, records)) return false;
    const RecordFile::Held& held = held_[slot];
    const auto bytes = static_cast<std::size_t>((held.end - n) * held.length);
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): widened on purpose to the block
    records = std::string_view(records.data(), bytes);
    return true;
  }
  // The same, copied into `record`.
  bool readRecord(int slot, std::int64_t n, std::string& record);
  // Writes `bytes` into record n from byte `offset` of the record, straight to the file. Only those
  // bytes change; a write never extends the file.
  bool writeRecord(int slot, std::int64_t n, std::string_view bytes, int offset = 0);
  bool atEnd(int slot) const;
  void clearEnd(int slot);
  // Number of whole or partial records.
  std::int64_t recordCount(int slot) const;
  // Whether the record file in the slot is still whole, as it was opened: the reason when a read
  // of it failed or its length changed since (another program cut it short); nothing otherwise.
  std::error_code recordFileChanged(int slot) const;
  // Locks the file in the slot against another copy of the program, without waiting: false when
  // another copy holds it (lastError is FileRefusal::kInUse). The lock goes when the slot closes.
  bool lock(int slot);

  // Output files. For a regular file, or a name under which nothing stands, the output is a new,
  // empty file beside it (file_replacement.h); the file itself is not touched until commit. A
  // character device (/dev/null) is written directly. A name that could not be written (a folder,
  // a FIFO, a link to nothing, a file without write permission) and a file open in another slot
  // are refused before anything changes. Writes are buffered and reach the file at the latest on
  // seek, flush or commit (a write of 64 KiB or more goes straight through when nothing is held
  // back); a failure shows in the result of the call that hits it.
  bool openOutputFile(int slot, std::string_view name);
  bool write(int slot, std::string_view bytes);
  bool seek(int slot, std::int64_t offset);  // next write goes to this byte offset
  bool flush(int slot);
  // Writes `bytes` at byte `offset` of the output in the slot, after what is held back; for a
  // new file written here and there. Counted and failing as write does.
  bool writeAt(int slot, std::int64_t offset, std::string_view bytes);
  // Reads up to `size` bytes at byte `offset` of what the output in the slot holds so far (a new
  // file reads back what was written to it); `got` is fewer only at its end.
  bool readAt(int slot, std::int64_t offset, char* into, std::size_t size, std::size_t& got);
  // Copies the first `length` bytes of the file open as descriptor `from` to the start of the
  // output in the slot, inside the file system where it can; counted as one write. Fails with
  // FileRefusal::kChangedWhileRead when `from` holds fewer bytes.
  bool copyInto(int slot, int from, std::int64_t length);
  // Empties the output in the slot, to be written again from its start. Only a new file that is
  // to replace a regular file can be emptied.
  bool rewind(int slot);
  // Puts the outputs in the slots in place of the files they replace, all or none (see
  // CommitReplacements), and closes the slots. Each output's held-back bytes are written and the
  // new file synced first. False when any step failed: lastError says why, lastFailedSlot() which
  // file, and no file the outputs were to replace has changed.
  bool commit(std::span<const int> slots);
  bool commit(std::initializer_list<int> slots) { return commit({slots.begin(), slots.size()}); }
  int lastFailedSlot() const { return lastFailedSlot_; }

  // Text files, read line by line. A line ends at CR LF, LF or a CR alone; the line ending is not
  // returned.
  bool openTextFile(int slot, std::string_view name);
  bool readTextLine(int slot, std::string& line);  // false at the end

  // Length in bytes of the open file, -1 when the slot is not open.
  std::int64_t length(int slot) const;
  bool isOpen(int slot) const;
  // True when the file open in the slot is a regular file: not a device such as /dev/null.
  bool isRegularFile(int slot) const;
  int firstFreeSlot() const;  // 0 when none is free
  // True when `name` resolves to the same file as the one open in `slot`.
  bool isSameFile(int slot, std::string_view name) const;
  // True when the two names stand for one file: both exist and are the same file, or at least one
  // does not exist yet and they would name one file once it is created (the same folder, names
  // that differ at most in letter case).
  bool namesSameFile(std::string_view a, std::string_view b) const;
  // Closes one slot; closing a slot that is not open does nothing. An output that was not
  // committed is dropped: its new file is removed and the file it was to replace stays as it was
  // (an output to a device is flushed). Returns false when a final flush failed.
  bool close(int slot);
  // Closes every open slot; false when any close failed.
  bool closeAll();
  // Deletes the file the name resolves to.
  bool remove(std::string_view name);
  // Deletes the file the name resolves to only when that is itself an empty regular file, not a
  // link to one; anything else stays exactly as it is. False when nothing was deleted.
  bool removeEmptyFile(std::string_view name);

  // The reason of the last failed call.
  std::error_code lastError() const { return lastError_; }

  // The calls of the file layer that fail in the middle of writing, counted, and made to fail on
  // purpose by the tests.
  FileFaults& faults() { return faults_; }

 private:
  using OpenFile = std::variant<std::monostate, RecordFile, OutputFile, TextFile>;
  // The file in the slot when it is open as a T; otherwise nothing, with lastError set.
  template <typename T>
  T* fileOf(int slot);
  // The same without touching lastError.
  template <typename T>
  const T* openAs(int slot) const;
  // The descriptor of the file open in the slot; -1 when none is.
  int descriptorOf(int slot) const;
  // True when the slot number is valid and no file is open in it; otherwise lastError says why.
  bool isFree(int slot);
  // Brings held_[slot] up to date after the slot's block changed, or the slot was opened or
  // closed.
  void noteHeldRecords(int slot);
  // Reads the block that holds record n, then answers as readRecord does.
  bool readRecordIntoBlock(int slot, std::int64_t n, std::string_view& record);

  std::filesystem::path folder_;
  OpenFile slots_[kSlotCount];
  // The records a record slot's block holds, kept beside the slots so that a read inside the
  // block (nearly every read of a walk) is answered inline without a call. Nothing for slots that
  // hold no block.
  RecordFile::Held held_[kSlotCount];
  std::error_code lastError_;
  int lastFailedSlot_ = 0;
  FileFaults faults_;
};

}  // namespace quorvane
