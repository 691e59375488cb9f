// A file read line by line. A line ends at CR LF, LF or a CR alone; the line ending is not
// returned, and a last line without one counts.
#pragma once

#include <string>
#include <system_error>

#include "platform/file_opening.h"

namespace quorvane {

class TextFile {
 public:
  explicit TextFile(Descriptor fd) : fd_(std::move(fd)) {}

  // The next line; false at the end of the file, or on a failed read (`error` says why).
  bool ReadLine(std::string& line, std::error_code& error);
  int fd() const { return fd_.get(); }
  Descriptor& descriptor() { return fd_; }

 private:
  // Reads more of the file behind what is not consumed yet; false on a read error.
  bool Fill(std::error_code& error);

  Descriptor fd_;
  std::string text_;
  std::size_t position_ = 0;
  bool end_ = false;
};

}  // namespace quorvane
