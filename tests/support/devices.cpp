/*
 * Checks the kind of /dev/full with lstat, never opening or creating it.
 */
#include "support/devices.h"

#include <sys/stat.h>

namespace quorvane::test {

bool HasDevFull() {
  struct stat st {};
  return ::lstat(kDevFull, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace quorvane::test
