// Replacing a file by a complete new one: the new bytes go to a new file beside the old one (its
// target), under a short name of its own, and only a complete, synced new file takes the target's
// place, by a rename; then the folder is synced. Until then the target is untouched, and a new
// file that is dropped, or left by a signal that ends the program, is removed again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "platform/file_faults.h"
#include "platform/file_opening.h"

namespace quorvane {

class Replacement {
 public:
  // What the new files are called while they are written: "quorvane-XXXXXX.tmp" in the folder of
  // the file they replace. Short, so that it fits wherever the target's name fits.
  static constexpr std::string_view kPrefix = "quorvane-";
  static constexpr std::string_view kSuffix = ".tmp";

  Replacement() = default;
  ~Replacement() { Abandon(); }
  Replacement(Replacement&& other) noexcept { *this = std::move(other); }
  Replacement& operator=(Replacement&& other) noexcept;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Makes the new file for `target` and returns it open for writing. `target` is a regular file or
  // nothing at all; a symbolic link stays a link, and the file it leads to is the one replaced.
  // The new file gets the target's permissions and, where the program may give it, its owner; for
  // a target that does not exist yet, what creating it would have given. Empty on failure, with
  // `error` saying why.
  Descriptor Begin(const std::filesystem::path& target, std::error_code& error);
  // Syncs and closes the new file once everything is written to it.
  bool Complete(Descriptor& fd, FileFaults& faults, std::error_code& error);
  // Removes the new file; the target stays as it is. Does nothing once committed.
  void Abandon();

  bool active() const { return !temp_.empty(); }
  const std::filesystem::path& target() const { return target_; }
  const std::string& temp() const { return temp_; }

 private:
  friend bool CommitReplacements(std::span<Replacement* const> files, FileFaults& faults,
                                 std::size_t& failed, std::error_code& error);
  // How the new file was put in place, so that it can be undone.
  enum class Placed { kNot, kRenamed, kExchanged, kRenamedForGood };

  std::filesystem::path target_;
  std::string temp_;
  bool targetExisted_ = false;
  Placed placed_ = Placed::kNot;
};

// Puts every new file (each complete: written, synced and closed) in place of its target, all or
// none. Where the file system can swap two names at once, each target's old file is swapped to
// the new file's name and removed only once every new file is in place and each folder is
// synced; a failure on the way swaps back what was swapped, so every target is as it was. (A file
// system that cannot swap names gets a plain rename, which cannot be undone; an old file that
// cannot be swapped back is kept under the new file's name.) The signals that end the program are
// held back meanwhile, so that it ends with every file old or every file new. On failure `failed`
// is the index of the file that failed and `error` says why; every new file is removed.
bool CommitReplacements(std::span<Replacement* const> files, FileFaults& faults,
                        std::size_t& failed, std::error_code& error);

}  // namespace quorvane
