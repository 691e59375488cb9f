// Case-blind lookup of names in a folder, with code page 437 names given to the system as UTF-8.
#include "platform/file_names.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/cp437.h"

namespace quorvane {
namespace {

// Lower case for the letters code page 437 has in both cases: A-Z and the accented Latin letters
// (Latin-1 U+00C0-U+00DE, but for the multiplication sign).
char32_t FoldCase(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

}  // namespace

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (FoldCase(NextUtf8Char(a, i)) != FoldCase(NextUtf8Char(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::filesystem::path ResolveFileName(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  fs::path given{Cp437ToUtf8(name)};
  fs::path dir = folder / given.parent_path();
  fs::path leaf = given.filename();
  fs::path exact = dir / leaf;
  std::error_code ec;
  if (leaf.empty() || fs::symlink_status(exact, ec).type() != fs::file_type::not_found) {
    return exact;
  }
  // No exact entry: take an entry that differs only in letter case. When several do, the
  // smallest name wins, so the choice does not depend on the directory's order.
  std::string wanted = leaf.string();
  std::string best;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (NamesEqualIgnoringCase(candidate, wanted) && (best.empty() || candidate < best)) {
      best = std::move(candidate);
    }
  }
  return best.empty() ? exact : dir / best;
}

bool WouldNameOneFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  namespace fs = std::filesystem;
  const auto folderOf = [](const fs::path& path) {
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return fs::weakly_canonical(fs::absolute(folder, ec), ec);
  };
  return folderOf(a) == folderOf(b) &&
         NamesEqualIgnoringCase(a.filename().string(), b.filename().string());
}

}  // namespace quorvane
