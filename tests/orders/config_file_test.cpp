// taldrex.cfg through ConfigFile: checked byte for byte against the record-by-record model over
// a table of files and items and over random ones, and the opening rules and failures.
#include "orders/config_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_refusal.h"
#include "report/planet_report.h"
#include "support/bytes.h"
#include "support/config_model.h"
#include "support/config_record.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quorvane {
namespace {

using test::Record;

using namespace std::string_literals;

const std::string kBlank(120, ' ');
const std::string kZero(120, '\0');

// One call: a save of a field's 7 characters, or a release (field 0) with a ThirdLineFigure.
struct Item {
  std::string key;
  int field = 0;
  std::string text;
  bool first = true;
  std::string figure = " 50";
};
Item Save(std::string key, int field, std::string text, bool first = true) {
  return {std::move(key), field, std::move(text), first};
}
Item Release(std::string key, std::string thirdLineFigure) {
  return {std::move(key), 0, std::move(thirdLineFigure)};
}

void Apply(PermanentItems& items, const std::vector<Item>& calls) {
  for (const Item& c : calls) {
    if (c.field == 0) {
      items.ReleasePlanetRecord(c.key, c.text);
    } else {
      items.SavePermanentItem({c.key, c.figure}, c.field, c.text, c.first);
    }
  }
}

// The file after opening it with ConfigFile, the calls, and the new file committed, in `dir`;
// the run holds at most `held` records at a time.
std::string Indexed(const std::string& before, const std::vector<Item>& calls,
                    const test::TempDir& dir = test::TempDir(),
                    std::size_t held = ConfigFile::kRecordsHeld) {
  std::filesystem::remove(dir / "taldrex.cfg");
  if (!before.empty()) test::WriteFileBytes(dir / "taldrex.cfg", before);
  FileSlots files(dir.path());
  ConfigFile config(files, ConfigFile::kLockWait, held);
  EXPECT_TRUE(config.Open());
  Apply(config, calls);
  EXPECT_TRUE(config.Complete());
  if (config.slot() != 0) {
    EXPECT_TRUE(files.commit({config.slot()}));
  }
  files.closeAll();
  return test::ReadFileBytes(dir / "taldrex.cfg");
}

std::string Model(const std::string& before, const std::vector<Item>& calls) {
  test::ConfigModel model(before);
  model.Open();
  Apply(model, calls);
  return model.bytes();
}

const std::string kTaldrex = Record({{1, "(12,34) Taldrex's own"}}, std::string(32, 'T'));
const std::string kUsed =
    Record({{1, "(1,1)  "}, {8, " 5   1P"}, {57, " 5"}}, std::string(32, 'u'));
const std::string kFreed = Record({}, std::string(32, 'f'));
// A record in use by another planet, with kUsed's items.
std::string UsedBy(const std::string& key) {
  return key + kUsed.substr(7);
}

struct ConfigCase {
  const char* name;
  std::string before;
  std::vector<Item> calls;
};

const ConfigCase kCases[] = {
    {"ANewFileGetsTwoBlankRecordsAndThePlanetTheThird", "", {Save("(12,34)", 3, "45   2P")}},
    {"AFileOfTwoRecordsGetsABlankThirdWhichTheFirstPlanetTakes",
     kTaldrex + kTaldrex,
     {Save("(12,34)", 3, "45   2P")}},
    {"AShortFileGetsABlankRecord3", kTaldrex.substr(0, 50), {}},
    {"AnIncompleteThirdRecordIsBlankedOnOpening", kTaldrex + kTaldrex + "(9,9) partial", {}},
    {"RecordsOneAndTwoAreNeverSearched",
     kTaldrex + kTaldrex + kUsed,
     {Save("(12,34)", 1, " 5   3P"), Release("(12,34)", "  0")}},
    {"AnExistingRecordIsRewrittenInPlaceKeepingItsLastColumns",
     kTaldrex + kTaldrex + kUsed + UsedBy("(2,2)  "),
     {Save("(2,2)  ", 10, "20   4P"), Save("(2,2)  ", 11, "95     ", false)}},
    {"TheLowestFreeRecordIsTakenWithZeroesInItsLastColumns",
     kTaldrex + kTaldrex + kUsed + kFreed + kUsed + kFreed,
     {Save("(7,7)  ", 2, "15   1P"), Save("(8,8)  ", 2, "15   1P"), Save("(9,9)  ", 2, "15   1P")}},
    {"AZeroRecordIsFreeToo", kTaldrex + kTaldrex + kZero + kUsed, {Save("(7,7)  ", 2, "15   1P")}},
    {"ReleasedRecordsAreReusedInTheSameRun",
     kTaldrex + kTaldrex + kUsed + UsedBy("(2,2)  "),
     {Release("(2,2)  ", "  0"), Release("(1,1)  ", "   "), Save("(3,3)  ", 1, " 5   2P"),
      Save("(4,4)  ", 1, " 5   2P")}},
    {"AReleaseNeedsAThirdLineFigureOf0",
     kTaldrex + kTaldrex + kUsed,
     {Release("(1,1)  ", "  1"), Release("(1,1)  ", "0.5"), Release("(5,5)  ", "  0")}},
    {"TheSecondItemOfAPlanetAddsToTheFirst",
     "",
     {Save("(12,34)", 3, "45   2P"), Save("(12,34)", 9, " 2   5P", false),
      Save("(12,34)", 11, "85     ", false)}},
    {"ALaterRunClearsWhatAnEarlierOneStored",
     kTaldrex + kTaldrex + kUsed,
     {Save("(1,1)  ", 9, " 2   5P")}},
    {"OfTwoRecordsWithOneKeyTheFirstIsFoundThenTheSecond",
     kTaldrex + kTaldrex + kUsed + kFreed + kUsed,
     {Release("(1,1)  ", "  0"), Save("(1,1)  ", 4, "15   1P"), Release("(1,1)  ", "  0"),
      Save("(1,1)  ", 5, " 5   9P")}},
    {"AFreedRecordTakenByAnotherPlanetLeavesTheSecondOfItsOldKeyFound",
     kTaldrex + kTaldrex + kUsed + kFreed + kUsed,
     {Release("(1,1)  ", "  0"), Save("(7,7)  ", 4, "15   1P"), Save("(1,1)  ", 5, " 5   9P")}},
    {"AnIncompleteLastRecordThatIsFreeIsTaken",
     kTaldrex + kTaldrex + kUsed + " free but cut short" + std::string(80, 'x'),
     {Save("(7,7)  ", 2, "15   1P")}},
    {"AnIncompleteLastRecordInUseIsTakenWhenNothingIsFree",
     kTaldrex + kTaldrex + kUsed + kUsed.substr(0, 100),
     {Save("(7,7)  ", 2, "15   1P"), Save("(8,8)  ", 2, "15   1P")}},
    {"AnIncompleteLastRecordTakenWhileItsKeyIsInAnEarlierRecordLeavesThatOneFound",
     kTaldrex + kTaldrex + kUsed + kUsed.substr(0, 100),
     {Save("(7,7)  ", 2, "15   1P"), Release("(1,1)  ", "  0"), Save("(1,1)  ", 1, " 5   2P"),
      Save("(7,7)  ", 3, "45   1P")}},
    {"AnIncompleteLastRecordIsFoundByItsKey",
     kTaldrex + kTaldrex + kUsed + kUsed.substr(0, 100),
     {Save("(1,1)  ", 3, "45   1P")}},
    {"AKeyThatIsNotALocationFindsAFreeRecordOfTheSameBytes",
     kTaldrex + kTaldrex + kUsed + kFreed + kFreed,
     {Save("       ", 1, " 5   1P"), Release("       ", "  0")}},
    {"AKeyOfZeroBytesFindsTheReadPastTheEnd",
     kTaldrex + kTaldrex + kUsed,
     {Release(std::string(7, '\0'), "  0"), Save(std::string(7, '\0'), 1, " 5   1P")}},
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
  *out << c.name;
}

class ConfigFileCase : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFileCase, LeavesTheBytesOfTheRecordByRecordSearch) {
  const ConfigCase& c = GetParam();
  test::ExpectBytes(Indexed(c.before, c.calls), Model(c.before, c.calls));
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFileCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random files of used, freed, zero and damaged records (sometimes cut short), and random runs of
// saves and releases over a few keys, some of them in several records at once; each run also
// holding so few records that it writes the changed ones out and reads them back on the way.
TEST(ConfigFile, RandomFilesAndItemsLeaveTheBytesOfTheRecordByRecordSearch) {
  std::mt19937 random(2024);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::string> keys = {"(1,1)  ", "(2,2)  ", "(3,3)  ", "(4,4)  ",
                                         "(5,5)  ", "(6,6)  ", "       "};
  const std::vector<std::string> texts = {" 5   1P", "45   2P", " 2  10P", "20 100P", "153    "};
  const test::TempDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string before;
    if (pick(6) != 0) {
      before = kTaldrex + kTaldrex;
      for (int n = pick(8); n > 0; --n) {
        switch (pick(4)) {
          case 0:
            before += kFreed;
            break;
          case 1:
            before += kZero;
            break;
          default:
            before += UsedBy(keys[static_cast<std::size_t>(pick(6))]);
        }
      }
      if (pick(3) == 0) before.resize(before.size() - static_cast<std::size_t>(pick(119) + 1));
    }
    std::vector<Item> calls;
    for (int n = pick(12); n > 0; --n) {
      const std::string& key = keys[static_cast<std::size_t>(pick(7))];
      if (pick(3) == 0) {
        calls.push_back(Release(key, pick(2) ? "  0" : "  4"));
      } else {
        const int field = std::vector<int>{1, 3, 7, 9, 10, 11}[static_cast<std::size_t>(pick(6))];
        calls.push_back(Save(key, field, texts[static_cast<std::size_t>(pick(5))], pick(2) == 0));
        calls.back().figure = std::to_string(100 + pick(900));
      }
    }
    const std::string model = Model(before, calls);
    ASSERT_TRUE(test::BytesMatch(Indexed(before, calls, dir), model)) << "round " << round;
    ASSERT_TRUE(test::BytesMatch(Indexed(before, calls, dir, 2), model))
        << "round " << round << ", 2 records held";
  }
}

