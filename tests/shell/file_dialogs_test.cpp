// The file-name dialogs and their message windows, on the in-memory console, with files in a
// temporary folder.

#include "shell/file_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/screen_assertions.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "window/vwsq.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::ExpectAttributes;
using test::ExpectFileBytes;
using test::ExpectScreen;
using test::FrameText;
using test::MemoryConsole;
using test::ReadFileBytes;
using test::RecordingKeyboard;
using test::ScriptedKeyboard;
using test::TempDir;
using test::WriteFileBytes;

// One planet report line: 87 characters and CR LF.
const std::string kReportLine = std::string(87, 'x') + "\r\n";

class FileDialogs : public ::testing::Test {
 protected:
  FileDialogs() {
    int err = 0;
    InitScreen(screen, 25, 80, err);
  }

  // Queues typed text and then the keys.
  void Keys(std::string_view typed, std::initializer_list<std::string> keys) {
    kb.keys.type(typed);
    for (const auto& k : keys) kb.keys.press(k);
  }
  WindowHandle TopWindow() const {
    WindowHandle h = -1;
    screen.GetTopWindow(h);
    return h;
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  MemoryConsole console;
  RecordingKeyboard kb{console};
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
};

TEST_F(FileDialogs, InputDialogWindowTextsAndColours) {
  WriteFileBytes(dir / "Planets", kReportLine);
  Keys("", {kEnter});
  const FileDialogResult result = AskReportFile(app, kQuickBuildReportPrompt);
  ASSERT_EQ(result.key, kEnter);

  const Frame& f = kb.seen.at(0);
  ExpectScreen(f, 10, 23,
               {"╔═ Planet File ═════════════════════════════════╗",
                "║                                               ║",
                "║  Enter File Name:                             ║",
                "║                                               ║",
                "║  Default File Name: Planets                   ║",
                "╚═══════════════════════════════════════════════╝"});
  // Border red on light grey, title black on cyan, the field's blanks yellow on black, the
  // prompt light cyan, the default line light green; the shadow recolours dark grey on black.
  ExpectAttributes(f, 10, 23, {"47 47 03 03 03 03 03 03 03 03 03 03 03 03 03 47 47"});
  ExpectAttributes(f, 12, 23, {"47 E0 E0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 B0 E0"});
  ExpectAttributes(f, 14, 24, {"E0 E0 A0 A0"});
  ExpectAttributes(f, 11, 71, {"47 80"});
  ExpectAttributes(f, 16, 24, {"80 80"});
  ExpectAttributes(f, 16, 72, {"80"});
  // The cursor stands at the start of the field, right after the prompt.
  EXPECT_EQ(kb.cursors.at(0).row + 1, 12);
  EXPECT_EQ(kb.cursors.at(0).col + 1, 43);
  EXPECT_TRUE(kb.cursors.at(0).visible);

  // Accepted: the window stays open for the flow to close, and the report is in slot 1.
  EXPECT_EQ(TopWindow(), result.window);
  EXPECT_NE(result.window, 0);
  EXPECT_TRUE(files.isOpen(1));
  EXPECT_EQ(result.name, "Planets");
}

TEST_F(FileDialogs, OutputDialogClearsInLightCyan) {
  Keys("", {kEsc});
  ASSERT_EQ(AskOutputFile(app, kCommissionDestinationPrompt).key, kEsc);
  const Frame& f = kb.seen.at(0);
  ExpectScreen(f, 10, 23, {"╔═ Destination ═"});
  ExpectScreen(f, 12, 24, {"  Enter Destination File:  "});
  ExpectScreen(f, 14, 24, {"  Default File Name: Commish "});
  ExpectAttributes(f, 12, 24, {"B0 B0"});
  EXPECT_EQ(kb.cursors.at(0).col + 1, 50);
}

// Enter on an empty field opens the prompt's default name, checked as the literal name in a fresh
// folder for each prompt.
struct DefaultNameCase {
  const char* name;
  const FilePrompt* prompt;
  const char* defaultName;
};

class DefaultNames : public FileDialogs, public ::testing::WithParamInterface<DefaultNameCase> {};

TEST_P(DefaultNames, EmptyFieldOpensTheDefaultName) {
  const DefaultNameCase& c = GetParam();
  const bool report = c.prompt->slot == kReportSlot;
  if (report) WriteFileBytes(dir / c.defaultName, kReportLine);
  Keys("", {kEnter});
  const FileDialogResult result =
      report ? AskReportFile(app, *c.prompt) : AskOutputFile(app, *c.prompt);
  ASSERT_EQ(result.key, kEnter);
  EXPECT_EQ(result.name, c.defaultName);
  EXPECT_TRUE(files.isOpen(c.prompt->slot));
  if (report) {
    EXPECT_TRUE(files.isSameFile(c.prompt->slot, c.defaultName));
  } else {
    ASSERT_TRUE(files.commit({kOutputSlot}));  // an output takes its name once committed
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{c.defaultName});
  // An accepted report leaves its window for the flow; the output dialog closes its own.
  EXPECT_EQ(TopWindow(), report ? result.window : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, DefaultNames,
    ::testing::Values(DefaultNameCase{"ManualBuildReport", &kManualBuildReportPrompt, "Planets"},
                      DefaultNameCase{"QuickBuildReport", &kQuickBuildReportPrompt, "Planets"},
                      DefaultNameCase{"CommissionSource", &kCommissionSourcePrompt, "planets"},
                      DefaultNameCase{"ManualBuildOrders", &kManualBuildOrdersPrompt, "build"},
                      DefaultNameCase{"QuickBuildOrders", &kQuickBuildOrdersPrompt, "build"},
                      DefaultNameCase{"CommissionDestination", &kCommissionDestinationPrompt,
                                      "commish"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogs, TypedNameWins) {
  WriteFileBytes(dir / "turn12", kReportLine);
  Keys("turn12", {kEnter});
  const FileDialogResult result = AskReportFile(app, kManualBuildReportPrompt);
  ASSERT_EQ(result.key, kEnter);
  EXPECT_EQ(result.name, "turn12");
  EXPECT_TRUE(files.isSameFile(1, "turn12"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"turn12"});
}

TEST_F(FileDialogs, MissingReportIsRefusedAndLeavesNoFile) {
  // "nosuch" Enter, any key (an arrow) for the message, then "ab" Esc at the repeated question.
  Keys("nosuch", {kEnter, kDown});
  Keys("ab", {kEsc});
  ASSERT_EQ(AskReportFile(app, kQuickBuildReportPrompt).key, kEsc);

  const Frame& box = kb.seen.at(7);  // the key that dismisses the message
  ExpectScreen(box, 14, 32,
               {"╔═════════════════════════════════╗", "║                                 ║",
                "║  Requested File Not Available!  ║", "║    No such file or directory    ║",
                "╚═════════════════════════════════╝"});
  ExpectAttributes(box, 14, 32, {"03 03"});                  // border black on cyan
  ExpectAttributes(box, 16, 34, {"B8 B8 B8"});               // blinking light cyan on black
  ExpectScreen(box, 12, 24, {"  Enter File Name: nosuch"});  // over the still open dialog

  // Asked again with an empty field, and the message window gone.
  const Frame& again = kb.seen.at(8);
  ExpectScreen(again, 12, 24, {"  Enter File Name:            "});
  EXPECT_EQ(FrameText(again, 16, 33, 31), std::string(31, ' ')) << "message window left behind";

  EXPECT_EQ(console.bells(), 1);
  EXPECT_TRUE(FolderNames().empty());
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(TopWindow(), 0) << "no dialog or message window left open";
}

TEST_F(FileDialogs, EmptyReportIsRefusedAndDeleted) {
  WriteFileBytes(dir / "Planets", "");
  Keys("", {kEnter, kF1, kEsc});  // F1 dismisses the message like any key
  ASSERT_EQ(AskReportFile(app, kManualBuildReportPrompt).key, kEsc);
  EXPECT_EQ(console.bells(), 1);
  EXPECT_FALSE(fs::exists(dir / "Planets"));
}

// One byte passes the length test, but the file is not laid out as a report: refused with its
// own message and kept.
TEST_F(FileDialogs, OneByteFileIsNotAReportAndIsKept) {
  WriteFileBytes(dir / "Planets", "x");
  Keys("", {kEnter, kDown, kEsc});
  ASSERT_EQ(AskReportFile(app, kManualBuildReportPrompt).key, kEsc);
  EXPECT_EQ(console.bells(), 1);
  ExpectFileBytes(dir / "Planets", "x");
}

// The first record must end in CR LF: a report whose line ends were converted to LF, or whose
// lines were trimmed, is named as not a report, in ReportMissingBox's window and colours.
TEST_F(FileDialogs, ReportNotLaidOutInRecordsIsRefusedAndKept) {
  const std::string lf = std::string(87, 'x') + "\n" + std::string(87, 'y') + "\n";
  const std::string trimmed = "Planet Name: Alpha\r\nLocation: 1,2\r\n" + std::string(60, ' ');
  for (const std::string& bytes : {lf, trimmed}) {
    kb.seen.clear();
    WriteFileBytes(dir / "Planets", bytes);
    Keys("", {kEnter, kDown, kEsc});
    ASSERT_EQ(AskReportFile(app, kQuickBuildReportPrompt).key, kEsc);
    const Frame& box = kb.seen.at(1);
    ExpectScreen(box, 14, 32,
                 {"╔═════════════════════════════════╗", "║                                 ║",
                  "║   Not A Planet Report File!     ║", "║                                 ║",
                  "╚═════════════════════════════════╝"});
    ExpectAttributes(box, 14, 32, {"03 03"});     // border black on cyan
    ExpectAttributes(box, 16, 36, {"B8 B8 B8"});  // blinking light cyan on black
    ExpectFileBytes(dir / "Planets", bytes);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(TopWindow(), 0);
  }
  EXPECT_EQ(console.bells(), 2);
}

// A name that exists but cannot be opened for reading and writing is refused and never deleted:
// a folder of that name, or a link to one, which deleting by name would remove.
TEST_F(FileDialogs, UnopenableReportIsRefusedAndKept) {
  fs::create_directory(dir / "Planets");
  fs::create_directory_symlink("Planets", dir / "linked");
  for (const char* name : {"Planets", "linked"}) {
    SCOPED_TRACE(name);
    Keys(name, {kEnter, "x", kEsc});
    ASSERT_EQ(AskReportFile(app, kManualBuildReportPrompt).key, kEsc);
    EXPECT_FALSE(files.isOpen(1));
  }
  EXPECT_EQ(console.bells(), 2);
  EXPECT_TRUE(fs::is_symlink(dir / "linked"));
  EXPECT_TRUE(fs::is_directory(dir / "Planets"));
}

TEST_F(FileDialogs, UnreadableReportIsRefusedAndKept) {
  test::AsUnprivilegedUser user(dir.path());
  if (::geteuid() == 0) GTEST_SKIP() << "root opens a file whatever its permissions";
  WriteFileBytes(dir / "Planets", kReportLine);
  fs::permissions(dir / "Planets", fs::perms::none);
  Keys("", {kEnter, "x", kEsc});
  ASSERT_EQ(AskReportFile(app, kManualBuildReportPrompt).key, kEsc);
  EXPECT_EQ(console.bells(), 1);
  fs::permissions(dir / "Planets", fs::perms::owner_read);
  ExpectFileBytes(dir / "Planets", kReportLine);
}

// The report in slot 1 is found whatever the letter case of the name typed or defaulted.
TEST_F(FileDialogs, ReportNameIgnoresLetterCase) {
  WriteFileBytes(dir / "Planets", kReportLine);
  Keys("", {kEnter});  // the commissioning default is "planets"
  const FileDialogResult lower = AskReportFile(app, kCommissionSourcePrompt);
  ASSERT_EQ(lower.key, kEnter);
  EXPECT_EQ(files.length(1), 89);
  screen.CloseWindow(lower.window);
  files.closeAll();
  Keys("PLANETS", {kEnter});
  ASSERT_EQ(AskReportFile(app, kManualBuildReportPrompt).key, kEnter);
  EXPECT_EQ(files.length(1), 89);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"Planets"});
}

// Names go to the file system as UTF-8, whatever code page 437 bytes the field holds, and the
// accented letters match without case too.
TEST_F(FileDialogs, NamesAreUtf8OnDisk) {
  WriteFileBytes(dir / "Pl\u00e4nets", kReportLine);
  for (const char* typed : {"Pl\x84nets", "PL\x8eNETS"}) {  // Plänets, PLÄNETS
    Keys(typed, {kEnter});
    const FileDialogResult report = AskReportFile(app, kQuickBuildReportPrompt);
    ASSERT_EQ(report.key, kEnter);
    EXPECT_EQ(report.name, typed);  // kept as typed, for the screen
    EXPECT_TRUE(files.isSameFile(1, "pl\x84nets"));
    screen.CloseWindow(report.window);
    files.closeAll();
  }
  Keys("Ausgabe-\x84", {kEnter});
  ASSERT_EQ(AskOutputFile(app, kQuickBuildOrdersPrompt).key, kEnter);
  ASSERT_TRUE(files.commit({2}));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Ausgabe-\u00e4", "Pl\u00e4nets"}));
  EXPECT_EQ(console.bells(), 0);
}

TEST_F(FileDialogs, OutputInMissingFolderIsRefusedAndAskedAgain) {
  Keys("nowhere/build", {kEnter, kEnter});
  Keys("", {kEsc});
  ASSERT_EQ(AskOutputFile(app, kQuickBuildOrdersPrompt).key, kEsc);

  const Frame& box = kb.seen.at(14);
  ExpectScreen(box, 5, 35,
               {"╔════════════════════════════════════╗", "║                                    ║",
                "║    Requested File Not Available!   ║"});
  ExpectAttributes(box, 5, 35, {"17 17"});  // border blue on light grey
  ExpectAttributes(box, 7, 40, {"B8 B8"});  // blinking light cyan on black
  ExpectAttributes(box, 6, 72, {"17 80"});  // border, then its shadow
  ExpectScreen(kb.seen.at(15), 12, 24, {"  Enter Build File:            "});
  EXPECT_EQ(FrameText(kb.seen.at(15), 7, 40, 29), std::string(29, ' '));

  EXPECT_EQ(console.bells(), 1);
  EXPECT_FALSE(files.isOpen(2));
  EXPECT_EQ(TopWindow(), 0);
}

// An accepted output is a new, empty file that replaces the old one when the flow commits it;
// until then, and when the flow ends without it, the old file stands.
TEST_F(FileDialogs, AnAcceptedOutputReplacesTheOldFileOnlyWhenCommitted) {
  WriteFileBytes(dir / "build", "old orders\r\n");
  Keys("BUILD", {kEnter});
  ASSERT_EQ(AskOutputFile(app, kManualBuildOrdersPrompt).key, kEnter);
  ExpectFileBytes(dir / "build", "old orders\r\n");
  files.closeAll();
  ExpectFileBytes(dir / "build", "old orders\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"build"});

  Keys("BUILD", {kEnter});
  ASSERT_EQ(AskOutputFile(app, kManualBuildOrdersPrompt).key, kEnter);
  ASSERT_TRUE(files.commit({kOutputSlot}));
  ExpectFileBytes(dir / "build", "");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"build"});
}

// Naming the report that is being read as the output must not empty it.
TEST_F(FileDialogs, OpenReportIsRefusedAsOutput) {
  WriteFileBytes(dir / "Planets", kReportLine);
  ASSERT_TRUE(files.openRecordFile(1, "Planets", 89, RecordAccess::kReadWriteCreate));
  Keys("planets", {kEnter, kEnter});  // refused; any key
  Keys("orders", {kEnter});           // then a proper name
  const FileDialogResult result = AskOutputFile(app, kQuickBuildOrdersPrompt);
  ASSERT_EQ(result.key, kEnter);

  ExpectScreen(kb.seen.at(8), 7, 35, {"║    Requested File Not Available!"});
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(result.name, "orders");
  EXPECT_EQ(result.window, 0);
  EXPECT_TRUE(files.isOpen(1));
  ASSERT_TRUE(files.commit({2}));
  EXPECT_TRUE(std::filesystem::exists(dir / "orders"));
  files.closeAll();
  ExpectFileBytes(dir / "Planets", kReportLine);
}

// taldrex.cfg belongs to Taldrex as much as to the program: every output prompt refuses it,
// whatever the letter case or link, before anything changes.
TEST_F(FileDialogs, TaldrexCfgIsRefusedAsEveryOutput) {
  WriteFileBytes(dir / "taldrex.cfg", "Taldrex's records");
  std::filesystem::create_symlink("taldrex.cfg", dir / "alias");
  const std::vector<std::string> before = FolderNames();
  for (const FilePrompt* p :
       {&kManualBuildOrdersPrompt, &kQuickBuildOrdersPrompt, &kCommissionDestinationPrompt}) {
    for (const char* name : {"TALDREX.CFG", "alias"}) {
      SCOPED_TRACE(testing::Message() << p->title << name);
      Keys(name, {kEnter, kEnter});  // refused; any key
      Keys("", {kEsc});
      EXPECT_EQ(AskOutputFile(app, *p).key, kEsc);
      EXPECT_FALSE(files.isOpen(2));
    }
  }
  EXPECT_EQ(console.bells(), 6);
  EXPECT_EQ(FolderNames(), before);
  ExpectFileBytes(dir / "taldrex.cfg", "Taldrex's records");
}

TEST_F(FileDialogs, EscFromInputDialogClosesWindowAndAllFiles) {
  for (const FilePrompt* p :
       {&kManualBuildReportPrompt, &kQuickBuildReportPrompt, &kCommissionSourcePrompt}) {
    SCOPED_TRACE(p->title);
    ASSERT_TRUE(files.openOutputFile(2, "left-open"));
    Keys("half", {kEsc});
    const FileDialogResult result = AskReportFile(app, *p);
    EXPECT_EQ(result.key, kEsc);
    EXPECT_EQ(result.window, 0);
    EXPECT_FALSE(files.isOpen(2));
    EXPECT_EQ(TopWindow(), 0);
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{});  // the output was never committed
}

TEST_F(FileDialogs, EscFromOutputDialogClosesOnlyItsWindow) {
  WriteFileBytes(dir / "Planets", kReportLine);
  for (const FilePrompt* p :
       {&kManualBuildOrdersPrompt, &kQuickBuildOrdersPrompt, &kCommissionDestinationPrompt}) {
    SCOPED_TRACE(p->title);
    ASSERT_TRUE(files.openRecordFile(1, "Planets", 89, RecordAccess::kReadWrite));
    Keys("half", {kEsc});
    const FileDialogResult result = AskOutputFile(app, *p);
    EXPECT_EQ(result.key, kEsc);
    EXPECT_EQ(result.window, 0);
    EXPECT_TRUE(files.isOpen(1));
    EXPECT_FALSE(files.isOpen(2));
    EXPECT_EQ(TopWindow(), 0);
    files.closeAll();
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"Planets"});
}

}  // namespace
}  // namespace quorvane
