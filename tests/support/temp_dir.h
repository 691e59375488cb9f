// A fresh, uniquely named folder under the system's temporary directory, removed with everything
// in it when the object goes. enter() makes it the current directory until then, for flows that
// open files by bare name.
#pragma once

#include <filesystem>

namespace quorvane::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // Changes the current directory to the folder; the destructor changes it back.
  void enter();

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty unless enter() was called
};

}  // namespace quorvane::test
