// The build orders file while a build flow writes it: entries are collected in one buffer and
// written in large blocks, and Complete gives a file that holds a single entry its short form
// (CompactSingleEntry). The orders go to a new file beside the old one, which they replace only
// when the run commits them complete (CommitRun).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_slots.h"

namespace quorvane {

struct OrdersFileResult {
  std::int64_t entries = 0;  // entries written
  std::int64_t bytes = 0;    // size of the file as it is left
  bool compacted = false;    // the single entry was rewritten without its location
  FileError error;           // set when the run failed: nothing replaced the old file then
};

class OrdersFile {
 public:
  // Blocks of about this size are handed to the file at a time.
  static constexpr std::size_t kBlock = std::size_t{64} * 1024;

  // The orders file is open for output, empty, in `slot`; `name` is the name it was asked for by,
  // for the messages.
  OrdersFile(FileSlots& files, int slot, std::string name);

  // Appends one entry as an OrderEntry composes it (its OrderLine, CR "Q" CR)
  // and the CR LF that ends the written line. False once writing has failed.
  bool Append(std::string_view entry);

  // Writes out what is held and, when the file holds exactly one entry (read line by line, exactly
  // one line that begins with "B"), writes it again as "B " + that line from the "I" on + CR "Q"
  // CR CR LF: the same entry without its location (CompactSingleEntry). The file is then complete,
  // ready for its slot to be committed. Call once, at the end.
  OrdersFileResult Complete();

  std::int64_t entries() const { return entries_; }
  bool failed() const { return static_cast<bool>(error_); }
  const std::string& name() const { return name_; }
  int slot() const { return slot_; }
  FileSlots& files() const { return files_; }

 private:
  // Room in the buffer beyond kBlock, so that an entry the flows make always fits behind what it
  // holds short of a block.
  static constexpr std::size_t kLineRoom = 512;
  static constexpr std::string_view kLineEnd = "\r\n";

  // Writes what the buffer holds and empties it.
  bool WriteOut();
  bool Write(std::string_view bytes);
  void NoteBLines(std::string_view written);

  FileSlots& files_;
  int slot_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  // Lines of the file that begin with "B", counted up to 2, and the first of them: the one the
  // short form is made of when it is the only one.
  std::int64_t bLines_ = 0;
  std::string bLine_;
  std::int64_t entries_ = 0;
  std::int64_t bytes_ = 0;
  std::error_code error_;
};

}  // namespace quorvane
