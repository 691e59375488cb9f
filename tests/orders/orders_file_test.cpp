// The build orders file: entries written in blocks, the short form of a file of one entry, and
// write failures.
#include "orders/orders_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/bytes.h"
#include "support/devices.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

// The two entries in the form OrderEntry builds: "B", a location, "I", item pairs, then CR, Q, CR.
// kFirst is 27 bytes, and its location "12 34" is what the short form drops.
const std::string kFirst = "B 12 34 I 1 10 3 2 9 5 0\rQ\r";
const std::string kSecond = "B 5 7 I 9 20\rQ\r";

class OrdersFileTest : public ::testing::Test {
 protected:
  // Writes the entries to "build", completes the file and commits it.
  OrdersFileResult Write(const std::vector<std::string>& entries) {
    // Slot 2 is opened for output before OrdersFile takes it. The name also goes to the
    // OrdersFile, and a write failure reports that name back in its error.
    EXPECT_TRUE(files.openOutputFile(2, "build"));
    OrdersFile orders(files, 2, "build");
    for (const std::string& entry : entries) EXPECT_TRUE(orders.Append(entry));
    OrdersFileResult result = orders.Complete();
    EXPECT_TRUE(files.commit({2}));
    return result;
  }

  // Declared before files, so the folder exists and its path is set when files is built from it.
  test::TempDir dir;
  FileSlots files{dir.path()};
};

TEST_F(OrdersFileTest, OneEntryLosesItsLocation) {
  const OrdersFileResult result = Write({kFirst});
  // The entry loses " 12 34" and gains CR LF: 27 - 6 + 2 = 23 bytes, the count the result gives.
  test::ExpectFileBytes(dir / "build", "B I 1 10 3 2 9 5 0\rQ\r\r\n");
  EXPECT_TRUE(result.compacted);
  EXPECT_EQ(result.entries, 1);
  EXPECT_EQ(result.bytes, 23);
  EXPECT_FALSE(result.error);
}

TEST_F(OrdersFileTest, TwoEntriesKeepTheirLocationsInTheirOrder) {
  const OrdersFileResult result = Write({kFirst, kSecond});
  test::ExpectFileBytes(dir / "build", kFirst + "\r\n" + kSecond + "\r\n");
  EXPECT_FALSE(result.compacted);
  // Each of the two entries is followed by CR LF, hence the 4.
  EXPECT_EQ(result.bytes, static_cast<std::int64_t>(kFirst.size() + kSecond.size() + 4));
}

// The file is read back line by line, lines ending at CR: a quantity that a damaged report gave
// a CR and a "B" makes a second "B" line, and a lone LF ends no line.
TEST_F(OrdersFileTest, TheShortFormCountsTheLinesThatBeginWithB) {
  // The CR after "1 " ends a line, so "B 0" opens a second line that begins with B, and the entry
  // stays whole.
  const std::string twoBLines = "B 12 34 I 1 \rB 0\rQ\r";
  EXPECT_FALSE(Write({twoBLines}).compacted);
  test::ExpectFileBytes(dir / "build", twoBLines + "\r\n");

  // Opening "build" again replaces what the first Write left. Here the LF ends no line, so there
  // is one B line and the location goes.
  const OrdersFileResult result = Write({"B 12 34 I 1 2\n 0\rQ\r"});
  EXPECT_TRUE(result.compacted);
  test::ExpectFileBytes(dir / "build", "B I 1 2\n 0\rQ\r\r\n");
}

TEST_F(OrdersFileTest, NoEntryLeavesTheFileEmpty) {
  // A file already holding an entry is emptied when no entry is appended, and no short form is
  // reported.
  test::WriteFileBytes(dir / "build", kFirst);
  const OrdersFileResult result = Write({});
  test::ExpectFileBytes(dir / "build", "");
  EXPECT_FALSE(result.compacted);
}

TEST_F(OrdersFileTest, ManyEntriesGoOutInBlocksWithNothingLost) {
  std::vector<std::string> entries;
  std::string expected;
  for (int i = 0; i < 9000; ++i) {
    entries.push_back("B " + std::to_string(i % 100) + " 1 I 9 " + std::to_string(i) + "\rQ\r");
    expected += entries.back() + "\r\n";
  }
  // Guards that the run really spans more than two blocks, so block edges are crossed.
  ASSERT_GT(expected.size(), 2 * OrdersFile::kBlock);
  const OrdersFileResult result = Write(entries);
  test::ExpectFileBytes(dir / "build", expected);
  EXPECT_EQ(result.bytes, static_cast<std::int64_t>(expected.size()));
}

TEST(OrdersFile, AFullDiskIsAnErrorNamingTheFile) {
  QV_SKIP_WITHOUT_DEV_FULL();
  // One entry, which takes the short form; two entries; and a long run. Each case meets the full
  // device.
  for (int entries : {1, 2, 5000}) {
    FileSlots files;
    ASSERT_TRUE(files.openOutputFile(2, test::kDevFull));
    OrdersFile orders(files, 2, test::kDevFull);
    for (int i = 0; i < entries; ++i) orders.Append(kSecond);
    const OrdersFileResult result = orders.Complete();
    EXPECT_EQ(result.error.file, test::kDevFull) << entries;
    EXPECT_EQ(result.error.code, std::errc::no_space_on_device) << entries;
    EXPECT_FALSE(result.compacted);
    // After the failure Append refuses further entries.
    EXPECT_FALSE(orders.Append(kSecond));
  }
}

TEST(OrdersFile, ADeviceTakesTheEntriesAsTheyAreAndIsNoError) {
  struct stat st {};
  // Skipped unless /dev/null exists as a character device.
  if (::stat("/dev/null", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/null";
  FileSlots files;
  ASSERT_TRUE(files.openOutputFile(2, "/dev/null"));
  OrdersFile orders(files, 2, "/dev/null");
  orders.Append(kSecond);
  const OrdersFileResult result = orders.Complete();
  EXPECT_FALSE(result.error) << result.error.code.message();
  EXPECT_FALSE(result.compacted);
  // One entry, yet no short form: a device takes the entry as it was appended.
  EXPECT_EQ(result.entries, 1);
  EXPECT_TRUE(files.commit({2}));
}

}  // namespace
}  // namespace quorvane
