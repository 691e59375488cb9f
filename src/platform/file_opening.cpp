// What stands under a name is looked at before it is opened, and opening never blocks.
#include "platform/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane {
namespace {

// Opens a descriptor (never inherited by a launched program); on failure records the reason.
Descriptor OpenDescriptor(const std::filesystem::path& path, int flags, std::error_code& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = LastSystemError();
  return Descriptor(fd);
}

// True when a file of this mode may be opened as `usable` says; otherwise sets `error`.
bool IsUsable(mode_t mode, Usable usable, std::error_code& error) {
  if (S_ISREG(mode) || (S_ISCHR(mode) && usable == Usable::kRegularFilesAndCharacterDevices)) {
    return true;
  }
  error = std::make_error_code(S_ISDIR(mode) ? std::errc::is_a_directory
                                             : std::errc::no_such_device_or_address);
  return false;
}

}  // namespace

std::error_code LastSystemError() {
  return {errno, std::generic_category()};
}

std::error_code Descriptor::Close() {
  if (fd_ < 0) return {};
  const int result = ::close(Release());
  // After EINTR the descriptor is closed all the same on Linux.
  return result != 0 && errno != EINTR ? LastSystemError() : std::error_code{};
}

Descriptor OpenPath(const std::filesystem::path& path, int flags, Usable usable, bool create,
                    std::error_code& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    // O_EXCL keeps the open from following a link, should one appear in between.
    if (errno == ENOENT && create) return OpenDescriptor(path, flags | O_CREAT | O_EXCL, error);
    error = LastSystemError();
    return {};
  }
  if (::stat(path.c_str(), &st) != 0) {  // a link to nothing
    error = LastSystemError();
    return {};
  }
  if (!IsUsable(st.st_mode, usable, error)) return {};
  Descriptor fd = OpenDescriptor(path, flags | O_NONBLOCK | O_NOCTTY, error);
  if (!fd) return {};
  if (::fstat(fd.get(), &st) != 0) {
    error = LastSystemError();
    return {};
  }
  if (!IsUsable(st.st_mode, usable, error)) return {};
  // Reads and writes block as usual; only the open had to be kept from blocking.
  if (::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) {
    error = LastSystemError();
    return {};
  }
  return fd;
}

}  // namespace quorvane
