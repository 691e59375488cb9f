// Writes that finish: every byte goes out, however the system splits the write or a signal
// interrupts it. Used for the terminal and for files alike.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace quorvane {

// Writes all of `bytes` to `fd`, at the descriptor's current position, or at byte `offset` of
// the file when one is given. Retries short writes and writes interrupted by a signal. Returns 0,
// or the errno of the failure. Safe to call from a signal handler.
int WriteAll(int fd, std::string_view bytes, off_t offset = -1);

}  // namespace quorvane
