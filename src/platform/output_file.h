// A file being written: writes are collected in a buffer and reach the file in large pieces, at
// the latest on seek, flush or close. A failed write is remembered, so that every later write,
// flush and close reports it too: the file is known to be incomplete. A regular file is written
// as a new file beside the one it replaces (file_replacement.h), which it takes the place of only
// when committed; a character device (/dev/null) is written directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_faults.h"
#include "platform/file_opening.h"
#include "platform/file_replacement.h"

namespace quorvane {

class OutputFile {
 public:
  // Output is collected up to this size before it is written.
  static constexpr std::size_t kBuffer = std::size_t{64} * 1024;
  // A new file has the disk start on what was written each time this much more is written.
  static constexpr std::int64_t kWriteBehind = std::int64_t{4} * 1024 * 1024;

  // Writes to `fd`: the new file of `replacement`, or a device when that is not active.
  OutputFile(Descriptor fd, FileFaults& faults, Replacement replacement = {})
      : fd_(std::move(fd)), faults_(&faults), replacement_(std::move(replacement)) {}

  // Appends `bytes`; a write of kBuffer or more goes straight through when nothing is held back.
  bool Write(std::string_view bytes);
  // The next write goes to this byte offset.
  bool Seek(std::int64_t offset, std::error_code& error);
  bool Flush();
  // Writes `bytes` at byte `offset` of the file, after what is held back; the write position of
  // Write stays where it was. For a file written in place here and there, as records are.
  bool WriteAt(std::int64_t offset, std::string_view bytes);
  // Reads up to `size` bytes at byte `offset` of what has been written, held-back bytes
  // included: fewer only at the end of the file. False when the read failed (failure() is not
  // touched; `error` says why).
  bool ReadAt(std::int64_t offset, char* into, std::size_t size, std::size_t& got,
              std::error_code& error);
  // Copies the first `length` bytes of the file open as `from` to the start of this one, inside
  // the file system where it can (copy_file_range), in blocks otherwise. Counted as one write. A
  // file `from` that holds fewer bytes fails the copy (FileRefusal::kChangedWhileRead).
  bool CopyFrom(int from, std::int64_t length);
  // Empties the new file, to be written again from its start; only a replacement can.
  bool Rewind(std::error_code& error);
  // The bytes written, held back ones included, or -1 when the file cannot be looked at.
  std::int64_t Length() const;

  // Writes out what is held back and syncs and closes the new file, ready to be committed; for a
  // device, writes out what is held back.
  bool Complete(std::error_code& error);

  // The failure that left the file incomplete; none while every write went through.
  std::error_code failure() const { return failure_; }
  int fd() const { return fd_.get(); }
  Descriptor& descriptor() { return fd_; }
  Replacement& replacement() { return replacement_; }

 private:
  // Writes `bytes` at the write position; a failure is remembered.
  bool WriteOut(std::string_view bytes);
  // `bytes` more went to a new file: every kWriteBehind, the disk is asked to start on them.
  void WroteBehind(std::int64_t bytes);

  Descriptor fd_;
  FileFaults* faults_;
  Replacement replacement_;
  std::string pending_;  // goes to the file at writePosition_
  std::int64_t writePosition_ = 0;
  std::int64_t unsynced_ = 0;  // bytes written since the disk was last asked to start
  std::error_code failure_;
};

}  // namespace quorvane
