/*
 * Checks both standard streams with isatty, so redirecting either one gives false.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

namespace quorvane {

bool StandardStreamsAreTerminals() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace quorvane