// A run that changes no byte leaves the file as it is: it is not written at all.
TEST(ConfigFile, AnUnchangedFileIsNotWritten) {
  test::TempDir dir;
  const std::string before = kTaldrex + kTaldrex + kUsed;
  test::WriteFileBytes(dir / "taldrex.cfg", before);
  FileSlots files(dir.path());
  ConfigFile config(files);
  ASSERT_TRUE(config.Open());
  // The same item stored again, and a release of a planet that has no record.
  config.SavePermanentItem({"(1,1)  ", "   "}, 1, " 5   1P", true);
  config.ReleasePlanetRecord("(5,5)  ", "  0");
  // Changed behind the program's back: a run that rewrote the file would undo this.
  test::WriteFileBytes(dir / "taldrex.cfg", before + "marker");
  ASSERT_TRUE(config.Complete());
  EXPECT_EQ(config.slot(), 0);
  files.closeAll();
  test::ExpectFileBytes(dir / "taldrex.cfg", before + "marker");
}

// A planet's items go into its record one after the other; when they come back as they were, the
// record has not changed and neither has the file.
TEST(ConfigFile, ARecordWhoseItemsComeBackAsTheyWereIsNotWritten) {
  test::TempDir dir;
  const std::string before =
      kTaldrex + kTaldrex +
      Record({{1, "(3,3)  "}, {8, " 5   1P"}, {15, "15   2P"}, {57, " 35"}, {85, "120"}},
             std::string(32, 'u'));
  test::WriteFileBytes(dir / "taldrex.cfg", before);
  FileSlots files(dir.path());
  ConfigFile config(files);
  ASSERT_TRUE(config.Open());
  config.SavePermanentItem({"(3,3)  ", "120"}, 1, " 5   1P", true);
  config.SavePermanentItem({"(3,3)  ", "120"}, 2, "15   2P", false);
  ASSERT_TRUE(config.Complete());
  EXPECT_EQ(config.slot(), 0);
  files.closeAll();
  test::ExpectFileBytes(dir / "taldrex.cfg", before);
}

