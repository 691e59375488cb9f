#include "report/report_opening.h"

#include <string>

#include "report/report_line.h"

namespace quorvane {
namespace {

ReportOpening Check(FileSlots& files, int slot, std::string_view name, RecordAccess access) {
  if (!files.openRecordFile(slot, name, kReportRecordLength, access)) {
    return ReportOpening::kNotAvailable;
  }
  // A report that is written (the manual build stores purchases in it) is held against another
  // copy of the program doing the same.
  if (access != RecordAccess::kRead && !files.lock(slot)) return ReportOpening::kNotAvailable;
  if (files.length(slot) < 1) return ReportOpening::kEmpty;
  std::string_view first;
  if (!files.readRecord(slot, 1, first)) return ReportOpening::kNotAvailable;
  return first.ends_with("\r\n") ? ReportOpening::kOpened : ReportOpening::kNotAReport;
}

}  // namespace

ReportOpened OpenPlanetReport(FileSlots& files, int slot, std::string_view name,
                              RecordAccess access) {
  files.close(slot);
  ReportOpened result{Check(files, slot, name, access)};
  if (result.opening == ReportOpening::kNotAvailable) result.error = files.lastError();
  if (result.opening != ReportOpening::kOpened) files.close(slot);
  return result;
}

}  // namespace quorvane
