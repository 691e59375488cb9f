// Output files: the buffer in front of the file, and the failure that sticks.
#include "platform/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/write_all.h"

namespace quorvane {

bool OutputFile::WriteOut(std::string_view bytes) {
  int failure = faults_->Check(FileCall::kWrite);
  if (failure == 0) failure = WriteAll(fd_.get(), bytes);
  if (failure != 0) {
    failure_ = {failure, std::generic_category()};
    return false;
  }
  writePosition_ += static_cast<std::int64_t>(bytes.size());
  return true;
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
