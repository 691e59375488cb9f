// File slots in a temporary folder: records, output buffering and failures, text lines, names
// that stand for one file, deletion and closing.
#include "platform/file_slots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/devices.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using test::ExpectFileBytes;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
using namespace std::string_view_literals;

// Records "record 1", "record 2", ... filled with dots to `length` bytes, each ending in CR LF.
std::string NumberedRecords(int records, int length) {
  std::string all;
  for (int n = 1; n <= records; ++n) {
    std::string line = "record " + std::to_string(n);
    line.resize(static_cast<std::size_t>(length) - 2, '.');
    all += line + "\r\n";
  }
  return all;
}

class FileSlotsTest : public ::testing::Test {
 protected:
  TempDir dir;
  FileSlots slots{dir.path()};
};

TEST_F(FileSlotsTest, ReadsRecordsByNumberAndSetsEndPastTheLast) {
  WriteFileBytes(dir / "r", "AAAA\nBBBB\nCCCC\n");
  ASSERT_TRUE(slots.openRecordFile(1, "r", 5, RecordAccess::kReadWrite));
  std::string rec;
  ASSERT_TRUE(slots.readRecord(1, 3, rec));
  EXPECT_EQ(rec, "CCCC\n");
  ASSERT_TRUE(slots.readRecord(1, 1, rec));
  EXPECT_EQ(rec, "AAAA\n");
  EXPECT_FALSE(slots.atEnd(1));
  EXPECT_FALSE(slots.readRecord(1, 4, rec));
  EXPECT_TRUE(slots.atEnd(1));
  ASSERT_TRUE(slots.readRecord(1, 2, rec));  // a later read does not clear the state by itself
  EXPECT_TRUE(slots.atEnd(1));
  slots.clearEnd(1);
  EXPECT_FALSE(slots.atEnd(1));
  EXPECT_EQ(slots.recordCount(1), 3);
  EXPECT_EQ(slots.length(1), 15);
}

TEST_F(FileSlotsTest, ShortLastRecordReadsPaddedWithBlanks) {
  WriteFileBytes(dir / "r", "AAAA\nBB");
  ASSERT_TRUE(slots.openRecordFile(1, "r", 5, RecordAccess::kReadWrite));
  std::string rec;
  ASSERT_TRUE(slots.readRecord(1, 2, rec));
  EXPECT_EQ(rec, "BB   ");
  EXPECT_EQ(slots.recordCount(1), 2);
  EXPECT_FALSE(slots.readRecord(1, 3, rec));
  EXPECT_TRUE(slots.atEnd(1));
  slots.clearEnd(1);
  EXPECT_FALSE(slots.readRecord(1, std::numeric_limits<std::int64_t>::max(), rec));
  EXPECT_TRUE(slots.atEnd(1));
}

// A report of many records, read in order across the blocks' boundaries and then backwards, must
// give every record's own bytes.
TEST_F(FileSlotsTest, LongWalkReadsEveryRecordExactly) {
  constexpr int kLength = 89;
  constexpr int kRecords = 12000;
  const std::string all = NumberedRecords(kRecords, kLength);
  WriteFileBytes(dir / "big", all);
  ASSERT_TRUE(slots.openRecordFile(1, "big", kLength, RecordAccess::kReadWrite));
  std::string rec;
  for (int n = 1; n <= kRecords; ++n) {
    ASSERT_TRUE(slots.readRecord(1, n, rec)) << n;
    ASSERT_EQ(rec, all.substr(static_cast<std::size_t>(n - 1) * kLength, kLength)) << n;
  }
  EXPECT_FALSE(slots.readRecord(1, kRecords + 1, rec));
  for (int n = kRecords; n >= 1; n -= 997) {
    ASSERT_TRUE(slots.readRecord(1, n, rec)) << n;
    ASSERT_EQ(rec, all.substr(static_cast<std::size_t>(n - 1) * kLength, kLength)) << n;
  }
  // Stepping back one record at a time, as the search for the planet before does.
  for (int n = kRecords; n >= 1; --n) {
    std::string_view view;
    ASSERT_TRUE(slots.readRecord(1, n, view)) << n;
    ASSERT_EQ(view,
              std::string_view(all).substr(static_cast<std::size_t>(n - 1) * kLength, kLength))
        << n;
  }
}

