// Record files: the block of whole records, the views into it, and writes that never extend.
#include "platform/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/file_refusal.h"

namespace quorvane {
namespace {

// The block a record file is read in: large enough that walking a report record by record costs
// one system call per 256 KiB, small enough to stay in the processor's cache while it is walked.
constexpr std::size_t kRecordBlock = std::size_t{256} * 1024;
// Record numbers above kLastByte / record length would put the record's bytes past what a file
// offset can hold.
constexpr std::int64_t kLastByte = std::numeric_limits<std::int64_t>::max() / 2;

// Reads up to `size` bytes at `at`; fewer only at the end of the file. -1 on failure.
ssize_t PreadFull(int fd, char* into, std::size_t size, off_t at) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

RecordFile::RecordFile(Descriptor fd, int recordLength, FileFaults& faults)
    : fd_(std::move(fd)),
      faults_(&faults),
      recordLength_(recordLength),
      lastRecord_(kLastByte / recordLength) {
  const auto length = static_cast<std::size_t>(recordLength);
  block_.resize(std::max<std::size_t>(kRecordBlock / length, 1) * length);
  struct stat st {};
  if (::fstat(fd_.get(), &st) == 0) openedLength_ = st.st_size;
}

std::error_code RecordFile::Changed() const {
  if (readFailure_) return readFailure_;
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return LastSystemError();
  if (st.st_size != openedLength_) return make_error_code(FileRefusal::kChangedWhileRead);
  return {};
}

RecordFile::Held RecordFile::held() const {
  const std::int64_t length = recordLength_;
  Held held;
  held.data = block_.data();
  held.length = length;
  held.first = blockStart_ / length + 1;
  held.end = held.first + (static_cast<std::int64_t>(blockBytes_) + length - 1) / length;
  return held;
}

// Moving forward the block starts at the record; moving back the record lands in the middle, so
// that stepping back record by record, and then forward again through a planet's lines, reads one
// block, not one per record.
bool RecordFile::FillBlockFor(std::int64_t offset, std::error_code& error) {
  const std::int64_t length = recordLength_;
  std::int64_t start = offset;
  if (offset < blockStart_) {
    const auto half = static_cast<std::int64_t>(block_.size()) / length / 2 * length;
    start = std::max<std::int64_t>(0, offset - half);
  }
  const ssize_t got = PreadFull(fd_.get(), block_.data(), block_.size(), static_cast<off_t>(start));
  if (got < 0) {
    error = readFailure_ = LastSystemError();
    blockBytes_ = 0;
    return false;
  }
  blockStart_ = start;
  blockBytes_ = static_cast<std::size_t>(got);
  const std::size_t partial = blockBytes_ % static_cast<std::size_t>(length);
  if (partial != 0) {
    std::fill_n(block_.data() + blockBytes_, static_cast<std::size_t>(length) - partial, ' ');
  }
  return true;
}

void RecordFile::KeepBlockInStep(std::int64_t at, std::string_view bytes) {
  const std::int64_t end = at + static_cast<std::int64_t>(bytes.size());
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(blockBytes_);
  if (at >= blockStart_ && end <= blockEnd) {
    std::memcpy(block_.data() + (at - blockStart_), bytes.data(), bytes.size());
  } else if (end > blockStart_ && at < blockStart_ + static_cast<std::int64_t>(block_.size())) {
    blockBytes_ = 0;  // reaches past the bytes it holds (a record appended, a partial record
                      // completed): read it afresh
  }
}

bool RecordFile::Read(std::int64_t n, std::string_view& record, std::error_code& error) {
  if (n < 1) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (n > lastRecord_) {  // far beyond any file
    atEnd_ = true;
    return false;
  }
  const std::int64_t offset = (n - 1) * recordLength_;
  if (!BlockHolds(offset)) {
    if (!FillBlockFor(offset, error)) return false;
    if (!BlockHolds(offset)) {
      atEnd_ = true;
      return false;
    }
  }
  record = std::string_view(block_.data() + (offset - blockStart_),
                            static_cast<std::size_t>(recordLength_));
  return true;
}

bool RecordFile::Write(std::int64_t n, std::string_view bytes, int offset, std::error_code& error) {
  if (n < 1 || n > lastRecord_ || offset < 0 ||
      static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(bytes.size()) > recordLength_) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (bytes.empty()) return true;
  const std::int64_t at = (n - 1) * recordLength_ + offset;
  const std::int64_t end = at + static_cast<std::int64_t>(bytes.size());
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) {
    error = LastSystemError();
    return false;
  }
  // The file must never grow: a write that would reach past its end is refused whole.
  if (end > st.st_size) {
    error = std::make_error_code(std::errc::file_too_large);
    return false;
  }
  const int failure = CountedWrite(*faults_, fd_.get(), bytes, static_cast<off_t>(at));
  if (failure != 0) {
    error = {failure, std::generic_category()};
    blockBytes_ = 0;  // the file may hold part of the write: read it afresh
    return false;
  }
  KeepBlockInStep(at, bytes);
  return true;
}

}  // namespace quorvane