// The new file is the old one as it was read, with the run's records written over it: an old file
// that another program changed meanwhile fails the run and stays as it now is.
TEST(ConfigFile, AFileChangedAfterItWasReadIsNotReplaced) {
  test::TempDir dir;
  const std::string before = kTaldrex + kTaldrex + kUsed;
  test::WriteFileBytes(dir / "taldrex.cfg", before);
  FileSlots files(dir.path());
  ConfigFile config(files);
  ASSERT_TRUE(config.Open());
  config.SavePermanentItem({"(2,2)  ", "   "}, 1, " 5   1P", true);
  test::WriteFileBytes(dir / "taldrex.cfg", before + kFreed);
  EXPECT_FALSE(config.Complete());
  EXPECT_EQ(config.error().file, "taldrex.cfg");
  EXPECT_EQ(config.error().code, FileRefusal::kChangedWhileRead);
  files.closeAll();
  test::ExpectFileBytes(dir / "taldrex.cfg", before + kFreed);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ConfigFile, TheCostTotalOfFourDigitsTakesTheFourColumnsAndNeverMore) {
  struct Case {
    std::vector<Item> calls;
    std::string columns57to63;
  };
  const Case cases[] = {
      {{Save("(1,1)  ", 3, "45  22P")}, " 990   "},
      {{Save("(1,1)  ", 3, "45  23P")}, "1035   "},
      {{Save("(1,1)  ", 7, "509999P")}, "9999   "},  // held at the most four columns can show
      {{Save("(1,1)  ", 3, "45  22P"), Save("(1,1)  ", 2, "15   1P", false)}, "1005   "},
      // The starting credits are not a cost: «153» adds nothing (and not 15 x 3).
      {{Save("(1,1)  ", 9, " 2   5P"), Save("(1,1)  ", 11, "153    ", false)}, " 10    "},
  };
  for (const Case& c : cases) {
    const std::string after = Indexed("", c.calls);
    ASSERT_EQ(after.size(), 360u);
    EXPECT_EQ(after.substr(240 + 56, 7), c.columns57to63) << c.columns57to63;
  }
}

