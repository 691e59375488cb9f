// A planet report file in a temporary folder, open in slot 1 as the flows open it, for tests that
// read and write a report through PlanetReport.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "support/temp_dir.h"

namespace quorvane::test {

class ReportFile {
 public:
  explicit ReportFile(std::string_view bytes);
  PlanetReport& report() { return report_; }
  FileSlots& files() { return files_; }
  // The file's bytes as they are now.
  std::string bytes() const;

 private:
  TempDir dir_;
  FileSlots files_;
  PlanetReport report_{files_};
};

}  // namespace quorvane::test
