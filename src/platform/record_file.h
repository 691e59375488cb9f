// A file of fixed-length records, read a large block of whole records at a time and handed out as
// views into that block; writes go straight to the file, show in the block at once and never
// extend or shorten the file.
#pragma once

#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_faults.h"
#include "platform/file_opening.h"

namespace quorvane {

class RecordFile {
 public:
  RecordFile(Descriptor fd, int recordLength, FileFaults& faults);

  // The records the block holds: records first to end - 1, from `data` on, `length` bytes each
  // (the last one padded with blanks when the file ends inside it).
  struct Held {
    const char* data = nullptr;
    std::int64_t first = 0;
    std::int64_t end = 0;
    std::int64_t length = 0;
  };
  Held held() const;

  // Record n (from 1) as a view into the block, reading the block that holds it first when
  // needed. False past the last record (atEnd() is then set) and on a failed read (`error` says
  // why).
  bool Read(std::int64_t n, std::string_view& record, std::error_code& error);
  // Writes `bytes` into record n from byte `offset` of the record. Only those bytes change; a
  // write that would reach past the end of the file is refused whole.
  bool Write(std::int64_t n, std::string_view bytes, int offset, std::error_code& error);

  // Whether the file is still the one that was opened, whole: a read that failed, or a length
  // other than the file had when it was opened (another program cut it short or added to it),
  // gives the reason; nothing when all is well.
  std::error_code Changed() const;

  bool atEnd() const { return atEnd_; }
  void clearEnd() { atEnd_ = false; }
  int fd() const { return fd_.get(); }
  Descriptor& descriptor() { return fd_; }

 private:
  // Reads the block that holds the record at byte `offset`.
  bool FillBlockFor(std::int64_t offset, std::error_code& error);
  bool BlockHolds(std::int64_t offset) const {
    return offset >= blockStart_ && offset < blockStart_ + static_cast<std::int64_t>(blockBytes_);
  }
  // `bytes` went to the file at byte `at`: the block shows them, or is read afresh next time.
  void KeepBlockInStep(std::int64_t at, std::string_view bytes);

  Descriptor fd_;
  FileFaults* faults_;
  std::int64_t openedLength_ = -1;
  std::error_code readFailure_;
  int recordLength_;
  std::int64_t lastRecord_;  // beyond it a record's bytes lie past what a file offset can hold
  bool atEnd_ = false;
  // The file's bytes from offset blockStart_ (always at a record's start), blockBytes_ of them,
  // then blanks to the end of a partial last record. Its memory is never reallocated, so views
  // handed out stay valid while the file is open.
  std::vector<char> block_;
  std::int64_t blockStart_ = 0;
  std::size_t blockBytes_ = 0;
};

}  // namespace quorvane