TEST(ConfigFile, AFileThatCannotBeOpenedIsReportedByName) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "taldrex.cfg");
  FileSlots files(dir.path());
  ConfigFile config(files);
  EXPECT_FALSE(config.Open());
  EXPECT_FALSE(config.isOpen());
  EXPECT_EQ(config.error().file, "taldrex.cfg");
  EXPECT_EQ(config.error().code, std::errc::is_a_directory);
  config.SavePermanentItem({"(1,1)  ", "   "}, 1, " 5   1P", true);  // does nothing
  EXPECT_FALSE(config.Complete());
  EXPECT_EQ(files.firstFreeSlot(), 1);
}

// Past the record numbers the index keeps (a file of some 515 GB) the file is refused before it
// is read; a sparse file stands in for it.
TEST(ConfigFile, AFileOfMoreRecordsThanTheIndexTakesIsRefused) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "taldrex.cfg", "");
  std::filesystem::resize_file(dir / "taldrex.cfg",
                               static_cast<std::uintmax_t>(ConfigFile::kMostRecords) * 120);
  FileSlots files(dir.path());
  ConfigFile config(files);
  EXPECT_FALSE(config.Open());
  EXPECT_EQ(config.error().file, "taldrex.cfg");
  EXPECT_EQ(config.error().code, std::errc::file_too_large);
}

