// Runs a stretch of a test as an ordinary user when the tests run as root, so that file
// permissions bite as they do for a player: root opens a read-only file for writing.
#pragma once

#include <filesystem>

namespace quorvane::test {

class AsUnprivilegedUser {
 public:
  // When the process runs as root, opens `folder` to everyone and takes the user and group
  // "nobody" (65534) as the effective ones; otherwise changes nothing.
  explicit AsUnprivilegedUser(const std::filesystem::path& folder);
  // Takes root back, when it was given up.
  ~AsUnprivilegedUser();
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

 private:
  bool dropped_ = false;
};

}  // namespace quorvane::test
