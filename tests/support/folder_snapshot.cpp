/*
 * Records each entry of a folder through lstat and keeps only the field that fits its kind, so two
 * snapshots compare with == and print readably in a failed expectation.
 */
#include "support/folder_snapshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "support/bytes.h"

namespace quorvane::test {

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  out << std::oct << e.mode << std::dec;
  if (S_ISREG(e.mode)) out << " '" << e.bytes << "'";
  if (S_ISLNK(e.mode)) out << " -> " << e.target;
  if (S_ISCHR(e.mode)) out << " device " << major(e.device) << "," << minor(e.device);
  return out;
}

Folder Snapshot(const std::filesystem::path& dir) {
  Folder folder;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    // lstat, not stat, so a symlink is recorded as a link with its target and is never followed.
    EXPECT_EQ(::lstat(e.path().c_str(), &st), 0);
    Entry entry{.mode = st.st_mode};
    if (S_ISREG(st.st_mode)) entry.bytes = ReadFileBytes(e.path());
    if (S_ISLNK(st.st_mode)) entry.target = std::filesystem::read_symlink(e.path()).string();
    if (S_ISCHR(st.st_mode)) entry.device = st.st_rdev;
    folder[e.path().filename().string()] = entry;
  }
  return folder;
}

mode_t NewFileMode() {
  // umask can only be read by setting it, so it is set to 0 and then restored at once; a mask of
  // 022 gives S_IFREG | 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return S_IFREG | (0666 & ~mask);
}

}  // namespace quorvane::test