// Runs of records, taken one after the other from record 1, give the file's bytes exactly, the
// short last record padded with blanks, and each run starts at the record asked for.
TEST_F(FileSlotsTest, RecordRunsCoverTheFileInWholeRecords) {
  constexpr int kLength = 89;
  std::string all;
  for (int n = 1; n <= 9000; ++n) all += "record " + std::to_string(n) + std::string(kLength, '.');
  all.resize(9000 * kLength + 5);  // a short last record
  WriteFileBytes(dir / "big", all);
  ASSERT_TRUE(slots.openRecordFile(1, "big", kLength, RecordAccess::kRead));
  std::string joined;
  std::int64_t n = 1;
  for (std::string_view run; slots.readRecords(1, n, run); n += run.size() / kLength) {
    ASSERT_GT(run.size(), 0u);
    ASSERT_EQ(run.size() % kLength, 0u);
    std::string_view first;
    ASSERT_TRUE(slots.readRecord(1, n, first));
    ASSERT_EQ(run.data(), first.data()) << n;
    joined += run;
  }
  EXPECT_EQ(n, 9002);
  EXPECT_TRUE(slots.atEnd(1));
  EXPECT_EQ(joined, all + std::string(kLength - 5, ' '));
}

TEST_F(FileSlotsTest, WriteChangesOnlyItsBytesAndLaterReadsSeeIt) {
  WriteFileBytes(dir / "r", "AAAA\nBBBB\nCCCC\n");
  ASSERT_TRUE(slots.openRecordFile(1, "r", 5, RecordAccess::kReadWrite));
  std::string_view view;
  ASSERT_TRUE(slots.readRecord(1, 2, view));  // the record is now in the block read
  ASSERT_TRUE(slots.writeRecord(1, 2, "xy", 1));
  ExpectFileBytes(dir / "r", "AAAA\nBxyB\nCCCC\n");  // written through at once
  EXPECT_EQ(view, "BxyB\n");                         // and shown in the record already read
  std::string rec;
  ASSERT_TRUE(slots.readRecord(1, 2, rec));
  EXPECT_EQ(rec, "BxyB\n");
}

// Writes to records ahead of a walk forward, into the block it holds and into blocks it has not
// read yet, show when the walk gets there.
TEST_F(FileSlotsTest, WritesAheadOfAWalkShowWhenItGetsThere) {
  constexpr int kLength = 89;
  constexpr int kRecords = 24000;  // eight blocks and more
  constexpr int kAhead = 1500;
  std::string all = NumberedRecords(kRecords, kLength);
  WriteFileBytes(dir / "big", all);
  ASSERT_TRUE(slots.openRecordFile(1, "big", kLength, RecordAccess::kReadWrite));
  std::string record;
  for (int n = 1; n <= kRecords; ++n) {
    ASSERT_TRUE(slots.readRecord(1, n, record)) << n;
    const bool written = n > kAhead && n % kAhead == 0;
    ASSERT_TRUE(record.starts_with(written ? "written" : "record ")) << n << ": " << record;
    if (n % kAhead == 0 && n + kAhead <= kRecords) {
      ASSERT_TRUE(slots.writeRecord(1, n + kAhead, "written"));
      all.replace(static_cast<std::size_t>(n + kAhead - 1) * kLength, 7, "written");
    }
  }
  ExpectFileBytes(dir / "big", all);
}

