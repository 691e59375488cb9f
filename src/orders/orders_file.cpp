#include "orders/orders_file.h"

#include <cstring>
#include <utility>

namespace quorvane {

OrdersFile::OrdersFile(FileSlots& files, int slot, std::string name)
    : files_(files), slot_(slot), name_(std::move(name)), buffer_(kBlock + kLineRoom) {}

bool OrdersFile::Append(std::string_view entry) {
  if (error_) return false;
  ++entries_;
  const std::size_t size = entry.size() + kLineEnd.size();
  if (size > buffer_.size() - used_) {
    if (!WriteOut()) return false;
    if (size > buffer_.size()) buffer_.resize(size);  // longer than any entry the flows make
  }
  char* line = buffer_.data() + used_;
  std::memcpy(line, entry.data(), entry.size());
  std::memcpy(line + entry.size(), kLineEnd.data(), kLineEnd.size());
  used_ += size;
  // Only a file with a single "B" line gets the short form: past the second, counting can stop.
  if (bLines_ < 2) NoteBLines({line, size});
  return used_ < kBlock || WriteOut();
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
  const bool written = Write({buffer_.data(), used_});
  used_ = 0;
  return written;
}

bool OrdersFile::Write(std::string_view bytes) {
  if (!error_ && !bytes.empty()) {
    if (files_.write(slot_, bytes)) {
      bytes_ += static_cast<std::int64_t>(bytes.size());
    } else {
      error_ = files_.lastError();
    }
  }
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
    const std::string shortForm = "B " + bLine_.substr(i) + "\rQ\r\r\n";
    if (files_.rewind(slot_)) {
      bytes_ = 0;
      result.compacted = Write(shortForm);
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
