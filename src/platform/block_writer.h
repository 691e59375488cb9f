// Output for the walks that write many short lines: each line is put together straight in one
// buffer, which is written to an output file slot 128 KiB at a time, so that a line costs neither
// an allocation nor a call into the file slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/file_slots.h"

namespace quorvane {

class BlockWriter {
 public:
  // Larger than the file slots' own buffer, so a block goes to the file without being copied.
  static constexpr std::size_t kBlock = std::size_t{128} * 1024;

  // Writes to `slot`, an output file open in `files`.
  BlockWriter(FileSlots& files, int slot)
      : files_(files), slot_(slot), buffer_(kBlock + kScratch) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Bytes after claimed room that the caller may write over freely: they are not part of the
  // output. A line can then be put together with copies of fixed size that reach past its end.
  static constexpr std::size_t kScratch = 64;

  // Room for the next `size` bytes (at most kBlock), to be filled by the caller, every one of
  // them, with kScratch bytes of scratch after them. When the buffer has no room left it goes to
  // the file first; once a write has failed, what is put here is dropped and ok() stays false.
  char* Claim(std::size_t size) {
    if (used_ + size > kBlock) Flush();
    char* room = buffer_.data() + used_;
    used_ += size;
    return room;
  }
  void Append(std::string_view bytes) {
    std::copy_n(bytes.data(), bytes.size(), Claim(bytes.size()));
  }

  // Writes what is collected to the file. False when this or an earlier write failed; the file
  // slots' lastError() says why.
  bool Flush() {
    if (ok_ && used_ > 0) {
      ok_ = files_.write(slot_, std::string_view(buffer_.data(), used_)) && files_.flush(slot_);
    }
    used_ = 0;
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  FileSlots& files_;
  int slot_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace quorvane
