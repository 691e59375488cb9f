// Commissioning over any report, in both modes: the orders file is byte for byte what a model of
// the walk and the final rewrite, written here from the file's layout, gives; the counts the run
// reports are those of the model; the progress it reports goes forward to the last record; the
// report is never changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commission/commission_orders.h"
#include "platform/file_slots.h"
#include "report/number.h"
#include "support/fuzz_input.h"
#include "support/report_records.h"

namespace quorvane::fuzz {
namespace {

struct ModelRun {
  std::string bytes;
  std::int64_t lines = 0;
  std::int64_t shortLines = 0;
};

// The walk, read straight off the layout: records as 87-character lines (a short last one
// padded with blanks), a "Planet Nam" line starts a planet, the LocationLine after it gives the
// coordinates, the first Bu line from there on opens the ships, and each line with a type code
// in the mode's columns gives its lines until an Ex line or a line without one.
class CommissionModel {
 public:
  CommissionModel(std::string_view file, int noColumn, int typeColumn)
      : lines_(ReportRecords(file)), noColumn_(noColumn), typeColumn_(typeColumn) {}

  ModelRun Run() {
    for (std::size_t w = 0; w < lines_.size(); ++w) {
      if (lines_[w].compare(0, 10, "Planet Nam") == 0 && !Planet(w)) break;
    }
    if (!digits_.empty()) {
      run_.bytes.resize(static_cast<std::size_t>(run_.lines) * 25 - digits_.size() * 25);
      for (char d : digits_) run_.bytes += ShortLine(d) + "\r\n";
      run_.shortLines = static_cast<std::int64_t>(digits_.size());
    }
    return run_;
  }

 private:
  std::string_view At(std::size_t w, int column, int length) const {
    return Columns(lines_[w], column, length);
  }

  static std::optional<char> DigitOf(std::string_view code) {
    static const std::pair<std::string_view, char> kCodes[] = {
        {"de", '1'}, {"cr", '2'}, {"ba", '3'}, {"sc", '4'}, {"tr", '5'}, {"ET", '6'}, {"st", '7'}};
    for (const auto& [c, d] : kCodes) {
      if (code == c) return d;
    }
    return std::nullopt;
  }

  static std::string Fit(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
  }
  static std::string Tail(char d, bool single) {
    if (d == '7') return " b \r \r q \r";
    return single ? std::string(" f ") + d + " 1 \r \r \r q \r"
                  : std::string(" f ") + d + " \r \r \r \r q \r";
  }
  static std::string ShortLine(char d) {
    return Fit("c" + Tail(d, d == '4' || d == '6'), d == '7' ? 24 : 23);
  }
  static std::string CoordinateText(std::int64_t v) {
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
  }

  // Processes the planet whose name line is record w (0-based); moves w to the last record read.
  // False when the walk read past the end of the report.
  bool Planet(std::size_t& w) {
    if (++w >= lines_.size()) return false;
    const std::string_view coordinates = At(w, 22, 6);
    const std::size_t comma = coordinates.find(',', 1);
    const std::int64_t x = WholeNumberOf(coordinates.substr(0, comma));
    const std::int64_t y =
        WholeNumberOf(comma == std::string_view::npos ? coordinates.substr(0, 2)
                                                      : coordinates.substr(comma + 1, 2));
    const std::string location = CoordinateText(x) + CoordinateText(y);

    while (w < lines_.size() && lines_[w].compare(0, 2, "Bu") != 0) ++w;
    if (w == lines_.size()) return false;
    if (At(w, noColumn_, 2) == "No" || !DigitOf(At(w, typeColumn_, 2))) return true;
    digits_.clear();
    for (; w < lines_.size(); ++w) {
      if (lines_[w].compare(0, 2, "Ex") == 0) return true;
      const std::optional<char> d = DigitOf(At(w, typeColumn_, 2));
      if (!d) return true;
      const std::int64_t count = WholeNumberOf(At(w, typeColumn_ - 3, 3));
      const bool single = (*d == '4' || *d == '6') && count >= 2;
      for (std::int64_t i = 0; i < (single ? count : 1); ++i) {
        run_.bytes += Fit("c" + location + Tail(*d, single), 23) + "\r\n";
        digits_ += *d;
        ++run_.lines;
      }
    }
    return false;
  }

  std::vector<std::string> lines_;
  int noColumn_, typeColumn_;
  std::string digits_;
  ModelRun run_;
};

}  // namespace

void FuzzOne(FuzzInput& in) {
  const std::string_view file = in.rest();
  const std::filesystem::path folder = ScratchFolder();
  WriteFileBytes(folder / "Planets", file);

  for (const CommissionMode mode : {CommissionMode::Docked, CommissionMode::Building}) {
    FileSlots files(folder);
    Check(files.openRecordFile(PlanetReport::kSlot, "Planets", 89, RecordAccess::kReadWrite) &&
              files.openOutputFile(2, "commish"),
          "the files open");
    PlanetReport report(files);
    const std::int64_t records = report.RecordCount();
    std::int64_t lastRead = 0;
    const CommissionResult result = WriteCommissionOrders(
        report, files, 2, "commish", mode, [&](std::int64_t read, std::int64_t count) {
          Check(count == records && read >= lastRead && read <= count,
                "the progress goes forward through the report's records");
          lastRead = read;
        });
    Check(files.closeAll() && result.written, "the orders are written");
    Check(lastRead == records, "the progress ends with every record read");

    const ShipColumns columns = ColumnsOf(mode);
    const ModelRun expected = CommissionModel(file, columns.noColumn, columns.typeColumn).Run();
    Check(ReadFileBytes(folder / "commish") == expected.bytes, "the orders are the model's bytes");
    Check(result.linesWritten == expected.lines && result.shortLines == expected.shortLines,
          "the run counts the lines it wrote and rewrote");
    Check(ReadFileBytes(folder / "Planets") == file, "the report is never changed");
  }
}

}  // namespace quorvane::fuzz
