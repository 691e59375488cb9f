// Whether the program talks to a person: the full-screen program needs a terminal on both
// standard input and standard output.
#pragma once

namespace quorvane {

bool StandardStreamsAreTerminals();

}  // namespace quorvane
