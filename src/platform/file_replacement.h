// Replacing a file by a complete new one: the new bytes go to a new file in the same folder, which
// is synced and then renamed over the old one, so a failure on the way leaves the old file as it
// was.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quorvane {

// Replaces the regular file at `target` (or makes it, when nothing stands there) with exactly
// `bytes`. The new file keeps the old one's permissions; a symbolic link stays a link and the file
// it leads to is replaced. A link that leads nowhere, and anything but a regular file, is refused.
bool ReplaceFile(std::filesystem::path target, std::string_view bytes, std::error_code& error);

}  // namespace quorvane
