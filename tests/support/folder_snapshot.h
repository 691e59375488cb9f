// What a folder holds, entry by entry as lstat sees it (kind and permissions, a regular file's
// bytes, a link's target, a device's number), for tests that check that nothing was created,
// changed or deleted but what they expect.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace quorvane::test {

struct Entry {
  mode_t mode = 0;
  std::string bytes;
  std::string target;
  dev_t device = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Entry& e);
};

// Entries by name.
using Folder = std::map<std::string, Entry>;

Folder Snapshot(const std::filesystem::path& dir);

// The mode a newly created file gets under the current umask.
mode_t NewFileMode();

}  // namespace quorvane::test
