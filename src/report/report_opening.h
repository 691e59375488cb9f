// Opening the planet report for a flow: the checks the file-name dialogs and the command line
// both make before anything reads it, so a name is accepted or refused the same way everywhere.
#pragma once

#include <string_view>
#include <system_error>

#include "platform/file_slots.h"

namespace quorvane {

enum class ReportOpening {
  kOpened,
  kNotAvailable,  // missing, not a regular file, not open to the access asked for, or locked
                  // for writing by another copy of the program
  kEmpty,         // no byte at all
  kNotAReport,    // its first record does not end in CR LF
};

struct ReportOpened {
  ReportOpening opening = ReportOpening::kOpened;
  std::error_code error;  // why the file could not be opened (kNotAvailable)
};

// Opens `name` as the planet report, a record file of 89-byte records, in `slot` (closing what
// was open there) and says whether it can be used; the slot is left closed when it cannot.
// A planet report's records are lines ending in CR LF: a file whose first record does not end so
// is laid out otherwise (line ends converted to LF, lines trimmed) and would be misread
// throughout. Nothing is ever created or changed. A report opened to be written is locked
// against another copy of the program (FileSlots::lock) until its slot closes.
ReportOpened OpenPlanetReport(FileSlots& files, int slot, std::string_view name,
                              RecordAccess access);

}  // namespace quorvane
