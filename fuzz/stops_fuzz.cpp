// Going to any planet over any file: the stop index holds exactly the stops of one round of the
// planet orders screen's walk from record 1, and the walk moved to each stop's record stops
// there with the lines Down shows; the planet rows are one per PlanetLine, in order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manual/planet_walk.h"
#include "manual/stop_index.h"
#include "platform/file_slots.h"
#include "report/planet_report.h"
#include "report/planet_rows.h"
#include "report/report_line.h"
#include "support/fuzz_input.h"
#include "support/report_records.h"

namespace quorvane::fuzz {

void FuzzOne(FuzzInput& in) {
  const std::string_view file = in.rest();
  WriteFileBytes(ScratchFolder() / "Planets", file);
  FileSlots files(ScratchFolder());
  Check(files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                             RecordAccess::kRead),
        "the report opens");
  PlanetReport report(files);

  // One round of Down from record 1: until the walk comes round to a stop it has made.
  std::vector<PlanetStop> round;
  PlanetWalk walk(report);
  for (std::optional<PlanetStop> stop = walk.NextStop(); stop; stop = walk.NextStop()) {
    if (!round.empty() && stop->stopLine <= round.back().stopLine) break;
    round.push_back(std::move(*stop));
  }
  const StopIndex index = StopIndex::Build(report);
  Check(index.size() == round.size(), "the index has every stop of the round");
  for (std::size_t i = 0; i < index.size(); ++i) {
    Check(index[i].stopLine == round[i].stopLine, "the index stops where the walk stops");
    Check(index.FirstAtOrAfter(index[i].stopLine) == i, "a stop is found by its BuLine");
    PlanetWalk moved(report);
    moved.MoveTo(index[i].from);
    const std::optional<PlanetStop> stop = moved.NextStop();
    Check(stop && stop->stopLine == round[i].stopLine, "moved there, the walk stops there");
    Check(stop->shownLines == round[i].shownLines, "and shows what Down shows");
    Check(stop->purchaseLine == round[i].purchaseLine, "with the same PurchaseLine");
  }

  std::vector<std::int64_t> planetLines;
  const std::vector<std::string> lines = ReportRecords(file);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (KindOf(lines[n]) == ReportLineKind::PlanetLine) {
      planetLines.push_back(static_cast<std::int64_t>(n + 1));
    }
  }
  PlanetRows rows(report);
  std::vector<std::int64_t> rowLines;
  for (PlanetRow row; rows.Next(row);) {
    rowLines.push_back(row.planetLine);
    Check(row.name.View() == PlanetName(lines[static_cast<std::size_t>(row.planetLine - 1)]),
          "the row's name is its PlanetLine's");
  }
  Check(rowLines == planetLines, "one row per PlanetLine, in order");
}

}  // namespace quorvane::fuzz
