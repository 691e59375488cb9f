// The block writer in a temporary folder: lines reach the file whole and in order across its
// blocks, and a failed write is reported.
#include "platform/block_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "support/devices.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

// Line n of a numbered run: 25 bytes, different for every n.
std::string NumberedLine(int n) {
  std::string line = "line " + std::to_string(n);
  line.resize(23, '.');
  return line + "\r\n";
}

TEST(BlockWriter, LinesReachTheFileInOrderAcrossBlocks) {
  test::TempDir dir;
  FileSlots files(dir.path());
  ASSERT_TRUE(files.openOutputFile(2, "out"));
  BlockWriter writer(files, 2);
  std::string expected;
  // More than two blocks, and 25-byte lines do not fill a block exactly.
  for (int n = 0; expected.size() < 2 * BlockWriter::kBlock + 1000; ++n) {
    const std::string line = NumberedLine(n);
    if (n % 2 == 0) {
      line.copy(writer.Claim(line.size()), line.size());
    } else {
      writer.Append(line);
    }
    expected += line;
  }
  ASSERT_TRUE(writer.Flush());
  ASSERT_TRUE(files.commit({2}));
  test::ExpectFileBytes(dir / "out", expected);
}

TEST(BlockWriter, AFailedWriteIsReportedAndStays) {
  QV_SKIP_WITHOUT_DEV_FULL();
  test::TempDir dir;
  FileSlots files(dir.path());
  ASSERT_TRUE(files.openOutputFile(2, test::kDevFull));
  BlockWriter writer(files, 2);
  writer.Append("order\r\n");
  EXPECT_TRUE(writer.ok());  // nothing written yet
  EXPECT_FALSE(writer.Flush());
  EXPECT_EQ(files.lastError(), std::errc::no_space_on_device);
  writer.Append("more\r\n");
  EXPECT_FALSE(writer.Flush());
  EXPECT_FALSE(writer.ok());
}

}  // namespace
}  // namespace quorvane
