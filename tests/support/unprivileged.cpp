#include "support/unprivileged.h"

#include <unistd.h>

namespace quorvane::test {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

AsUnprivilegedUser::AsUnprivilegedUser(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return;
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::all, ignored);
  // The group first: without root the process could no longer change it.
  if (::setegid(kNobody) != 0) return;
  if (::seteuid(kNobody) != 0) {
    (void)::setegid(0);
    return;
  }
  dropped_ = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser() {
  if (!dropped_) return;
  (void)::seteuid(0);
  (void)::setegid(0);
}

}  // namespace quorvane::test