TEST_F(FileSlotsTest, WritesNeverExtendTheFile) {
  const std::string original = "AAAA\nBB";
  WriteFileBytes(dir / "r", original);
  ASSERT_TRUE(slots.openRecordFile(1, "r", 5, RecordAccess::kReadWrite));
  struct Case {
    std::int64_t record;
    std::string bytes;
    int offset;
  };
  const Case refused[] = {
      {3, "x", 0},       // a record past the end
      {2, "xyz", 0},     // runs past the end of the short last record
      {2, "x", 2},       // starts at the end of the file
      {1, "123456", 0},  // longer than a record
      {1, "x", -1},     {0, "x", 0},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(slots.writeRecord(1, c.record, c.bytes, c.offset))
        << c.record << " " << c.bytes << " " << c.offset;
  }
  ExpectFileBytes(dir / "r", original);
  EXPECT_TRUE(slots.writeRecord(1, 2, "xy", 0));  // inside the short record is fine
  ExpectFileBytes(dir / "r", "AAAA\nxy");
  std::string rec;
  ASSERT_TRUE(slots.readRecord(1, 2, rec));
  EXPECT_EQ(rec, "xy   ");
}

TEST_F(FileSlotsTest, RecordFileOpenFailsForAMissingFileUnlessCreating) {
  EXPECT_FALSE(slots.openRecordFile(1, "missing", 5, RecordAccess::kReadWrite));
  EXPECT_EQ(slots.lastError(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(slots.isOpen(1));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(slots.openRecordFile(1, "missing", 5, RecordAccess::kReadWriteCreate));
  EXPECT_TRUE(std::filesystem::exists(dir / "missing"));
}

TEST_F(FileSlotsTest, OutputIsBufferedUntilFlushAndCountsInTheLength) {
  ASSERT_TRUE(slots.openOutputFile(2, "out"));
  ASSERT_TRUE(slots.write(2, "abc"));
  EXPECT_EQ(slots.length(2), 3);
  ASSERT_TRUE(slots.flush(2));
  EXPECT_EQ(slots.length(2), 3);
  ASSERT_TRUE(slots.write(2, "def"));
  EXPECT_EQ(slots.length(2), 6);
  ASSERT_TRUE(slots.commit({2}));
  ExpectFileBytes(dir / "out", "abcdef");
}

TEST_F(FileSlotsTest, SeekFlushesAndMovesTheNextWrite) {
  ASSERT_TRUE(slots.openOutputFile(2, "out"));
  ASSERT_TRUE(slots.write(2, "abcdef"));
  ASSERT_TRUE(slots.seek(2, 2));
  ASSERT_TRUE(slots.write(2, "XY"));
  EXPECT_EQ(slots.length(2), 6);
  ASSERT_TRUE(slots.commit({2}));
  ExpectFileBytes(dir / "out", "abXYef");
}

TEST(FileSlotsFailure, EveryOutputFailureShowsInTheResult) {
  QV_SKIP_WITHOUT_DEV_FULL();
  FileSlots slots{"/dev"};
  ASSERT_TRUE(slots.openOutputFile(2, "full"));
  EXPECT_TRUE(slots.write(2, "small"));  // held back: nothing has failed yet
  EXPECT_FALSE(slots.flush(2));
  EXPECT_EQ(slots.lastError(), std::errc::no_space_on_device);
  EXPECT_FALSE(slots.write(2, "more"));  // the file is known to be incomplete from now on
  EXPECT_FALSE(slots.close(2));
  EXPECT_FALSE(slots.isOpen(2));

  ASSERT_TRUE(slots.openOutputFile(2, "full"));
  EXPECT_FALSE(slots.write(2, std::string(200 * 1024, 'x')));  // big enough to be written at once
  EXPECT_EQ(slots.lastError(), std::errc::no_space_on_device);
  slots.close(2);

  ASSERT_TRUE(slots.openOutputFile(2, "full"));
  EXPECT_TRUE(slots.write(2, "small"));
  EXPECT_FALSE(slots.closeAll());  // the failure of the final flush is reported by closeAll too
  EXPECT_FALSE(slots.isOpen(2));
}

TEST_F(FileSlotsTest, AFileOpenInAnotherSlotIsNotEmptiedForOutput) {
  WriteFileBytes(dir / "Planets", "report");
  ASSERT_TRUE(slots.openRecordFile(1, "Planets", 89, RecordAccess::kReadWrite));
  EXPECT_FALSE(slots.openOutputFile(2, "planets"));
  EXPECT_EQ(slots.lastError(), std::errc::device_or_resource_busy);
  EXPECT_FALSE(slots.isOpen(2));
  ExpectFileBytes(dir / "Planets", "report");
}

TEST_F(FileSlotsTest, OutputOpenFailureLeavesTheSlotClosed) {
  EXPECT_FALSE(slots.openOutputFile(2, "no-such-folder/out"));
  EXPECT_EQ(slots.lastError(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(slots.isOpen(2));
}

TEST_F(FileSlotsTest, TextLinesEndAtCrLfLfOrALoneCr) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string longLine(16 * 1024 - 1, 'L');  // puts its CR last in the first read
  const Case cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"B 1 2 I 9 5\rQ\r\r\n", {"B 1 2 I 9 5", "Q", ""}},
      {"a\n\nb\r\n", {"a", "", "b"}},
      {"end\r", {"end"}},
      {longLine + "\r\nnext\r\n", {longLine, "next"}},
      {longLine + "\rnext", {longLine, "next"}},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / "t", c.bytes);
    ASSERT_TRUE(slots.openTextFile(3, "t"));
    std::vector<std::string> got;
    std::string line;
    while (slots.readTextLine(3, line)) got.push_back(line);
    EXPECT_EQ(got, c.lines) << "input of " << c.bytes.size() << " bytes";
    EXPECT_FALSE(slots.readTextLine(3, line));
    slots.close(3);
  }
}

