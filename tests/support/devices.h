// The device the write-failure tests write to: every write to /dev/full fails with "no space left
// on device". A test uses it only when it is there as that device, so that no test ever creates
// or changes anything outside its own folder (opening a missing /dev/full for output would leave
// a plain file there).
#pragma once

namespace quorvane::test {

inline constexpr char kDevFull[] = "/dev/full";

// True when /dev/full is a character device; looks at it without opening it.
bool HasDevFull();

}  // namespace quorvane::test

// Skips the test when /dev/full is not there as a character device.
#define QV_SKIP_WITHOUT_DEV_FULL()     \
  if (!::quorvane::test::HasDevFull()) \
  GTEST_SKIP() << ::quorvane::test::kDevFull << " is not a character device here"
