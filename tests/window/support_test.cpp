// The shared test helpers: a wrong screen, colour or byte must fail, and a script that runs out
// must end the test rather than hang it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/bytes.h"
#include "support/memory_console.h"
#include "support/screen_assertions.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace quorvane::test {
namespace {

// Builds a 2-row, 4-column frame whose eight cells fill in row order, all with attribute 0x1F;
// at() is zero-based, so at(1, 3) is the last cell of the second row, which the assertions below
// address as row 2, column 4.
Frame SmallFrame() {
  Frame f(2, 4);
  const std::string text =
      "\xC9\xCD"
      "ab"
      "\xBA"
      "x\xFF.";  // ╔═ab ║x(no-break space).
  for (int i = 0; i < 8; ++i) f.cells[i] = Cell{static_cast<std::uint8_t>(text[i]), 0x1F};
  f.at(1, 3).attr = 0x8B;
  return f;
}

TEST(ScreenAssertions, MatchAndMismatch) {
  const Frame f = SmallFrame();
  // Rows and columns here count from one, and the expected lines are UTF-8 text compared against
  // the frame's single-byte cells.
  EXPECT_TRUE(ScreenMatches(f, 1, 1, {"╔═ab", "║x"}));
  EXPECT_TRUE(ScreenMatches(f, 1, 3, {"ab", "\u00A0."}));
  EXPECT_FALSE(ScreenMatches(f, 1, 1, {"╔═aB"}));
  // Row 2 from column 3 has only two cells left, so a three-character line fails instead of being
  // cut short.
  EXPECT_FALSE(ScreenMatches(f, 2, 3, {"\u00A0.x"}));  // runs past the frame
  EXPECT_FALSE(ScreenMatches(f, 3, 1, {"x"}));
  EXPECT_FALSE(ScreenMatches(Frame(), 1, 1, {"x"}));
}

TEST(ScreenAssertions, AttributeMaps) {
  const Frame f = SmallFrame();
  // Each attribute byte is written low nibble first, so 0x1F reads F1 and 0x8B reads B8; spaces
  // between cells are optional, and a dot matches any digit.
  EXPECT_TRUE(AttributesMatch(f, 2, 1, {"F1 F1 F1 B8"}));
  EXPECT_TRUE(AttributesMatch(f, 2, 3, {"F1B8"}));
  EXPECT_TRUE(AttributesMatch(f, 2, 3, {".1 .."}));
  EXPECT_FALSE(AttributesMatch(f, 2, 4, {"B0"}));
  EXPECT_FALSE(AttributesMatch(f, 2, 4, {"B8 F1"}));  // past the edge
  EXPECT_FALSE(AttributesMatch(f, 1, 1, {"F1 F"}));   // half a cell
  // Two cells from row 2, column 3, space-separated, in the same digit order.
  EXPECT_EQ(FrameAttributes(f, 2, 3, 2), "F1 B8");
}

TEST(ScreenAssertions, TextConversions) {
  EXPECT_EQ(Utf8ToCp437("╔═ Ab ░\r"), "\xC9\xCD Ab \xB0\r");
  // A character with no single-byte equivalent becomes a question mark.
  EXPECT_EQ(Utf8ToCp437("€"), "?");
  EXPECT_EQ(Cp437ToUtf8("\xC9\x01"), "╔☺");
  // The count of 10 is cut at the frame's edge, so only the row's four cells come back.
  EXPECT_EQ(FrameText(SmallFrame(), 2, 1, 10), "║x\u00A0.");
}

TEST(MemoryConsoleTest, KeepsFrameCursorAndCounts) {
  MemoryConsole console;
  console.present(SmallFrame());
  console.setCursor(1, 2, true, 3);
  console.bell();
  EXPECT_EQ(console.presents(), 1);
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(console.rowText(1), "╔═ab");
  EXPECT_EQ(console.cursor().col, 2);
  EXPECT_TRUE(console.cursor().visible);
}

TEST(ScriptedKeyboardTest, ReplaysFlipsInsertAndThrowsWhenDone) {
  // Constructor keys are queued ahead of those added by type and press; type adds one key per
  // character, and reading kIns flips insertMode.
  ScriptedKeyboard keys{kUp, kIns};
  keys.type("ab").press(kEnter);
  EXPECT_FALSE(keys.insertMode());
  EXPECT_EQ(keys.readKey(), kUp);
  EXPECT_EQ(keys.readKey(), kIns);
  EXPECT_TRUE(keys.insertMode());
  EXPECT_EQ(keys.readKey(), "a");
  EXPECT_EQ(keys.readKey(), "b");
  EXPECT_EQ(keys.readKey(), kEnter);
  EXPECT_EQ(keys.consumed(), 5u);
  EXPECT_THROW(keys.readKey(), std::runtime_error);
}

TEST(BytesTest, MismatchNamesTheOffset) {
  EXPECT_TRUE(BytesMatch("ab\r\n", "ab\r\n"));
  const auto result = BytesMatch("ab\r\nxyz", "ab\n\nxyz");
  ASSERT_FALSE(result);
  // The first differing byte is at zero-based offset 2, where a carriage return meets a newline.
  EXPECT_NE(std::string(result.message()).find("offset 2"), std::string::npos);
  EXPECT_FALSE(BytesMatch("ab", "abc"));
}

TEST(BytesTest, AMissingFileFailsEvenWhenNothingIsExpected) {
  TempDir dir;
  // The check itself must record a failure, so an absent file is not taken as empty content; the
  // empty file written next passes.
  EXPECT_NONFATAL_FAILURE(ExpectFileBytes(dir / "missing", ""), "no such file");
  WriteFileBytes(dir / "empty", "");
  ExpectFileBytes(dir / "empty", "");
}

TEST(TempDirTest, CreatesEntersAndRemoves) {
  const auto before = std::filesystem::current_path();
  std::filesystem::path where;
  {
    TempDir dir;
    where = dir.path();
    EXPECT_TRUE(std::filesystem::is_directory(where));
    dir.enter();
    // The relative path lands inside the temporary directory because enter() made it the working
    // directory; the length-taking constructor keeps the embedded zero byte.
    WriteFileBytes("f", std::string("a\0b", 3));
    ExpectFileBytes(dir / "f", std::string("a\0b", 3));
  }
  // Leaving the scope removed the directory and restored the earlier working directory.
  EXPECT_FALSE(std::filesystem::exists(where));
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace quorvane::test
