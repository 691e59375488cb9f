// The calls of the file layer that can fail in the middle of writing (a write, a sync, a rename),
// counted, and made to fail on purpose by a test: the seam through which the tests see what a
// failure at each step leaves behind. Nothing fails unless a test asks for it.
#pragma once

#include <sys/types.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "platform/write_all.h"

namespace quorvane {

enum class FileCall { kWrite, kSync, kRename };

class FileFaults {
 public:
  // Makes the nth call of `call` from now on (1: the next one) fail with `error` (an errno value
  // such as ENOSPC or EIO); one failure at a time.
  void FailAt(FileCall call, int nth, int error) {
    call_ = call;
    failAt_ = count(call) + nth;
    error_ = error;
  }

  // Counts a call that is about to be made: 0 when it may go ahead, or the errno it fails with.
  int Check(FileCall call) {
    const int made = ++counts_[Index(call)];
    return call == call_ && made == failAt_ ? error_ : 0;
  }

  // How many calls of the kind were made so far.
  int count(FileCall call) const { return counts_[Index(call)]; }

 private:
  static constexpr std::size_t Index(FileCall call) { return static_cast<std::size_t>(call); }

  std::array<int, 3> counts_{};
  FileCall call_ = FileCall::kWrite;
  int failAt_ = 0;  // 0: nothing fails
  int error_ = 0;
};

// Writes all of `bytes` to `fd` as WriteAll does, as a write `faults` counts and can make fail:
// 0, or the errno of the failure.
inline int CountedWrite(FileFaults& faults, int fd, std::string_view bytes, off_t offset = -1) {
  const int failure = faults.Check(FileCall::kWrite);
  return failure != 0 ? failure : WriteAll(fd, bytes, offset);
}

}  // namespace quorvane
