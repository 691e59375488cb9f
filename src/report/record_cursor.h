// Reads the planet report forward, record after record, through the runs of whole records the
// reader holds (PlanetReport::ReadRecords). Moving on is a step within the run; the reader is asked
// for the next run only when one is used up, about once per 256 KiB. So a walk through the whole
// report makes no call per record, and a planet whose lines straddle two runs needs nothing
// special.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/planet_report.h"
#include "report/report_line.h"

namespace quorvane {

class RecordCursor {
 public:
  // At record `first` (from 1), read from the report. Nothing else may read the report while the
  // cursor is in use, as that moves the reader's block under it.
  explicit RecordCursor(PlanetReport& report, std::int64_t first = 1) : report_(report) {
    Fill(first);
  }
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  // True once the cursor has gone past the last record, or a read failed: the report's own end
  // state is set then, as after ReadLine.
  bool AtEnd() const { return at_ == end_; }

  // The record in hand (not at the end): its 87 characters, valid until the cursor moves on.
  ReportLine Line() const { return ReportLine(at_, kReportLineLength); }
  // Its record number; at the end, the number of the record the cursor could not read.
  std::int64_t Number() const { return first_ + (at_ - run_) / kReportRecordLength; }

  // The record before the one in hand, valid until the cursor moves on: in the run, or kept from
  // the run before when the cursor went on from that. Empty when the cursor does not know it:
  // before record 1, and at the start of a run that MoveTo read.
  ReportLine Previous() const {
    if (at_ != run_) return ReportLine(at_ - kReportRecordLength, kReportLineLength);
    return hasPrevious_ ? ReportLine(previous_.data(), previous_.size()) : ReportLine{};
  }

  // One record on; at the end the cursor stays there.
  void Next() {
    if (at_ == end_) return;
    at_ += kReportRecordLength;
    if (at_ == end_) FillAfterRun();
  }

  // On to the first record, from the one in hand on, whose line `wanted` accepts. False when the
  // report ends first.
  template <typename Wanted>
  bool SkipTo(Wanted wanted) {
    while (at_ != end_) {
      // The run is walked with a pointer of its own: the records are bytes, which may be anything
      // to the compiler, so that it would otherwise store at_ for every record.
      const char* const end = end_;
      for (const char* at = at_; at != end; at += kReportRecordLength) {
        if (wanted(ReportLine(at, kReportLineLength))) {
          at_ = at;
          return true;
        }
      }
      at_ = end;
      FillAfterRun();
    }
    return false;
  }
  // The same for a line of `kind`: one comparison of columns 1-2 per record.
  bool SkipTo(ReportLineKind kind) {
    return SkipTo([kind](ReportLine line) { return IsKind(line, kind); });
  }

  // To record n, forward or back: within the run the cursor holds, without a read.
  void MoveTo(std::int64_t n) {
    if (n >= first_ && n < first_ + (end_ - run_) / kReportRecordLength) {
      at_ = run_ + (n - first_) * kReportRecordLength;
    } else {
      Fill(n);
    }
  }

 private:
  // The run from record n on; the record before it is then unknown.
  void Fill(std::int64_t n) {
    hasPrevious_ = false;
    Read(n);
  }
  // The run that follows the one used up, keeping its last record for Previous().
  void FillAfterRun();
  void Read(std::int64_t n);

  PlanetReport& report_;
  // The run in hand: records first_, first_ + 1, ... from run_ to end_, at_ the one in hand.
  const char* run_ = nullptr;
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  std::int64_t first_ = 1;
  // The last record of the run before, kept when the cursor went on from it.
  std::array<char, kReportLineLength> previous_{};
  bool hasPrevious_ = false;
};

}  // namespace quorvane
