// The program's own reasons for refusing or failing a file, beside the system's: they travel in a
// std::error_code like any errno, so that a message names the file and says why in one way.
#pragma once

#include <system_error>

namespace quorvane {

enum class FileRefusal {
  kIsTheReport = 1,   // the file is the planet report the run reads
  kIsTaldrexCfg,      // the file is taldrex.cfg, which the program keeps for Taldrex
  kInUse,             // another copy of the program is writing it
  kChangedWhileRead,  // the file changed size while the run read it
};

const std::error_category& FileRefusalCategory();

inline std::error_code make_error_code(FileRefusal refusal) {
  return {static_cast<int>(refusal), FileRefusalCategory()};
}

}  // namespace quorvane

template <>
struct std::is_error_code_enum<quorvane::FileRefusal> : std::true_type {};
