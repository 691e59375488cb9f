// Locks that one copy of the program takes and another honours, so that two copies never write
// one file at once: flock(2) on a folder (for taldrex.cfg, which is replaced by a new file and so
// cannot carry the lock itself) or on an open file (the planet report, written in place). Other
// programs (Taldrex) take no such lock; they and the program never run at once.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/file_opening.h"

namespace quorvane {

class FolderLock {
 public:
  // Locks `folder` (empty: the current folder), waiting up to `wait` while another copy of the
  // program holds it. False, with `error` set (FileRefusal::kInUse when the wait ran out), when it
  // could not be taken.
  bool Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
            std::error_code& error);
  // Lets go; so does the end of the object and of the process. The descriptor only holds the
  // lock, so closing it can lose nothing.
  void Release() { (void)fd_.Close(); }
  bool held() const { return static_cast<bool>(fd_); }

 private:
  Descriptor fd_;
};

// Locks the open file `fd` for this copy of the program without waiting: false when another copy
// holds it (error FileRefusal::kInUse) or the lock cannot be taken. The lock goes with the
// descriptor.
bool LockOpenFile(int fd, std::error_code& error);

}  // namespace quorvane