TEST_F(FileSlotsTest, NamesStandForOneFileByIdentityOrOnceCreated) {
  WriteFileBytes(dir / "taldrex.cfg", "");
  WriteFileBytes(dir / "build", "");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("taldrex.cfg", dir / "link");
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {"taldrex.cfg", "TALDREX.CFG", true},  // the lookup finds the existing file
      {"link", "taldrex.cfg", true},         // a link to it
      {"build", "taldrex.cfg", false},
      {"sub/../taldrex.cfg", "taldrex.cfg", true},
      {"sub/taldrex.cfg", "taldrex.cfg", false},  // another folder
      {"NEW.CFG", "new.cfg", true},               // neither exists yet: one file once created
      {"new.cfg", "newer.cfg", false},
      {"sub/New", "sub/../sub/new", true},
  };
  for (const Case& c : cases) EXPECT_EQ(slots.namesSameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(FileSlotsTest, OpeningUsesTheResolvedNameAndNewFilesKeepTheTypedName) {
  WriteFileBytes(dir / "Planets", "Pl");
  ASSERT_TRUE(slots.openRecordFile(1, "PLANETS", 89, RecordAccess::kReadWriteCreate));
  EXPECT_EQ(slots.length(1), 2);
  EXPECT_TRUE(slots.isSameFile(1, "planets"));
  ASSERT_TRUE(slots.openOutputFile(2, "Build"));
  EXPECT_FALSE(slots.isSameFile(1, "Build"));
  EXPECT_FALSE(slots.isSameFile(1, "nothing"));
  ASSERT_TRUE(slots.commit({2}));
  slots.closeAll();
  EXPECT_TRUE(std::filesystem::exists(dir / "Build"));
  EXPECT_EQ(ReadFileBytes(dir / "Planets"), "Pl");
}

// What the prompts' table does not reach: text files and created record files (the shared
// configuration file) refuse FIFOs and dangling links as well, without blocking or creating.
TEST_F(FileSlotsTest, OpensNeverBlockNorCreateBehindALink) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
  std::filesystem::create_symlink("nowhere", dir / "dangling");
  EXPECT_FALSE(slots.openTextFile(3, "pipe"));
  EXPECT_FALSE(slots.openRecordFile(3, "pipe", 4, RecordAccess::kReadWriteCreate));
  EXPECT_FALSE(slots.openRecordFile(3, "dangling", 4, RecordAccess::kReadWriteCreate));
  EXPECT_FALSE(slots.openTextFile(3, "dangling"));
  EXPECT_FALSE(slots.isOpen(3));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
}

