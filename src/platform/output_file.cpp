// Output files: the buffer in front of the file, and the failure that sticks.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file_refusal.h"
#include "platform/write_all.h"

namespace quorvane {
namespace {

constexpr int kEndedEarly = -1;

// Copies the first `length` bytes of `from` to the start of `to`: inside the file system where
// it can (it may share the blocks, or copy them without bringing them here), read and written in
// blocks otherwise. 0, the errno of the failure, or kEndedEarly when `from` holds fewer bytes.
int CopyBytes(int from, int to, std::int64_t length) {
  off_t in = 0;
  off_t out = 0;
  while (in < length) {
    const ssize_t n =
        ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(length - in), 0);
    if (n > 0) continue;
    if (n == 0) return kEndedEarly;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
    return errno;
  }
  std::vector<char> block;
  while (in < length) {
    const auto left = static_cast<std::size_t>(length - in);
    if (block.empty()) block.resize(std::min<std::size_t>(left, std::size_t{1} << 20));
    const ssize_t n = ::pread(from, block.data(), std::min(left, block.size()), in);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return kEndedEarly;
    if (const int failure = WriteAll(to, {block.data(), static_cast<std::size_t>(n)}, out)) {
      return failure;
    }
    in += n;
    out += n;
  }
  return 0;
}

}  // namespace

bool OutputFile::WriteOut(std::string_view bytes) {
  const int failure = CountedWrite(*faults_, fd_.get(), bytes);
  if (failure != 0) {
    failure_ = {failure, std::generic_category()};
    return false;
  }
  writePosition_ += static_cast<std::int64_t>(bytes.size());
  WroteBehind(static_cast<std::int64_t>(bytes.size()));
  return true;
}

void OutputFile::WroteBehind(std::int64_t bytes) {
  if (!replacement_.active()) return;
  unsynced_ += bytes;
  if (unsynced_ < kWriteBehind) return;
  // The disk starts on what is written so far, so that the sync that completes the file finds
  // little left to wait for. A failure here shows in that sync.
  ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  unsynced_ = 0;
}

bool OutputFile::Write(std::string_view bytes) {
  if (failure_) return false;
  if (pending_.empty() && bytes.size() >= kBuffer) return WriteOut(bytes);  // no need to copy it
  pending_.append(bytes);
  return pending_.size() < kBuffer || Flush();
}

bool OutputFile::Flush() {
  if (failure_) return false;
  if (pending_.empty()) return true;
  const bool ok = WriteOut(pending_);
  pending_.clear();
  return ok;
}

bool OutputFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!Flush()) return false;
  if (offset < 0) {
    failure_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  const int failure = CountedWrite(*faults_, fd_.get(), bytes, static_cast<off_t>(offset));
  if (failure != 0) {
    failure_ = {failure, std::generic_category()};
    return false;
  }
  WroteBehind(static_cast<std::int64_t>(bytes.size()));
  return true;
}

bool OutputFile::ReadAt(std::int64_t offset, char* into, std::size_t size, std::size_t& got,
                        std::error_code& error) {
  got = 0;
  if (!Flush()) {
    error = failure_;
    return false;
  }
  while (got < size) {
    const ssize_t n = ::pread(fd_.get(), into + got, size - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastSystemError();
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::CopyFrom(int from, std::int64_t length) {
  if (!Flush()) return false;
  int failure = faults_->Check(FileCall::kWrite);
  if (failure == 0) failure = CopyBytes(from, fd_.get(), length);
  if (failure == kEndedEarly) {
    failure_ = make_error_code(FileRefusal::kChangedWhileRead);
    return false;
  }
  if (failure != 0) {
    failure_ = {failure, std::generic_category()};
    return false;
  }
  WroteBehind(length);
  return true;
}

bool OutputFile::Seek(std::int64_t offset, std::error_code& error) {
  if (offset < 0) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (!Flush()) {
    error = failure_;
    return false;
  }
  if (::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
    error = LastSystemError();
    return false;
  }
  writePosition_ = offset;
  return true;
}

bool OutputFile::Rewind(std::error_code& error) {
  if (!replacement_.active()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  pending_.clear();
  failure_ = {};
  if (::ftruncate(fd_.get(), 0) != 0 || ::lseek(fd_.get(), 0, SEEK_SET) < 0) {
    error = LastSystemError();
    return false;
  }
  writePosition_ = 0;
  return true;
}

std::int64_t OutputFile::Length() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return -1;
  return std::max<std::int64_t>(st.st_size,
                                writePosition_ + static_cast<std::int64_t>(pending_.size()));
}

bool OutputFile::Complete(std::error_code& error) {
  if (!Flush()) {
    error = failure_;
    return false;
  }
  if (!replacement_.active()) return true;
  if (replacement_.Complete(fd_, *faults_, error)) return true;
  failure_ = error;
  return false;
}

}  // namespace quorvane
