// The report reader over any file: every record reads as the file's bytes say, every accessor on
// every record keeps to its columns and ranges, the three scans from every record (and from
// records far outside the file) find what a plain reference search finds and leave the reader
// rewound, and WriteLine changes only the bytes it is given: never the file's length, never a
// byte outside the record written, never the CR LF.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_slots.h"
#include "report/number.h"
#include "report/planet_report.h"
#include "report/purchase_record.h"
#include "report/report_line.h"
#include "report/ship_entry.h"
#include "support/fuzz_input.h"
#include "support/report_records.h"

namespace quorvane::fuzz {
namespace {

// The largest record number; it serves both as a far record for the scans and as a read far
// outside the file.
constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
// Record numbers no file can hold: zero, negatives down to the 64-bit minimum, and numbers near
// the maximum. The last is the first n whose byte offset (n - 1) times the record length passes
// the 64-bit limit.
const std::int64_t kFarRecords[] = {0,     -1,        std::numeric_limits<std::int64_t>::min(),
                                    kLast, kLast - 5, kLast / kReportRecordLength + 2};

// Both ends count as in range.
bool InRange(std::int64_t value, std::int64_t lo, std::int64_t hi) {
  return value >= lo && value <= hi;
}

// Checks every accessor on one record against the columns it reads, as the messages name them.
// Columns appears to take a first column and a width.
void CheckAccessors(std::string_view line) {
  static const std::pair<std::string_view, ReportLineKind> kKinds[] = {
      {"Pl", ReportLineKind::PlanetLine},      {"Lo", ReportLineKind::LocationLine},
      {"Po", ReportLineKind::PoLine},          {"Su", ReportLineKind::SuLine},
      {"Bu", ReportLineKind::BuLine},          {"Ex", ReportLineKind::ExLine},
      {"  ", ReportLineKind::ContinuationLine}};
  // The heads are all different, so at most one matches, and a record with none stays Other.
  ReportLineKind kind = ReportLineKind::Other;
  for (const auto& [head, k] : kKinds) {
    if (Columns(line, 1, 2) == head) kind = k;
  }
  Check(KindOf(line) == kind, "KindOf follows columns 1-2");
  // Only one direction holds: a Pl line need not start a planet name.
  if (StartsPlanetName(line)) Check(kind == ReportLineKind::PlanetLine, "a planet name is a Pl");

  // Fields read as they stand, from their own columns.
  Check(PlanetFigure(line, PlanetFigureSpan::OrdersScreen) == Columns(line, 64, 4), "64-67");
  Check(PlanetFigure(line, PlanetFigureSpan::OrdersFile) == Columns(line, 64, 3), "64-66");
  Check(LocationFigure(line) == Columns(line, 64, 3), "location figure 64-66");
  Check(ThirdLineFigure(line) == Columns(line, 64, 3), "third-line figure 64-66");
  Check(LocationKey(line) == Columns(line, 21, 7), "location key 21-27");
  // The two spans differ only in column 27, which the commission span includes.
  Check(Coordinates(line, CoordinatesSpan::OrdersFile) == Columns(line, 22, 5), "22-26");
  Check(Coordinates(line, CoordinatesSpan::Commission) == Columns(line, 22, 6), "22-27");
  for (const auto span : {CoordinatesSpan::OrdersFile, CoordinatesSpan::Commission}) {
    const CoordinatePair xy = ParseCoordinates(Coordinates(line, span));
    Check(InRange(xy.x, -99999, 999999) && InRange(xy.y, -9, 99), "coordinates in range");
  }
  // Start column 0, start column 88 or width 0 give nothing. A 20-wide field from column 80 is cut
  // to 8 columns, so a line ends at column 87.
  Check(Field(line, 0, 5).empty() && Field(line, 88, 1).empty() && Field(line, 5, 0).empty(),
        "fields outside the line are empty");
  Check(Field(line, 80, 20) == Columns(line, 80, 8), "a field is cut at the line's end");

  Check(HasCreditsLabel(line) == (Columns(line, 49, 2) == "Av"), "Av in 49-50");
  const std::string credits = AvailableCredits(line);
  const std::string_view creditColumns = Columns(line, 64, 4);
  // The credits are columns 64-67 with trailing blanks cut and leading blanks kept, so " 12 "
  // gives " 12". All-blank columns give an empty text.
  Check(creditColumns.substr(0, credits.size()) == credits &&
            creditColumns.find_first_not_of(' ', credits.size()) == std::string_view::npos &&
            (credits.empty() || credits.back() != ' '),
        "available credits are 64-67 without trailing blanks");
  // The number is taken from all four columns, blanks included, not from the cut text.
  Check(AvailableCreditsNumber(line) == WholeNumberOf(creditColumns), "the credits' number");
  // line[21] is column 22; only an "a" there lets columns 17-20 count as armies.
  Check(ArmyCount(line) == (line[21] == 'a' ? WholeNumberOf(Columns(line, 17, 4)) : 0),
        "armies in 17-20 only with an a in 22");
  // The search starts at index 62, column 63. Any "starbase" also contains "star", so the
  // QuickBuild marker implies the OrdersScreen one.
  const bool star = line.find("star", 62) != std::string_view::npos;
  const bool starbase = line.find("starbase", 62) != std::string_view::npos;
  Check(StarbaseMarker(line, StarbaseRule::OrdersScreen) == star, "star from column 63");
  Check(StarbaseMarker(line, StarbaseRule::QuickBuild) == starbase, "starbase from column 63");
  Check(HasDisplayMark(line) == (Columns(line, 22, 2) == "gr" || Columns(line, 63, 2) == "fl"),
        "display marks");

  static const std::pair<std::string_view, UnitCode> kTypes[] = {
      {"de", UnitCode::Destroyer}, {"cr", UnitCode::Cruiser},   {"ba", UnitCode::Battleship},
      {"sc", UnitCode::Scout},     {"tr", UnitCode::Transport}, {"ET", UnitCode::Etac},
      {"st", UnitCode::Starbase}};
  // The same checks run for the docked and the building layouts, each with its own "No" and
  // type-code columns.
  for (const ShipColumns columns : {kDockedColumns, kBuildingColumns}) {
    Check(ListsNoShips(line, columns) == (Columns(line, columns.noColumn, 2) == "No"), "No");
    std::optional<UnitCode> unit;
    for (const auto& [code, u] : kTypes) {
      if (Columns(line, columns.typeColumn, 2) == code) unit = u;
    }
    const std::optional<ShipEntry> entry = ShipEntryOf(line, columns);
    Check(entry.has_value() == unit.has_value() && (!entry || entry->unit == *unit),
          "a ship entry is one of the seven type codes");
    if (entry) {
      // Three columns of text can only hold -99 up to 999, hence the range.
      Check(entry->count == WholeNumberOf(Columns(line, columns.typeColumn - 3, 3)) &&
                InRange(entry->count, -99, 999),
            "a ship count is the three columns before the code");
    }
  }

  // A PurchaseLine holds a record unless columns 50-53 are blank; the record's text, stored
  // again, is the line's columns 1-77 exactly.
  const bool hasRecord = Columns(line, 50, 4).find_first_not_of(' ') != std::string_view::npos;
  Check(HasPurchaseRecord(line) == hasRecord, "a record unless 50-53 are blank");
  const std::optional<PurchaseRecord> record = PurchaseRecordOf(line);
  Check(record.has_value() == hasRecord, "PurchaseRecordOf agrees with HasPurchaseRecord");
  if (record) {
    Check(PurchaseRecordText(record->fields, record->Field(kStartingCreditsField)) ==
              Columns(line, 1, 77),
          "a purchase record stores back as the columns it was read from");
    for (int n = 1; n <= kPurchaseFieldCount; ++n) {
      // Field 1 is columns 1-7, field 2 is columns 8-14, and so on in steps of 7.
      Check(record->Field(n) == Columns(line, 7 * n - 6, 7), "field n is columns 7n-6 to 7n");
    }
  }
}

// Where the scans must land, worked out once from the file's records.
struct ReferenceScans {
  std::vector<ReportLineKind> kinds;  // kinds[n] for record n; kinds[0] unused
  std::vector<std::int64_t> nextEx;   // first "Ex" at or after n, 0 when none
  std::vector<std::int64_t> nextSu;   // first "Su" at or after n, 0 when none
  std::vector<std::int64_t> lastPl;   // nearest "Pl" at or before n, 1 when none

