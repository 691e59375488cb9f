#include "build/orders_file.h"

#include <utility>

namespace quorvane {

OrdersFile::OrdersFile(FileSlots& files, int slot, std::string name)
    : files_(files), slot_(slot), name_(std::move(name)) {
  buffer_.reserve(kBlock + 256);
}

bool OrdersFile::Append(std::string_view entry) {
  if (error_) return false;
  if (entries_ == 0) firstLine_.assign(entry.substr(0, entry.find('\r')));
  ++entries_;
  buffer_.append(entry);
  buffer_.append("\r\n");
  return buffer_.size() < kBlock || WriteOut();
}

bool OrdersFile::WriteOut() {
  if (!error_ && !buffer_.empty()) {
    if (files_.write(slot_, buffer_)) {
      bytes_ += static_cast<std::int64_t>(buffer_.size());
    } else {
      error_ = files_.lastError();
    }
  }
  buffer_.clear();
  return !error_;
}

OrdersFileResult OrdersFile::Finish() {
  OrdersFileResult result;
  result.entries = entries_;
  WriteOut();
  if (!files_.close(slot_) && !error_) error_ = files_.lastError();
  // Every entry is one line that starts with "B" (and a "Q" line and an empty one), so a file of
  // one entry is one with a single "B" line. Its short form starts at the first "I" from the
  // line's sixth character on, which is where the location ends.
  const std::size_t i = firstLine_.find('I', 5);
  if (!error_ && entries_ == 1 && i != std::string::npos) {
    std::string single = "B " + firstLine_.substr(i) + "\rQ\r\r\n";
    if (files_.replaceFile(name_, single)) {
      result.compacted = true;
      bytes_ = static_cast<std::int64_t>(single.size());
    } else {
      error_ = files_.lastError();
    }
  }
  result.bytes = bytes_;
  if (error_) result.error = {name_, error_};
  return result;
}

}  // namespace quorvane
