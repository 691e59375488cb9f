// Replacing a file: a new file beside the old, synced, then renamed over it.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_opening.h"
#include "platform/write_all.h"

namespace quorvane {

bool ReplaceFile(std::filesystem::path target, std::string_view bytes, std::error_code& error) {
  namespace fs = std::filesystem;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && ::lstat(target.c_str(), &old) == 0) {  // a link that leads nowhere stays so
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      error = std::make_error_code(std::errc::invalid_argument);
      return false;
    }
    // A symbolic link stays a link: the file it leads to is the one replaced.
    std::error_code ec;
    fs::path real = fs::canonical(target, ec);
    if (!ec) target = std::move(real);
  }
  std::string temp = target.string() + ".XXXXXX";
  Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) {
    error = LastSystemError();
    return false;
  }
  mode_t mode = old.st_mode & 07777;
  if (!exists) {  // a new file gets what creating it would have given
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  bool ok = ::fchmod(fd.get(), mode) == 0;
  if (!ok) error = LastSystemError();
  if (ok) {
    if (const int failure = WriteAll(fd.get(), bytes); failure != 0) {
      error = {failure, std::generic_category()};
      ok = false;
    }
  }
  if (ok && ::fsync(fd.get()) != 0) {
    error = LastSystemError();
    ok = false;
  }
  if (const std::error_code closed = fd.Close(); closed && ok) {
    error = closed;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = LastSystemError();
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace quorvane
