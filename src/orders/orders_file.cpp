#include "orders/orders_file.h"

#include <utility>

namespace quorvane {

OrdersFile::OrdersFile(FileSlots& files, int slot, std::string name)
    : files_(files), slot_(slot), name_(std::move(name)) {
  buffer_.reserve(kBlock + 256);
}

bool OrdersFile::Append(std::string_view entry) {
  if (error_) return false;
  ++entries_;
  const std::size_t start = buffer_.size();
  buffer_.append(entry);
  buffer_.append("\r\n");
  // Only a file with a single "B" line gets the short form: past the second, counting can stop.
  if (bLines_ < 2) NoteBLines(std::string_view(buffer_).substr(start));
  return buffer_.size() < kBlock || WriteOut();
}

// Lines as CompactSingleEntry reads the file back: a line ends at CR, and an LF right after it
// belongs to that end. What is written always ends in CR LF, so it holds whole lines.
void OrdersFile::NoteBLines(std::string_view written) {
  while (!written.empty()) {
    const std::size_t end = written.find('\r');
    const std::string_view line = written.substr(0, end);
    if (line.starts_with('B') && ++bLines_ == 1) bLine_.assign(line);
    written.remove_prefix(end + 1);
    if (written.starts_with('\n')) written.remove_prefix(1);
  }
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

OrdersFileResult OrdersFile::Complete() {
  OrdersFileResult result;
  result.entries = entries_;
  WriteOut();
  // A device such as /dev/null takes the entries as they are written: there is no file to rewrite.
  // Every entry is one line that starts with "B" (and a "Q" line and an empty one), unless a
  // quantity taken from a damaged report carries a CR of its own: the file is rewritten when it
  // holds a single "B" line. Its short form starts at the first "I" from the line's sixth
  // character on, which is where the location ends.
  const std::size_t i = bLine_.find('I', 5);
  if (!error_ && files_.isRegularFile(slot_) && bLines_ == 1 && i != std::string::npos) {
    buffer_ = "B " + bLine_.substr(i) + "\rQ\r\r\n";
    if (files_.rewind(slot_)) {
      bytes_ = 0;
      result.compacted = WriteOut();
    } else {
      error_ = files_.lastError();
    }
  }
  // What the file slot still holds back goes out now, so that a failure shows here.
  if (!error_ && !files_.flush(slot_)) error_ = files_.lastError();
  result.bytes = bytes_;
  if (error_) result.error = {name_, error_};
  return result;
}

}  // namespace quorvane
