// Hands the process over to another program in the current folder.
#pragma once

#include <string>

namespace quorvane {

// Replaces this process by ./<program>. Returns only when that fails, with the reason:
// "File not found" when the file is missing, otherwise the system's message.
std::string ReplaceProcessWith(const std::string& program);

}  // namespace quorvane
