// Opening a file by name without blocking and without destroying anything: what stands under the
// name is looked at first, FIFOs and sockets are refused before anything opens them, and a new
// file is made only where nothing at all stands.
#pragma once

#include <filesystem>
#include <system_error>

namespace quorvane {

// The reason of the system call that failed last (errno).
std::error_code LastSystemError();

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { (void)Close(); }  // whoever needs the reason calls Close() first
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      (void)Close();
      fd_ = other.Release();
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor now; the reason when that failed (a delayed write error, say).
  std::error_code Close();

 private:
  int fd_ = -1;
};

// The kinds of file an open takes. Folders, FIFOs, sockets and block devices are never taken.
enum class Usable { kRegularFiles, kRegularFilesAndCharacterDevices };

// Opens the file under `path` with `flags` (O_RDONLY, O_WRONLY or O_RDWR; it is never inherited by
// a launched program). A FIFO, or a file of a kind `usable` does not take, is refused before
// anything opens it; the open itself does not block, and what it opened is checked again in case
// the name changed hands in between. With `create`, a name under which nothing stands at all
// becomes a new empty file; a dangling link is refused, not given a target. On failure the
// descriptor is empty and `error` says why.
Descriptor OpenPath(const std::filesystem::path& path, int flags, Usable usable, bool create,
                    std::error_code& error);

}  // namespace quorvane
