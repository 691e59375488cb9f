// The bytes of a refresh. The terminal here speaks in readable tokens (<M row,col> moves the
// cursor, <A hex> sets an attribute byte), so each expectation reads as what is sent.
#include "platform/screen_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/changed_runs.h"

namespace quorvane {
namespace {

std::string Hex(int value) {
  const char* digits = "0123456789ABCDEF";
  return {digits[(value >> 4) & 15], digits[value & 15]};
}

TerminalCodes TokenCodes() {
  TerminalCodes codes;
  for (int b = 0; b < 256; ++b) {
    codes.attribute[b] = "<A" + Hex(b) + ">";
    codes.glyph[b].bytes =
        b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : "{" + Hex(b) + "}";
  }
  codes.glyph[0xC4] = {"q", true};  // a horizontal line from the line-drawing set
  codes.alternateOn = "<SMACS>";
  codes.alternateOff = "<RMACS>";
  codes.clearScreen = "<CLEAR>";
  codes.moveTo = [](int row, int col) {
    return "<M" + std::to_string(row) + "," + std::to_string(col) + ">";
  };
  codes.cursorHidden = "<HIDE>";
  codes.cursorUnderline = "<UNDERLINE>";
  codes.cursorBlock = "<BLOCK>";
  return codes;
}

// A frame of blank cells with `text` written at (row, col) in `attr`.
Frame With(Frame frame, int row, int col, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.at(row, col + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
  return frame;
}

TEST(ChangedRuns, RunsOfChangedCellsRowByRow) {
  const Frame blank(3, 6);
  struct Case {
    const char* name;
    Frame next;
    std::vector<CellRun> runs;
  };
  const Case cases[] = {
      {"Nothing", blank, {}},
      {"OneCell", With(blank, 1, 4, "x", 0x07), {{1, 4, 1}}},
      {"ColourOnly", With(blank, 0, 0, " ", 0x70), {{0, 0, 1}}},
      {"Neighbours", With(blank, 2, 1, "ab", 0x07), {{2, 1, 2}}},
      {"TwoRunsOnARow", With(With(blank, 0, 0, "a", 7), 0, 5, "b", 7), {{0, 0, 1}, {0, 5, 1}}},
      {"ToTheRightEdge", With(blank, 1, 3, "xyz", 0x07), {{1, 3, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangedRuns(blank, c.next), c.runs) << c.name;
  // Another size, in rows or in columns alone: every cell.
  const std::vector<CellRun> everyCell{{0, 0, 3}, {1, 0, 3}};
  EXPECT_EQ(ChangedRuns(Frame(), Frame(2, 3)), everyCell);
  EXPECT_EQ(ChangedRuns(Frame(2, 2), Frame(2, 3)), everyCell);
  EXPECT_EQ(ChangedRuns(Frame(2, 4), Frame(2, 3)), everyCell);
}

TEST(ScreenPainter, FirstUpdateClearsInBlackAndSendsEveryCell) {
  ScreenPainter painter(TokenCodes());
  const Frame frame = With(Frame(2, 3), 0, 0, "ab", 0x1E);
  EXPECT_EQ(painter.update(frame, {}), "<A07><RMACS><CLEAR><A1E>ab<A07> <M1,0>   <HIDE>");
}

TEST(ScreenPainter, TypedCharactersSendOnlyTheirCells) {
  ScreenPainter painter(TokenCodes());
  Frame frame(3, 10);
  painter.update(frame, {1, 2, CursorLook::kUnderline});
  // The cursor is where the character goes, so it need not be moved, and after the character it
  // stands where it must be next.
  frame = With(frame, 1, 2, "a", 0x0E);
  EXPECT_EQ(painter.update(frame, {1, 3, CursorLook::kUnderline}), "<A0E>a");
  frame = With(frame, 1, 3, "b", 0x0E);
  EXPECT_EQ(painter.update(frame, {1, 4, CursorLook::kUnderline}), "b");
  // Home: only the cursor moves.
  EXPECT_EQ(painter.update(frame, {1, 2, CursorLook::kUnderline}), "<M1,2>");
  EXPECT_EQ(painter.update(frame, {1, 2, CursorLook::kBlock}), "<BLOCK>");
}

TEST(ScreenPainter, MenuMoveSendsTheTwoRows) {
  ScreenPainter painter(TokenCodes());
  const Frame blank(4, 12);
  const Frame before = With(With(blank, 1, 1, " 1. Quick ", 0x4F), 2, 1, " 2. Manual", 0x70);
  const Frame after = With(With(blank, 1, 1, " 1. Quick ", 0x70), 2, 1, " 2. Manual", 0x4F);
  painter.update(before, {});
  EXPECT_EQ(painter.update(after, {}), "<M1,1><A70> 1. Quick <M2,1><A4F> 2. Manual");
}

TEST(ScreenPainter, LineCharactersSwitchTheCharacterSetAndSwitchItBack) {
  ScreenPainter painter(TokenCodes());
  const Frame blank(1, 6);
  painter.update(blank, {});
  const Frame lines = With(With(blank, 0, 0, "\xC4\xC4", 0x07), 0, 2, "a\xC4", 0x70);
  // A new attribute may have left the line-drawing set, so the set is switched afresh after one.
  EXPECT_EQ(painter.update(lines, {}), "<M0,0><SMACS>qq<A70><RMACS>a<SMACS>q<RMACS>");
}

TEST(ScreenPainter, BottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  TerminalCodes codes = TokenCodes();
  codes.bottomRightCell = false;
  ScreenPainter painter(codes);
  const Frame blank(2, 3);
  painter.update(blank, {});
  // Only the last row's last cell: the one above it is written.
  EXPECT_EQ(painter.update(With(With(blank, 0, 1, "ab", 0x07), 1, 1, "ab", 0x07), {}),
            "<M0,1>ab<M1,1>a");
}

TEST(ScreenPainter, ForgetRepaintsEverything) {
  ScreenPainter painter(TokenCodes());
  const Frame frame = With(Frame(1, 2), 0, 0, "ab", 0x07);
  painter.update(frame, {0, 1, CursorLook::kUnderline});
  EXPECT_EQ(painter.update(frame, {0, 1, CursorLook::kUnderline}), "");
  painter.forget();
  EXPECT_EQ(painter.update(frame, {0, 1, CursorLook::kUnderline}),
            "<A07><RMACS><CLEAR>ab<UNDERLINE><M0,1>");
}

}  // namespace
}  // namespace quorvane