// A file the player may not write is read, but never replaced.
TEST(ConfigFile, AReadOnlyFileIsNotReplaced) {
  test::TempDir dir;
  const std::string before = kTaldrex + kTaldrex;
  test::WriteFileBytes(dir / "taldrex.cfg", before);
  std::filesystem::permissions(dir / "taldrex.cfg", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  const test::AsUnprivilegedUser nobody(dir.path());
  FileSlots files(dir.path());
  ConfigFile config(files);
  ASSERT_TRUE(config.Open());
  EXPECT_FALSE(config.Complete());  // a new blank record 3 would be due
  EXPECT_EQ(config.error().file, "taldrex.cfg");
  EXPECT_EQ(config.error().code, std::errc::permission_denied);
  files.closeAll();
  test::ExpectFileBytes(dir / "taldrex.cfg", before);
}

// A taldrex.cfg that is a link to a device is refused before anything is written to the device
// (to a terminal, the blank records of a new file would show on the screen).
TEST(ConfigFile, ALinkToADeviceIsRefused) {
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/null"));
  test::TempDir dir;
  std::filesystem::create_symlink("/dev/null", dir / "taldrex.cfg");
  FileSlots files(dir.path());
  ConfigFile config(files);
  EXPECT_FALSE(config.Open());
  EXPECT_EQ(config.error().code, std::errc::no_such_device_or_address);
  EXPECT_EQ(files.firstFreeSlot(), 1);
}

TEST(ConfigFile, AFailedWriteIsReportedByNameAndLeavesNothing) {
  test::TempDir dir;
  FileSlots files(dir.path());
  ConfigFile config(files);
  ASSERT_TRUE(config.Open());  // a new file: its first two records are due
  const test::FileSizeLimit full(100);
  EXPECT_FALSE(config.Complete());
  EXPECT_EQ(config.error().file, "taldrex.cfg");
  EXPECT_EQ(config.error().code, std::errc::file_too_large);
  files.closeAll();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// While one run holds taldrex.cfg, another waits its bounded time and is then refused: it never
// reads the file before the first has replaced it.
TEST(ConfigFile, OneWriterAtATime) {
  test::TempDir dir;
  {
    FileSlots files(dir.path());
    ConfigFile first(files);
    ASSERT_TRUE(first.Open());
    FileSlots other(dir.path());
    ConfigFile second(other, std::chrono::milliseconds(100));
    EXPECT_FALSE(second.Open());
    EXPECT_EQ(second.error().code, FileRefusal::kInUse);
    EXPECT_EQ(second.error().file, "taldrex.cfg");
    ASSERT_TRUE(first.Complete());
    ASSERT_TRUE(files.commit({first.slot()}));
  }  // the first lets go with the object
  FileSlots files(dir.path());
  ConfigFile next(files, std::chrono::milliseconds(100));
  EXPECT_TRUE(next.Open());
}

// The planet report reached as taldrex.cfg (a link, a hard link, another letter case) is never
// written over with configuration records.
TEST(ConfigFile, TheReportIsNeverTakenForIt) {
  test::TempDir dir;
  const std::string report(89 * 3, 'r');
  struct Case {
    const char* label;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"hard link",
       [&] { std::filesystem::create_hard_link(dir / "Planets", dir / "taldrex.cfg"); }},
      {"symbolic link", [&] { std::filesystem::create_symlink("Planets", dir / "taldrex.cfg"); }},
      {"letter case", [&] { std::filesystem::rename(dir / "Planets", dir / "TALDREX.CFG"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::filesystem::remove(entry.path());
    }
    test::WriteFileBytes(dir / "Planets", report);
    c.make();
    const std::string reportName =
        std::filesystem::exists(dir / "Planets") ? "Planets" : "TALDREX.CFG";
    FileSlots files(dir.path());
    ASSERT_TRUE(files.openRecordFile(PlanetReport::kSlot, reportName, 89, RecordAccess::kRead));
    ConfigFile config(files);
    EXPECT_FALSE(config.Open());
    EXPECT_EQ(config.error().code, FileRefusal::kIsTheReport);
    files.closeAll();
    test::ExpectFileBytes(dir / reportName, report);
  }
}

}  // namespace
}  // namespace quorvane
