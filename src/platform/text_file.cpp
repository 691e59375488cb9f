// Text files, read a chunk at a time and handed out a line at a time.
#include "platform/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quorvane {
namespace {

constexpr std::size_t kTextChunk = std::size_t{16} * 1024;

}  // namespace

bool TextFile::Fill(std::error_code& error) {
  text_.erase(0, position_);
  position_ = 0;
  const std::size_t old = text_.size();
  text_.resize(old + kTextChunk);
  ssize_t n;
  do {
    n = ::read(fd_.get(), text_.data() + old, kTextChunk);
  } while (n < 0 && errno == EINTR);
  text_.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  if (n < 0) {
    error = LastSystemError();
    return false;
  }
  if (n == 0) end_ = true;
  return true;
}

bool TextFile::ReadLine(std::string& line, std::error_code& error) {
  line.clear();
  bool any = false;  // whether this call has taken any byte, so a last unterminated line counts
  for (;;) {
    if (position_ >= text_.size()) {
      if (end_) return any;
      if (!Fill(error)) return false;
      continue;
    }
    // A line ends at CR, at LF, or at CR LF.
    const std::size_t stop = text_.find_first_of("\r\n", position_);
    if (stop == std::string::npos) {
      line.append(text_, position_);
      position_ = text_.size();
      any = true;
      continue;
    }
    line.append(text_, position_, stop - position_);
    position_ = stop;
    any = true;
    if (text_[stop] == '\r' && stop + 1 == text_.size() && !end_) {
      if (!Fill(error)) return false;  // the LF that may belong to this CR is not read yet
      continue;
    }
    ++position_;
    if (text_[stop] == '\r' && position_ < text_.size() && text_[position_] == '\n') {
      ++position_;
    }
    return true;
  }
}

}  // namespace quorvane
