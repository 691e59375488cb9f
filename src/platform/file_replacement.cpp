// Replacing a file: a new file beside the old, synced, then put in its place by a rename.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "platform/signals.h"

namespace quorvane {
namespace {

std::error_code ErrorOf(int error) {
  return {error, std::generic_category()};
}

// What creating a file gives: 0666 less the umask.
mode_t CreatedMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Syncs a folder, so that the renames in it last; a file system that cannot sync folders is
// taken as having nothing to sync.
int SyncFolder(const std::filesystem::path& folder, FileFaults& faults) {
  if (const int fault = faults.Check(FileCall::kSync)) return fault;
  Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return errno;
  return ::fsync(fd.get()) != 0 && errno != EINVAL ? errno : 0;
}

int Rename(const std::string& from, const std::filesystem::path& to, unsigned flags,
           FileFaults& faults) {
  if (const int fault = faults.Check(FileCall::kRename)) return fault;
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

}  // namespace

Replacement& Replacement::operator=(Replacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
    targetExisted_ = other.targetExisted_;
    placed_ = other.placed_;
  }
  return *this;
}

Descriptor Replacement::Begin(const std::filesystem::path& target, std::error_code& error) {
  Abandon();
  struct stat old {};
  targetExisted_ = ::stat(target.c_str(), &old) == 0;
  target_ = target;
  if (targetExisted_) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(target, ec);
    if (!ec) target_ = std::move(real);
  }
  std::string temp =
      (target_.parent_path() / (std::string(kPrefix) + "XXXXXX" + std::string(kSuffix))).string();
  Descriptor fd;
  {
    // Made and listed for removal in one step: no ending signal can come between the two.
    const EndingSignalsHeld held;
    fd = Descriptor(::mkostemps(temp.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC));
    if (!fd) {
      error = LastSystemError();
      return {};
    }
    temp_ = std::move(temp);
    placed_ = Placed::kNot;
    RemoveOnEndingSignal(temp_.c_str());
  }
  if (::fchmod(fd.get(), targetExisted_ ? old.st_mode & 07777 : CreatedMode()) != 0) {
    error = LastSystemError();
    Abandon();
    return {};
  }
  if (targetExisted_ && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only a privileged program may give a file away; the file then stays the program's own.
    (void)!::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  return fd;
}

bool Replacement::Complete(Descriptor& fd, FileFaults& faults, std::error_code& error) {
  int failure = faults.Check(FileCall::kSync);
  if (failure == 0 && ::fsync(fd.get()) != 0) failure = errno;
  const std::error_code closed = fd.Close();
  if (failure != 0) {
    error = ErrorOf(failure);
    return false;
  }
  if (closed) {
    error = closed;
    return false;
  }
  return true;
}

void Replacement::Abandon() {
  if (temp_.empty()) return;
  ::unlink(temp_.c_str());
  KeepOnEndingSignal(temp_.c_str());
  temp_.clear();
}

bool CommitReplacements(std::span<Replacement* const> files, FileFaults& faults,
                        std::size_t& failed, std::error_code& error) {
  // The swaps, the folder syncs and the removal of the old files, or their undoing, run whole: a
  // signal that ends the program meanwhile takes effect after them, on files that are all old or
  // all new. (Once a swap is made, the new file's listed name holds the old file.)
  const EndingSignalsHeld held;
  // Undoes what was put in place, newest first, and removes every new file.
  const auto undo = [&](int why, std::size_t which) {
    for (std::size_t i = files.size(); i-- > 0;) {
      Replacement& f = *files[i];
      if (f.placed_ == Replacement::Placed::kExchanged) {
        const char* const temp = f.temp_.c_str();
        if (::renameat2(AT_FDCWD, temp, AT_FDCWD, f.target_.c_str(), RENAME_EXCHANGE) != 0) {
          // Not swapped back, the old file is still under the new file's name: it stays there
          // rather than go with the new file.
          KeepOnEndingSignal(temp);
          f.temp_.clear();
        }
      } else if (f.placed_ == Replacement::Placed::kRenamed) {
        ::unlink(f.target_.c_str());  // there was nothing before
      }
      f.Abandon();
    }
    failed = which;
    error = ErrorOf(why);
    return false;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    Replacement& f = *files[i];
    // A new file takes a free name without destroying one that appeared meanwhile; an old file is
    // swapped with the new one, so that it can be swapped back.
    const unsigned how = f.targetExisted_ ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    int why = Rename(f.temp_, f.target_, how, faults);
    Replacement::Placed placed =
        f.targetExisted_ ? Replacement::Placed::kExchanged : Replacement::Placed::kRenamed;
    if (why == EINVAL || why == ENOSYS || why == ENOTSUP) {
      // The file system cannot do that: a plain rename, which cannot be undone.
      why = ::rename(f.temp_.c_str(), f.target_.c_str()) == 0 ? 0 : errno;
      placed = Replacement::Placed::kRenamedForGood;
    }
    if (why != 0) return undo(why, i);
    f.placed_ = placed;
  }
  std::set<std::filesystem::path> synced;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path folder = files[i]->target_.parent_path();
    if (!synced.insert(folder).second) continue;
    if (const int why = SyncFolder(folder, faults)) return undo(why, i);
  }
  // Every new file is in place: the old files, now under the new files' names, go.
  for (Replacement* f : files) f->Abandon();
  return true;
}

}  // namespace quorvane
