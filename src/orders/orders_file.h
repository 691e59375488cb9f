// The build orders file while a build flow writes it: entries are collected in one buffer and
// written in large blocks, and Finish gives a file that holds a single entry its short form
// (CompactSingleEntry), rewriting it safely.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orders/file_error.h"
#include "platform/file_slots.h"

namespace quorvane {

struct OrdersFileResult {
  std::int64_t entries = 0;  // entries written
  std::int64_t bytes = 0;    // size of the file as it is left
  bool compacted = false;    // the single entry was rewritten without its location
  FileError error;           // set when the file could not be written to the end
};

class OrdersFile {
 public:
  // Blocks of about this size are handed to the file at a time.
  static constexpr std::size_t kBlock = 64 * 1024;

  // The orders file is open for output, empty, in `slot`; `name` is the name it was asked for by
  // (the one CompactSingleEntry rewrites).
  OrdersFile(FileSlots& files, int slot, std::string name);

  // Appends one entry as an OrderEntry composes it (its OrderLine, CR "Q" CR)
  // and the CR LF that ends the written line. False once writing has failed.
  bool Append(std::string_view entry);

  // Writes out what is held, closes the file's slot and, when the file holds exactly one entry
  // (read line by line, exactly one line that begins with "B"), replaces it by "B " + that line
  // from the "I" on + CR "Q" CR CR LF: the same entry without its location (CompactSingleEntry).
  // Call once, at the end.
  OrdersFileResult Finish();

  std::int64_t entries() const { return entries_; }
  bool failed() const { return static_cast<bool>(error_); }
  const std::string& name() const { return name_; }

 private:
  bool WriteOut();
  void NoteBLines(std::string_view written);

  FileSlots& files_;
  int slot_;
  std::string name_;
  std::string buffer_;
  // Lines of the file that begin with "B", counted up to 2, and the first of them: the one the
  // short form is made of when it is the only one.
  std::int64_t bLines_ = 0;
  std::string bLine_;
  std::int64_t entries_ = 0;
  std::int64_t bytes_ = 0;
  std::error_code error_;
};

}  // namespace quorvane
