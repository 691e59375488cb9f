// The program and the terminal: signals and the signal keys, typed glyphs and Alt keys, terminal
// types it must refuse or must drive through their padding, the 80 x 24 size, and the colours of
// the cells no window covers.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>

#include "terminal_session.h"

namespace qv_e2e {
namespace {

constexpr char kTitle[] = "Q U O R V A N E";
constexpr char kStub[] = "#!/bin/sh\necho started > taldrex-ran\n";

// The shell gets its terminal back: the normal screen, a visible cursor, line mode.
::testing::AssertionResult TerminalRestored(const TerminalSession& s) {
  if (!s.altScreen() && s.cursorVisible() && s.inLineMode() && !s.screenContains(kTitle)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "alternate screen " << s.altScreen() << ", cursor visible " << s.cursorVisible()
         << ", line mode " << s.inLineMode() << "\n"
         << s.dump();
}

struct SignalCase {
  const char* name;
  int number;
  bool fault;  // a fault takes its usual course after the terminal is restored
};

class FatalSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FatalSignal, RestoresTheTerminalFirst) {
  const SignalCase& c = GetParam();
  ScratchDir dir;
  dir.write("taldrex.exe", kStub, /*executable=*/true);
  auto s = StartAtMainMenu(dir);
  s->signal(c.number);
  const int status = s->waitExit();
  if (c.fault) {
    EXPECT_NE(status, 0);
    EXPECT_NE(status, TerminalSession::kTimedOut);
#ifndef __SANITIZE_ADDRESS__  // a sanitizer reports some faults and exits with its own status
    EXPECT_EQ(status, -c.number);
#endif
  } else {
    EXPECT_EQ(status, 128 + c.number);
  }
  EXPECT_TRUE(TerminalRestored(*s));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "taldrex-ran"));
}

INSTANTIATE_TEST_SUITE_P(
    AllThatEndTheProgram, FatalSignal,
    ::testing::Values(SignalCase{"HUP", SIGHUP}, SignalCase{"INT", SIGINT},
                      SignalCase{"QUIT", SIGQUIT}, SignalCase{"TERM", SIGTERM},
                      SignalCase{"USR1", SIGUSR1}, SignalCase{"USR2", SIGUSR2},
                      SignalCase{"PIPE", SIGPIPE}, SignalCase{"ALRM", SIGALRM},
                      SignalCase{"VTALRM", SIGVTALRM}, SignalCase{"PROF", SIGPROF},
                      SignalCase{"XCPU", SIGXCPU}, SignalCase{"XFSZ", SIGXFSZ},
                      SignalCase{"IO", SIGIO}, SignalCase{"PWR", SIGPWR},
                      SignalCase{"STKFLT", SIGSTKFLT}, SignalCase{"RTMIN", SIGRTMIN},
                      SignalCase{"RTMAX", SIGRTMAX}, SignalCase{"SEGV", SIGSEGV, true},
                      SignalCase{"BUS", SIGBUS, true}, SignalCase{"FPE", SIGFPE, true},
                      SignalCase{"ILL", SIGILL, true}, SignalCase{"ABRT", SIGABRT, true},
                      SignalCase{"TRAP", SIGTRAP, true}, SignalCase{"SYS", SIGSYS, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C and Ctrl-\ end the program as SIGINT and SIGQUIT do: nothing is handed over.
class SignalKey : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalKey, EndsTheProgramWithTheTerminalRestored) {
  ScratchDir dir;
  dir.write("taldrex.exe", kStub, /*executable=*/true);
  auto s = StartAtMainMenu(dir);
  s->press(GetParam().number == SIGINT ? keys::kCtrlC : keys::kCtrlBackslash);
  EXPECT_EQ(s->waitExit(), 128 + GetParam().number);
  EXPECT_TRUE(TerminalRestored(*s));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "taldrex-ran"));
}

