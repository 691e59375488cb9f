/*
 * Creates a uniquely named folder with mkdtemp, which fills in the XXXXXX of the pattern in place.
 * On destruction it returns to the directory saved by enter(), then removes the folder, ignoring
 * errors.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvane::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("TempDir: cannot create a folder from " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaving comes first, because the folder about to be removed may be the current directory.
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::enter() {
  if (previous_.empty()) previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

}  // namespace quorvane::test
