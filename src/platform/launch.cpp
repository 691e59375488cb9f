// Hand-over to another program: exec it in place of this process.
#include "platform/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_slots.h"

namespace quorvane {

std::string ReplaceProcessWith(const std::string& program) {
  // The program's name is looked up like every file name, regardless of letter case, so a
  // TALDREX.EXE copied from a DOS disk is found too.
  std::filesystem::path found = ResolveFileName({}, program);
  std::string path = found.has_parent_path() ? found.string() : "./" + found.string();
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  ::execv(path.c_str(), argv);
  const int error = errno;
  if (error == ENOENT) return "File not found";
  return std::strerror(error);
}

}  // namespace quorvane