INSTANTIATE_TEST_SUITE_P(Keys, SignalKey,
                         ::testing::Values(SignalCase{"CtrlC", SIGINT},
                                           SignalCase{"CtrlBackslash", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

// Glyphs whose code page 437 byte is a control key's, typed or pasted, and Alt with a key: on the
// main menu, ← (Esc) would hand over and ♪ (Enter) open quick build.
TEST(TypedKeys, GlyphsAndAltKeysLeaveTheMainMenuAlone) {
  ScratchDir dir;
  dir.write("taldrex.exe", kStub, /*executable=*/true);
  auto s = StartAtMainMenu(dir);
  s->press("←");
  s->press("♪");
  s->press("\x1b\r");  // Alt+Enter
  s->press("\x1bx");   // Alt+x
  s->press(
      "\x1b"
      "5");  // Alt+5
  s->press(keys::kDown);
  // Only the Down key acted, on the menu.
  EXPECT_TRUE(ShowsColours(*s, 13, 19, 15, 4));
  EXPECT_TRUE(HasColours(*s, 12, 19, 0, 7));
  EXPECT_FALSE(s->screenContains("Planet File"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "taldrex-ran"));
}

TEST(TypedKeys, PastedGlyphsDoNotEditAFileName) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  s->press(keys::kDown);
  s->press(keys::kEnter);
  ASSERT_TRUE(ShowsText(*s, 10, 23, "╔═ Planet Orders "));
  s->press("ab");
  // As control keys these would be Backspace, Ctrl-G (delete), Ctrl-S (left), Ctrl-V (insert
  // mode), Ctrl-D (right), Enter and Esc.
  s->press("◘•‼▬♦♪←");
  s->press("c");
  EXPECT_TRUE(ShowsText(*s, 12, 43, "abc "));
  EXPECT_TRUE(ShowsCursorAt(*s, 12, 46));
}

// A terminal that cannot place the cursor is refused like one the system does not know.
class RefusedTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedTerminal, SaysWhichTypeAndLeavesTheTerminalAlone) {
  ScratchDir dir;
  SessionOptions options;
  options.workDir = dir.path();
  options.term = GetParam();
  TerminalSession s(options);
  EXPECT_EQ(s.waitExit(), 1);
  const std::string message = std::string("QUORVANE: cannot use the terminal type ") + GetParam();
  EXPECT_TRUE(s.screenContains(message)) << s.dump();
  EXPECT_TRUE(s.inLineMode());
}

INSTANTIATE_TEST_SUITE_P(Types, RefusedTerminal, ::testing::Values("dumb", "nosuchterminal"),
                         [](const auto& info) { return std::string(info.param); });

// The old DEC terminals ask for delays ("$<50>") in their capabilities: the terminal library
// turns them into padding, they never show as text.
class PaddedTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(PaddedTerminal, NoPaddingShowsOnTheScreen) {
  ScratchDir dir;
  dir.write("taldrex.exe", kStub, /*executable=*/true);
  SessionOptions options;
  options.term = GetParam();
  auto s = StartAtMainMenu(dir, options);
  EXPECT_FALSE(s->screenContains("$<")) << s->dump();
  s->pressEsc();  // hand-over: the terminal is restored and cleared
  EXPECT_EQ(s->waitExit(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "taldrex-ran"));
  EXPECT_FALSE(s->screenContains("$<")) << s->dump();
  EXPECT_FALSE(s->screenContains(kTitle)) << s->dump();
  EXPECT_TRUE(s->inLineMode());
}

INSTANTIATE_TEST_SUITE_P(Dec, PaddedTerminal, ::testing::Values("vt100", "vt102"),
                         [](const auto& info) { return std::string(info.param); });

// NO_COLOR set and not empty: no colour is sent, and the screen has the look of a terminal
// without colours: dark on light is reverse video, bright text bold, so the lit menu item (white
// on red) stands out from the others (black on light grey). Set but empty, it asks nothing.
TEST(NoColor, LeavesColourOutAndKeepsBoldAndReverse) {
  for (const char* value : {"1", ""}) {
    SCOPED_TRACE(value);
    ScratchDir dir;
    SessionOptions options;
    options.env = {{"NO_COLOR", value}};
    auto s = StartAtMainMenu(dir, options);
    const bool colourless = *value != '\0';
    for (const auto& [row, col] : {std::pair{12, 21}, {13, 21}, {5, 20}, {1, 1}, {25, 80}}) {
      const CellView cell = s->cell(row, col);
      EXPECT_EQ(cell.fg == -1 && cell.bg == -1, colourless) << row << "," << col << s->dump();
    }
    if (colourless) {
      EXPECT_FALSE(s->cell(12, 21).reverse);  // the lit item
      EXPECT_TRUE(s->cell(12, 21).bold);
      EXPECT_TRUE(s->cell(13, 21).reverse);  // the others
      EXPECT_TRUE(s->cell(5, 20).bold);      // the yellow title
    }
  }
}

// No window uses row 25: a terminal of 80 x 24 shows rows 1-24; only a smaller one gets the
// size message.
TEST(TerminalSize, EightyByTwentyFourIsEnough) {
  ScratchDir dir;
  SessionOptions options;
  options.rows = 24;
  auto s = StartAtMainMenu(dir, options);
  EXPECT_EQ(s->text(1, 1, 3), "╔══");
  EXPECT_EQ(s->text(24, 78, 3), "═╝ ");
  EXPECT_FALSE(s->screenContains("at least"));
  s->press(keys::kDown);
  EXPECT_TRUE(ShowsColours(*s, 13, 19, 15, 4));

  s->resize(23, 80);
  EXPECT_TRUE(s->waitForText("QUORVANE needs a terminal of at least 80 x 24")) << s->dump();
  EXPECT_TRUE(ShowsText(*s, 2, 1, "Make it larger, or press Ctrl-C to leave"));
  s->resize(24, 80);
  EXPECT_TRUE(ShowsText(*s, 5, 20, kTitle));
  EXPECT_TRUE(ShowsColours(*s, 13, 19, 15, 4));
}

// The cells outside the background window are the empty screen's: light grey on black, sent as
// such, never the terminal's own default colours.
TEST(EmptyScreen, RowTwentyFiveAndColumnEightyAreBlack) {
  ScratchDir dir;
  auto s = StartAtMainMenu(dir);
  auto black = [&](int row, int col) {
    const CellView c = s->cell(row, col);
    return c.text == " " && c.fg == TerminalColourOf(7) && c.bg == TerminalColourOf(0);
  };
  for (int col = 1; col <= 80; ++col) EXPECT_TRUE(black(25, col)) << "row 25, column " << col;
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(black(row, 80)) << "row " << row << ", column 80";
}

}  // namespace
}  // namespace qv_e2e
