// flock(2) locks on folders and open files, with a bounded wait.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <thread>

#include "platform/file_refusal.h"

namespace quorvane {
namespace {

// This is the pause between attempts. A wait of 0 gives a single attempt; a wait of 30 ms gives
// two attempts, 50 ms apart.
constexpr std::chrono::milliseconds kRetry{50};

// One attempt: 0 when the lock is taken, otherwise the errno.
int TryLock(int fd) {
  int result;
  // A signal that interrupts flock is retried, not counted as failure. LOCK_NB makes a lock held
  // elsewhere fail at once with EWOULDBLOCK.
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// EWOULDBLOCK means another copy holds the lock and is reported as kInUse; any other errno passes
// through unchanged.
std::error_code LockError(int why) {
  return why == EWOULDBLOCK ? make_error_code(FileRefusal::kInUse)
                            : std::error_code{why, std::generic_category()};
}

}  // namespace

bool FolderLock::Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                      std::error_code& error) {
  Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    error = LastSystemError();
    return false;
  }
  // The steady clock keeps changes to the wall clock from stretching or cutting the wait.
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int why = TryLock(fd.get());
    if (why == 0) break;
    // Only a lock held elsewhere is waited out; any other error ends the attempt at once.
    if (why != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
      error = LockError(why);
      return false;
    }
    std::this_thread::sleep_for(kRetry);
  }
  // The descriptor, and with it the lock, is kept only on success; on every failure path it closes
  // here.
  fd_ = std::move(fd);
  return true;
}

bool LockOpenFile(int fd, std::error_code& error) {
  if (const int why = TryLock(fd)) {
    error = LockError(why);
    return false;
  }
  return true;
}

}  // namespace quorvane
