// File names as the program gives them to the system: code page 437 text turned into UTF-8, found
// in a folder regardless of letter case.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvane {

// The configuration file shared with the sibling program Taldrex. The program keeps its planet
// records there, and no output of the program may ever be written over it.
inline constexpr std::string_view kTaldrexConfigName = "taldrex.cfg";

// The path `name` resolves to in `folder` (empty: the current folder). An exact match wins;
// otherwise an existing entry whose name differs only in letter case is used (the smallest such
// name when there are several); a new file gets the name as given. A name with a folder part
// resolves its last component in that folder. Letters compare without case where code page 437
// has both cases of them: A-Z and the accented Latin letters (Ä ä).
std::filesystem::path ResolveFileName(const std::filesystem::path& folder, std::string_view name);

// True when two UTF-8 names are equal but for the letter case of the letters above. Bytes that
// are not UTF-8 compare as themselves.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// True when two paths would name one file once it exists: the same folder, and names that
// differ at most in letter case.
bool WouldNameOneFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace quorvane
