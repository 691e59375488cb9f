// A failed file operation as the writers report it: the name of the file and the reason.
#pragma once

#include <string>
#include <system_error>

namespace quorvane {

struct FileError {
  std::string file;  // the name the file was opened by
  std::error_code code;

  explicit operator bool() const { return static_cast<bool>(code); }
};

}  // namespace quorvane