TEST_F(FileSlotsTest, ReadOnlyRecordFilesRefuseWrites) {
  WriteFileBytes(dir / "r", "AAAA\n");
  ASSERT_TRUE(slots.openRecordFile(1, "r", 5, RecordAccess::kRead));
  std::string rec;
  EXPECT_TRUE(slots.readRecord(1, 1, rec));
  EXPECT_FALSE(slots.writeRecord(1, 1, "B"));
  slots.closeAll();
  ExpectFileBytes(dir / "r", "AAAA\n");
}

TEST_F(FileSlotsTest, RemoveEmptyFileTakesOnlyAnEmptyRegularFileItself) {
  WriteFileBytes(dir / "empty", "");
  WriteFileBytes(dir / "full", "x");
  std::filesystem::create_symlink("empty", dir / "link");
  std::filesystem::create_directory(dir / "folder");
  for (const char* kept : {"full", "link", "folder", "missing"}) {
    EXPECT_FALSE(slots.removeEmptyFile(kept)) << kept;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_TRUE(std::filesystem::exists(dir / "empty"));
  EXPECT_TRUE(slots.removeEmptyFile("EMPTY"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty"));
  ExpectFileBytes(dir / "full", "x");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST_F(FileSlotsTest, RemoveDeletesTheResolvedFile) {
  WriteFileBytes(dir / "Planets", "");
  EXPECT_TRUE(slots.remove("planets"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Planets"));
  EXPECT_FALSE(slots.remove("planets"));
  EXPECT_EQ(slots.lastError(), std::errc::no_such_file_or_directory);
}

TEST_F(FileSlotsTest, SlotsAreNumberedAndCloseAllClosesEveryOne) {
  EXPECT_EQ(slots.firstFreeSlot(), 1);
  WriteFileBytes(dir / "r", "x");
  ASSERT_TRUE(slots.openRecordFile(1, "r", 1, RecordAccess::kReadWrite));
  ASSERT_TRUE(slots.openOutputFile(2, "out"));
  ASSERT_TRUE(slots.write(2, "held"));
  EXPECT_EQ(slots.firstFreeSlot(), 3);
  EXPECT_FALSE(slots.openOutputFile(2, "other"));  // a slot in use is refused
  EXPECT_FALSE(std::filesystem::exists(dir / "other"));
  EXPECT_FALSE(slots.openRecordFile(0, "r", 1, RecordAccess::kReadWrite));
  EXPECT_FALSE(slots.openRecordFile(FileSlots::kSlotCount, "r", 1, RecordAccess::kReadWrite));
  EXPECT_TRUE(slots.close(7));  // not open: nothing happens
  ASSERT_TRUE(slots.closeAll());
  EXPECT_FALSE(slots.isOpen(1));
  EXPECT_FALSE(slots.isOpen(2));
  EXPECT_EQ(slots.length(1), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));  // never committed
  for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) {
    ASSERT_TRUE(slots.openOutputFile(slot, "f" + std::to_string(slot)));
  }
  EXPECT_EQ(slots.firstFreeSlot(), 0);
}

TEST_F(FileSlotsTest, OperationsOnTheWrongKindOfSlotFail) {
  ASSERT_TRUE(slots.openOutputFile(2, "out"));
  std::string rec;
  EXPECT_FALSE(slots.readRecord(2, 1, rec));
  EXPECT_FALSE(slots.writeRecord(2, 1, "x"));
  EXPECT_FALSE(slots.readTextLine(2, rec));
  EXPECT_FALSE(slots.write(5, "x"));
  EXPECT_EQ(slots.lastError(), std::errc::bad_file_descriptor);
}

}  // namespace
}  // namespace quorvane
