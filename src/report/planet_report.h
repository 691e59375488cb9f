// The open planet report: a file of 89-byte records in a FileSlots record slot (slot 1 by
// default), read and written by record number, and the scans that find lines inside a planet
// block. The report is never extended or truncated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_slots.h"
#include "report/report_line.h"

namespace quorvane {

class PlanetReport {
 public:
  static constexpr int kSlot = 1;

  // The report must already be open as a record file of 89-byte records in `slot`; `name` is the
  // name it was opened by, for the messages.
  explicit PlanetReport(FileSlots& files, int slot = kSlot, std::string name = {});

  // The 87 characters of record n (n from 1), a view into the reader's block of records: nothing
  // is copied or allocated. The line stays unchanged until the next read (a WriteLine to the same
  // record shows in it); copy it to keep it longer. A read past the last record yields an empty
  // line and sets the end state. A last record shorter than 89 bytes reads padded with blanks.
  ReportLine ReadLine(std::int64_t n) {
    std::string_view record;
    if (n < 1 || !files_.readRecord(slot_, n, record)) {
      atEnd_ = true;
      return {};
    }
    atEnd_ = false;
    return record.substr(0, kReportLineLength);
  }
  // Records n, n + 1, ... as far as the reader's block reaches without another read, at least
  // record n: whole records of kReportRecordLength bytes each, CR LF included, under the same
  // rules as ReadLine. For walks that look for one kind of line through many records.
  std::string_view ReadRecords(std::int64_t n) {
    std::string_view records;
    atEnd_ = n < 1 || !files_.readRecords(slot_, n, records);
    return atEnd_ ? std::string_view{} : records;
  }
  // True when the last read went past the last record.
  bool AtEnd() const { return atEnd_; }
  // Clears the end state; the next walk starts at record 1.
  void Rewind();
  // Replaces the first text.size() characters of record n (at most 87: the CR LF is never
  // touched), straight to the file and into the lines already read. Writes nothing and answers
  // false when the record does not hold that many bytes (the report is never extended), for a
  // record number past the end however large, or when the write fails.
  bool WriteLine(std::int64_t n, std::string_view text);

  // Whole and partial records in the file.
  std::int64_t RecordCount() const;

  // Whether the report was read whole: a read that failed, or a length that changed while it was
  // read (another program cut it short), makes what was read from it incomplete, and the error
  // names the report. A run checks this before its outputs replace the old files.
  FileError Changed() const { return {name_, files_.recordFileChanged(slot_)}; }
  const std::string& name() const { return name_; }

 private:
  FileSlots& files_;
  int slot_;
  std::string name_;
  bool atEnd_ = false;
};

// Record i (from 0) of the records ReadRecords returned, which hold at least i + 1 records: its 87
// characters. Taken without the check substr makes, as the walks take nearly every record.
constexpr ReportLine RecordOf(std::string_view records, std::size_t i) {
  return ReportLine(records.data() + i * kReportRecordLength, kReportLineLength);
}
// How many of the records ReadRecords returned come before the first whose line `wanted` accepts;
// all of them when none does.
template <typename Wanted>
std::size_t RecordsBefore(std::string_view records, Wanted wanted) {
  const std::size_t count = records.size() / kReportRecordLength;
  std::size_t i = 0;
  while (i < count && !wanted(RecordOf(records, i))) ++i;
  return i;
}

// The PurchaseLine of the block whose PlanetLine is record P: the record before the first "Ex"
// line at or after P + 6. Nothing when the report ends first (a truncated block has no
// PurchaseLine); the report is then rewound.
std::optional<std::int64_t> FindPurchaseLine(PlanetReport& report, std::int64_t planetRecord);

// The planet orders screen's starbase rule for the block at P: the first "Su" line after P
// carries "star" from column 63 on. Absent when the report ends first (and the report is
// rewound).
bool ScanForStarbase(PlanetReport& report, std::int64_t planetRecord);

// The nearest PlanetLine at or before record n, or 1 when there is none. A record number past
// the end of the report is taken as the last record.
std::int64_t FindPlanetLineBackward(PlanetReport& report, std::int64_t record);

}  // namespace quorvane
