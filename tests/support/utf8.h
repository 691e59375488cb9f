// UTF-8 encoding of single code points, for tests that read screens back as text.
#pragma once

#include <string>

namespace quorvane::test {

// Appends the UTF-8 bytes of code point cp to out.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace quorvane::test