  // lines[0] is a placeholder, so records run 1 to count. One extra slot past count lets
  // nextEx[count + 1] and nextSu[count + 1] read as 0 for "none". Example: kinds Other, Pl, Other,
  // Ex give nextEx[1..4] = 4 and lastPl[4] = 2. lastPl[1] stays 1 whatever record 1 holds.
  explicit ReferenceScans(const std::vector<std::string>& lines) {
    const auto count = static_cast<std::int64_t>(lines.size()) - 1;
    kinds.assign(lines.size() + 1, ReportLineKind::Other);
    nextEx.assign(lines.size() + 1, 0);
    nextSu.assign(lines.size() + 1, 0);
    lastPl.assign(lines.size() + 1, 1);
    for (std::int64_t n = 1; n <= count; ++n) kinds[n] = KindOf(lines[n]);
    for (std::int64_t n = count; n >= 1; --n) {
      nextEx[n] = kinds[n] == ReportLineKind::ExLine ? n : nextEx[n + 1];
      nextSu[n] = kinds[n] == ReportLineKind::SuLine ? n : nextSu[n + 1];
    }
    for (std::int64_t n = 2; n <= count; ++n) {
      lastPl[n] = kinds[n] == ReportLineKind::PlanetLine ? n : lastPl[n - 1];
    }
  }
};

// p may lie far outside the file, as in kFarRecords.
void CheckScans(PlanetReport& report, const std::vector<std::string>& lines,
                const ReferenceScans& reference, std::int64_t p) {
  const auto count = static_cast<std::int64_t>(lines.size()) - 1;
  // The first record a forward scan reads, when it lies in the file.
  auto start = [&](std::int64_t k) -> std::int64_t {
    // The test is written as p >= 1 - k rather than p + k >= 1 so that p near the 64-bit maximum
    // never overflows. Example: with 10 records, p = 5 and k = 6 gives 11, which is past the file,
    // so the result is 0 and no Ex is expected.
    return p >= 1 - k && p <= count - k ? p + k : 0;
  };
  const std::int64_t ex = start(6) != 0 ? reference.nextEx[start(6)] : 0;
  const std::optional<std::int64_t> purchaseLine = FindPurchaseLine(report, p);
  Check(purchaseLine == (ex != 0 ? std::optional<std::int64_t>(ex - 1) : std::nullopt),
        "FindPurchaseLine finds the record before the first Ex from P + 6");
  Check(!report.AtEnd(), "FindPurchaseLine leaves the reader rewound");

  const std::int64_t su = start(1) != 0 ? reference.nextSu[start(1)] : 0;
  // Only the first Su after p decides; a later Su with "star" does not count.
  const bool starbase =
      su != 0 && lines[static_cast<std::size_t>(su)].find("star", 62) != std::string::npos;
  Check(ScanForStarbase(report, p) == starbase, "ScanForStarbase reads the first Su after P");
  Check(!report.AtEnd(), "ScanForStarbase leaves the reader rewound");

  // A p below 1 expects record 1, and a p past the file is held at the last record. The check is
  // skipped for an empty file, where the reference has no records.
  const std::int64_t back = p < 1 ? 1 : reference.lastPl[std::min(p, count)];
  Check(count == 0 || FindPlanetLineBackward(report, p) == back,
        "FindPlanetLineBackward finds the nearest Pl at or before n");
  // FindPlanetLineBackward is not required to rewind, so the reader is rewound here before the
  // next p.
  report.Rewind();
}

// Writes a text of the input's choosing into record n and keeps the model in step.
void CheckWrite(PlanetReport& report, FileSlots& files, std::string& model, std::int64_t n,
                std::string_view text) {
  // Only the first kReportLineLength characters reach the file. A write succeeds only when those
  // bytes fit inside the existing file. A short last record takes a text only as long as the bytes
  // it has.
  const std::string_view written = text.substr(0, kReportLineLength);
  const bool inFile =
      n >= 1 && n <= static_cast<std::int64_t>(model.size()) &&
      static_cast<std::size_t>(n - 1) * kReportRecordLength + written.size() <= model.size();
  // The length is taken before the write so that any growth can be caught.
  const std::int64_t length = files.length(PlanetReport::kSlot);
  const bool ok = report.WriteLine(n, text);
  Check(files.length(PlanetReport::kSlot) == length, "WriteLine never changes the length");
  // Whether an empty text counts as written is left open.
  if (written.empty()) return;
  Check(ok == inFile, "WriteLine writes exactly when the record holds the text");
  if (!ok) return;
  // The model mirrors each successful write, so the final file comparison covers every record at
  // once.
  model.replace(static_cast<std::size_t>(n - 1) * kReportRecordLength, written.size(), written);
  const std::string_view record = std::string_view(model).substr(
      static_cast<std::size_t>(n - 1) * kReportRecordLength, kReportRecordLength);
  // The record is compared as ReportRecords would split the new bytes, the same way the reference
  // lines were made.
  Check(report.ReadLine(n) == ReportRecords(record).front(), "a written record reads as written");
}

}  // namespace

void FuzzOne(FuzzInput& in) {
  const std::string_view file = in.rest();
  const std::filesystem::path path = ScratchFolder() / "Planets";
  WriteFileBytes(path, file);
  FileSlots files(ScratchFolder());
  Check(files.openRecordFile(PlanetReport::kSlot, "Planets", kReportRecordLength,
                             RecordAccess::kReadWrite),
        "the report opens");
  PlanetReport report(files);

  // Partial records count: a file one byte longer than a record holds 2 records.
  const auto count =
      static_cast<std::int64_t>((file.size() + kReportRecordLength - 1) / kReportRecordLength);
  Check(report.RecordCount() == count, "whole and partial records are counted");
  std::vector<std::string> lines = ReportRecords(file);
  // The placeholder lets lines[n] and record n share their numbering.
  lines.insert(lines.begin(), std::string());  // lines[n] is record n
  for (std::int64_t n = 1; n <= count; ++n) {
    const ReportLine line = report.ReadLine(n);
    Check(!report.AtEnd() && line == lines[static_cast<std::size_t>(n)],
          "every record reads as the file says");
    CheckAccessors(line);
  }
  // Each read outside the file must set the end state. Rewind clears it so that the next read
  // starts fresh.
  for (const std::int64_t n : {count + 1, std::int64_t{0}, std::int64_t{-1}, kLast}) {
    Check(report.ReadLine(n).empty() && report.AtEnd(), "a read outside the file is the end");
    report.Rewind();
  }

  const ReferenceScans reference(lines);
  // p reaches one past the last record, and beyond, to cover scans that start outside the file.
  for (std::int64_t p = 1; p <= count + 1; ++p) CheckScans(report, lines, reference, p);
  for (const std::int64_t p : kFarRecords) CheckScans(report, lines, reference, p);
  Check(ReadFileBytes(path) == file, "reading and scanning never change the file");

  // Writes of every length up to past a whole line, into every record and far outside.
  std::string model(file);
  std::string text;
  for (std::int64_t n = 1; n <= count + 1; ++n) {
    // Lengths run 37, 74, 15, ... as n grows. Bytes n*7 + i cycle through all char values, control
    // bytes included.
    text.resize(static_cast<std::size_t>(n * 37 % 96));
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(n * 7 + i);
    CheckWrite(report, files, model, n, text);
  }
  // Each far write must fail and leave the model unchanged.
  for (const std::int64_t n : kFarRecords) CheckWrite(report, files, model, n, "x");
  files.closeAll();
  // Any byte changed outside the records written, including a CR LF, would show here.
  Check(ReadFileBytes(path) == model, "WriteLine changes no byte but those it writes");
}

}  // namespace quorvane::fuzz
