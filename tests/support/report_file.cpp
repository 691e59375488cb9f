/*
 * Writes the bytes to Planets in a fresh temporary folder, then opens that file read-write in the
 * slot of PlanetReport; bytes() rereads it.
 */
#include "support/report_file.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

namespace quorvane::test {

// dir_ is declared before files_, so its path exists by the time files_ is built.
ReportFile::ReportFile(std::string_view bytes) : files_(dir_.path()) {
  WriteFileBytes(dir_ / "Planets", bytes);
  if (!files_.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                             RecordAccess::kReadWrite)) {
    ADD_FAILURE() << "cannot open the report";
  }
}

std::string ReportFile::bytes() const {
  return ReadFileBytes(dir_ / "Planets");
}

}  // namespace quorvane::test
