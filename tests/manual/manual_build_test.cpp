// Main-menu choice 2 on the in-memory console: the planet orders screen's windows, buying and
// marking, the messages, help, moving between planets, and the bytes stored in the report.
#include "manual/manual_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "report/report_line.h"
#include "report/report_opening.h"
#include "shell/main_menu.h"
#include "support/bytes.h"
#include "support/config_record.h"
#include "support/devices.h"
#include "support/memory_console.h"
#include "support/recording_keyboard.h"
#include "support/report_builder.h"
#include "support/screen_assertions.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::ExpectAttributes;
using test::ExpectFileBytes;
using test::ExpectScreen;
using test::MemoryConsole;
using test::PurchaseText;
using test::Record;
using test::ReportBuilder;
using test::ReportText;
using test::TempDir;
using test::WithRecordText;

// Records the screen at each key and runs `hook` just before key number `hookAt` is handed out.
class HookedKeyboard : public test::RecordingKeyboard {
 public:
  using RecordingKeyboard::RecordingKeyboard;
  std::string readKey() override {
    if (hook && seen.size() == hookAt) hook();
    return RecordingKeyboard::readKey();
  }
  std::size_t hookAt = 0;
  std::function<void()> hook;
};

// Alpha may spend 50; Beta has stored purchases: 4 Destroyers of its 80 credits.
std::string TwoPlanets() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha").planetFigure(99).credits(50);
  r.planet("Beta").at(11, 21).planetFigure(99).credits(30).purchase(
      PurchaseText({{1, " 5   4"}, {8, "  20"}, {11, "80"}}));
  return r.bytes();
}
constexpr std::int64_t kAlphaPurchaseLine = 10;

const std::string kP{"P"};

class ManualBuild : public ::testing::Test {
 protected:
  ManualBuild() { StartUp(app); }

  // Runs the flow from the main menu's choice: Enter at the report prompt takes "Planets". A key
  // of several characters (not an extended key) is typed character by character.
  void Run(const std::string& report, std::initializer_list<std::string> keys) {
    original = report;
    test::WriteFileBytes(dir / "Planets", report);
    kb.keys.press(kEnter);
    for (const std::string& k : keys) {
      if (k.size() > 1 && k[0] != '\0') {
        kb.keys.type(k);
      } else {
        kb.keys.press(k);
      }
    }
    RunManualBuild(app);
  }

  // Every way out leaves no window of the flow and no open file.
  void ExpectAllClosed() {
    for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) EXPECT_FALSE(files.isOpen(slot));
    WindowHandle top = -1;
    screen.GetTopWindow(top);
    EXPECT_EQ(top, 0);
  }
  std::string ReportBytes() const { return test::ReadFileBytes(dir / "Planets"); }

  TempDir dir;
  MemoryConsole console;
  HookedKeyboard kb{console};
  Screen screen{console};
  FileSlots files{dir.path()};
  App app{screen, kb, files};
  std::string original;
};

const std::vector<std::string> kEmptyLists = {
    "╔═╡Selection ════════════ Credits╞═╗╔═╡Purchased ═════ Quantity ════ Credits╞═╗",
    "║                                  ║║                                         ║",
    "║   Destroyer  ...........    5    ║║  Destroyer  ....                        ║",
    "║   Cruiser    ...........   15    ║║  Cruiser    ....                        ║",
    "║   Battleship ...........   45    ║║  Battleship ....                        ║",
    "║   Scout      ...........   15    ║║  Scout      ....                        ║",
    "║   Transport  ...........    5    ║║  Transport  ....                        ║",
    "║   ETAC       ...........   20    ║║  ETAC       ....                        ║",
    "║   Starbase   ...........   50    ║║  Starbase   ....                        ║",
    "║   Army       ...........    2    ║║  Army       ....                        ║",
    "║   Battery    ...........   20    ║║  Battery    ....                        ║",
    "║──────────────────────────────────║║─────────────────────────────────────────║",
    "║       Quantity to Build:         ║║             Total Credits Used:         ║",
    "║       Credits Available:   50    ║║                                         ║",
    "╚══════════════════════════════════╝╚═════════════════════════════════════════╝"};

// From the main menu: Esc at the report prompt and Esc on a planet both come back to the menu,
// drawn afresh with item 1 lit.
TEST_F(ManualBuild, EveryEscComesBackToTheMenu) {
  original = TwoPlanets();
  test::WriteFileBytes(dir / "Planets", original);
  for (const std::string& k : {kDown, kEnter, kEsc,          // Esc at the prompt
                               kDown, kEnter, kEnter, kEsc,  // Esc on the first planet
                               kEsc})
    kb.keys.press(k);
  (void)RunMainMenu(app, MenuFlows{{}, RunManualBuild, {}});
  ASSERT_EQ(kb.seen.size(), 8u);
  ExpectScreen(kb.seen[2], 10, 23, {"╔═ Planet Orders ═"});
  ExpectScreen(kb.seen[6], 1, 1, {"╔═╡ Planet Information ╞═══"});
  for (std::size_t i : {3u, 7u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kb.seen[i].cells, kb.seen[0].cells);
  }
  EXPECT_EQ(console.bells(), 0);
  for (int slot = 1; slot < FileSlots::kSlotCount; ++slot) EXPECT_FALSE(files.isOpen(slot));
  ExpectFileBytes(dir / "Planets", original);
}

TEST_F(ManualBuild, OpensItsThreeWindowsOnTheFirstPlanet) {
  Run(TwoPlanets(), {kEsc});
  ASSERT_EQ(kb.seen.size(), 2u);
  const Frame& f = kb.seen[1];
  ExpectScreen(f, 1, 1,
               {"╔═╡ Planet Information ╞═══",
                "║    Planet Name: Alpha                 Class: Terran   Production:  99       ║",
                "║    Location:           (10,20)     Sector: Orion Reach Potential:  50       ║"});
  ExpectScreen(f, 6, 1, {"║    Surface Forces:    5 armies", "║                                "});
  ExpectScreen(f, 8, 1,
               {"╚═════════════════════════════════════════════════════════════════════════════╝"});
  ExpectScreen(f, 10, 1, kEmptyLists);
  // Borders and titles black on light grey; the planet light cyan on blue; the lists black on
  // light grey with the credits yellow; nothing of the main screen is left around them.
  ExpectAttributes(f, 1, 1, {"07 07 07 07", "07 B1 B1 B1"});
  ExpectAttributes(f, 10, 1, {"07 07 07 07"});
  ExpectAttributes(f, 23, 27, {"07 E7 E7 E7 E7 07"});
  ExpectAttributes(f, 12, 38, {"07 07 07"});
  ExpectScreen(f, 9, 1, {std::string(80, ' ')});
  ExpectAttributes(f, 25, 1, {"70 70"});   // the bare screen
  EXPECT_FALSE(console.cursor().visible);  // the command field lies below the view
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets", original);
}

TEST_F(ManualBuild, BuyingAndMarkingShowOnTheRowAndTheTabBackStoresThem) {
  Run(TwoPlanets(), {kTab, "3", kEnter, kP, kTab, kEsc});
  ASSERT_EQ(kb.seen.size(), 7u);
  // In the purchase loop: Destroyer highlighted light grey on red, the empty field light cyan
  // on black with the cursor in it.
  const Frame& editing = kb.seen[2];
  ExpectAttributes(editing, 12, 4, {"74 74 74 74 74"});
  ExpectAttributes(editing, 13, 4, {"07 07 07 07 07"});
  ExpectAttributes(editing, 22, 28, {"B0 B0 B0 B0 07"});
  EXPECT_TRUE(kb.cursors[2].visible);
  EXPECT_EQ(kb.cursors[2].row, 21);
  EXPECT_EQ(kb.cursors[2].col, 27);

  const Frame& marked = kb.seen[5];
  ExpectScreen(marked, 12, 37, {"║  Destroyer  .P..    3             15    ║"});
  ExpectScreen(marked, 22, 37, {"║             Total Credits Used:   15    ║"});
  ExpectScreen(marked, 22, 1, {"║       Quantity to Build:         ║"});
  ExpectScreen(marked, 23, 1, {"║       Credits Available:   35    ║"});
  ExpectAttributes(marked, 12, 52, {"A7 07 07 07 E7 E7 E7 E7"});
  ExpectAttributes(marked, 12, 71, {"E7 E7 E7 E7"});
  ExpectAttributes(marked, 22, 71, {"E7 E7 E7 E7"});

  // Back in the command field the highlight is gone; only the PurchaseLine has changed.
  ExpectAttributes(kb.seen[6], 12, 4, {"07 07 07 07 07"});
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets",
                  WithRecordText(original, kAlphaPurchaseLine,
                                 PurchaseText({{1, " 5   3P"}, {8, "  15"}, {11, "50"}})));
}

// The quantity field takes four digits: 1000 Destroyers are bought and stored in Alpha's
// PurchaseLine (record 7), not 100.
TEST_F(ManualBuild, AFourDigitQuantityIsBoughtWhole) {
  ReportBuilder r;
  r.planet("Alpha").starbase().credits(9999);
  Run(r.bytes(), {kTab, "1000", kEnter, kTab, kEsc});
  ExpectFileBytes(
      dir / "Planets",
      WithRecordText(original, 7, PurchaseText({{1, " 51000"}, {8, "5000"}, {11, "9999"}})));
}

// Down moves the highlight to the Cruiser; Enter on an empty field buys nothing.
TEST_F(ManualBuild, DownPicksTheNextUnitAndAnEmptyFieldBuysNothing) {
  Run(TwoPlanets(), {kTab, kDown, "2", kEnter, kEnter, kTab, kEsc});
  EXPECT_EQ(console.bells(), 0);
  ExpectFileBytes(dir / "Planets",
                  WithRecordText(original, kAlphaPurchaseLine,
                                 PurchaseText({{2, "15   2"}, {8, "  30"}, {11, "50"}})));
}

TEST_F(ManualBuild, TooDearAPurchaseShowsTheBoxAndChangesNothing) {
  Run(TwoPlanets(), {kTab, kUp, "3", kEnter, "x", kTab, kEsc});  // 3 Batteries: 60 of 50
  ASSERT_EQ(kb.seen.size(), 8u);
  const Frame& box = kb.seen[5];
  ExpectScreen(box, 12, 39,
               {"╔════════════════════════════════════╗", "║                                    ║",
                "║                                    ║", "║  Not Enough Credits For Purchase!  ║",
                "║                                    ║", "║                                    ║",
                "╚════════════════════════════════════╝"});
  ExpectAttributes(box, 12, 39, {"13 13"});
  ExpectAttributes(box, 15, 42, {"B0 B0 B0"});
  ExpectAttributes(box, 13, 76, {"13 80"});  // its right border, then the shadow
  EXPECT_EQ(console.bells(), 1);

  const Frame& after = kb.seen[6];
  ExpectScreen(after, 10, 1, {kEmptyLists[0]});
  ExpectScreen(after, 20, 1,
               {"║   Battery    ...........   20    ║║  Battery    ....                        ║"});
  ExpectScreen(after, 23, 1, {"║       Credits Available:   50    ║"});
  ExpectAttributes(after, 20, 4, {"74 74"});  // still on Battery
  ExpectAllClosed();
  // Left with Tab and nothing bought: blank fields and the starting credits.
  ExpectFileBytes(dir / "Planets",
                  WithRecordText(original, kAlphaPurchaseLine, std::string(70, ' ') + "50"));
}

TEST_F(ManualBuild, MarkingAUnitNotBoughtOnlyBeeps) {
  Run(TwoPlanets(), {kTab, "p", kTab, kEsc});
  EXPECT_EQ(console.bells(), 1);
  ExpectScreen(kb.seen[3], 12, 37, {"║  Destroyer  ....    "});
  ExpectAllClosed();
}

// F1 in the command field comes back to the command field (Tab then starts the purchase loop);
// F1 in the quantity field comes back to the quantity field (the digits typed then buy).
TEST_F(ManualBuild, HelpComesBackToTheFieldItWasCalledFrom) {
  Run(TwoPlanets(), {kF1, kEsc, kTab, kF1, kEnter, "2", kEnter, kTab, kEsc});
  ASSERT_EQ(kb.seen.size(), 10u);
  for (std::size_t i : {2u, 5u}) {
    SCOPED_TRACE(i);
    ExpectScreen(kb.seen[i], 5, 7, {"╔═ Help ═══", "║  Key functions:"});
  }
  EXPECT_EQ(kb.seen[3].cells, kb.seen[1].cells);  // help gone, nothing else changed
  ExpectAttributes(kb.seen[6], 22, 28, {"B0 B0 B0 B0"});
  EXPECT_TRUE(kb.cursors[6].visible);
  EXPECT_EQ(kb.cursors[6].row, 21);
  ExpectScreen(kb.seen[8], 12, 37, {"║  Destroyer  ....    2             10    ║"});
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
}

TEST_F(ManualBuild, DownAndUpShowEachPlanetWithItsStoredPurchases) {
  Run(TwoPlanets(), {kDown, kDown, kUp, kEsc});
  ASSERT_EQ(kb.seen.size(), 5u);
  // Beta's stored record: 80 starting credits less 20 used, whatever its report shows.
  const Frame& beta = kb.seen[2];
  ExpectScreen(beta, 2, 1, {"║    Planet Name: Beta "});
  ExpectScreen(beta, 12, 37, {"║  Destroyer  ....    4             20    ║"});
  ExpectScreen(beta, 22, 37, {"║             Total Credits Used:   20    ║"});
  ExpectScreen(beta, 23, 1, {"║       Credits Available:   60    ║"});
  // Down on the last planet goes round to the first, with nothing of Beta's left.
  for (std::size_t i : {3u, 4u}) {
    SCOPED_TRACE(i);
    ExpectScreen(kb.seen[i], 2, 1, {"║    Planet Name: Alpha "});
    ExpectScreen(kb.seen[i], 10, 1, kEmptyLists);
  }
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets", original);
}

TEST_F(ManualBuild, ReportBytesShowAsGlyphsAndNeverReachTheTerminal) {
  ReportBuilder r;
  r.planet("Alpha").creditsText(" 5\x07 ").continuation(
      ReportText({{3, "noise"}, {22, "gr"}, {30, "\x07\x08\x0d\x0a\x0c\x1b[2J"}}));
  Run(r.bytes(), {kEsc});
  ExpectScreen(kb.seen[1], 7, 1,
               {"║      noise" + std::string(14, ' ') + "gr" + std::string(6, ' ') + "•◘♪◙♀←[2J "});
  ExpectScreen(kb.seen[1], 23, 28, {"  5•"});
  EXPECT_EQ(console.bells(), 0);
}

TEST_F(ManualBuild, StoredPurchaseBytesShowAsGlyphs) {
  ReportBuilder r;
  r.planet("Alpha").purchase(PurchaseText({{1, " 5\x07\x0d\x08 "}, {8, "  20"}, {11, "80"}}));
  Run(r.bytes(), {kEsc});
  ExpectScreen(kb.seen[1], 12, 37, {"║  Destroyer  .... •♪◘ "});
  EXPECT_EQ(console.bells(), 0);
}

TEST_F(ManualBuild, AReportWithoutAShipsSectionSaysSoAndReturns) {
  ReportBuilder alone;
  std::vector<std::string> lines = alone.planet("Alpha").lines();
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("Building:"); });
  ReportBuilder r;
  for (const std::string& line : lines) r.line(line);
  Run(r.bytes(), {"x"});
  ASSERT_EQ(kb.seen.size(), 2u);
  ExpectScreen(kb.seen[1], 15, 42, {"No Planet To Build At In Report!"});
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets", original);
}

TEST_F(ManualBuild, ABlockWithoutPurchaseLineKeepsThePlayerOnThePlanet) {
  ReportBuilder r;
  r.planet("Alpha").withoutExLine();
  Run(r.bytes(), {kTab, "1", kEnter, kTab, "x", kEsc});
  ASSERT_EQ(kb.seen.size(), 7u);
  ExpectScreen(kb.seen[5], 15, 42, {"Purchases Not Stored In Report!"});
  ExpectScreen(kb.seen[6], 2, 1, {"║    Planet Name: Alpha "});
  ExpectScreen(kb.seen[6], 12, 37, {"║  Destroyer  ....    1              5    ║"});
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets", original);
}

TEST_F(ManualBuild, AFailedStoreIsShownAndThePlayerStaysOnThePlanet) {
  // The report is cut short under the program just before it stores Alpha's purchases.
  kb.hookAt = 4;
  kb.hook = [&] {
    fs::resize_file(dir / "Planets", kAlphaPurchaseLine * kReportRecordLength - 20);
  };
  Run(TwoPlanets(), {kTab, "1", kEnter, kTab, "x", kEsc});
  ASSERT_EQ(kb.seen.size(), 7u);
  ExpectScreen(kb.seen[5], 15, 42, {"Purchases Not Stored In Report!"});
  ExpectScreen(kb.seen[6], 12, 37, {"║  Destroyer  ....    1              5    ║"});
  EXPECT_EQ(fs::file_size(dir / "Planets"),
            static_cast<std::uintmax_t>(kAlphaPurchaseLine * kReportRecordLength - 20));
  ExpectAllClosed();
}

TEST_F(ManualBuild, EscAtTheBuildOrdersPromptComesBackToTheSamePlanet) {
  Run(TwoPlanets(), {kTab, "1", kEnter, kTab, kEnter, kEsc, kEsc});
  ASSERT_EQ(kb.seen.size(), 8u);
  ExpectScreen(kb.seen[6], 10, 23, {"╔═ Build Orders ═"});
  EXPECT_EQ(kb.seen[7].cells, kb.seen[5].cells);
  EXPECT_FALSE(fs::exists(dir / "build"));
  ExpectAllClosed();
}

// The orders of both planets, and Alpha's permanent Destroyers in a new taldrex.cfg.
const std::string kOrders =
    "B 10 20 I 1 3 0\rQ\r\r\n"
    "B 11 21 I 1 4 0\rQ\r\r\n";
const std::string kConfig =
    std::string(240, ' ') +
    Record({{1, "(10,20)"}, {8, " 5   3P"}, {57, " 15"}, {78, "50     "}, {85, " 99"}});

TEST_F(ManualBuild, EnterWritesTheOrdersAndTaldrexCfgAndRings) {
  Run(TwoPlanets(), {kTab, "3", kEnter, kP, kTab, kEnter, kEnter});
  ExpectScreen(kb.seen.back(), 10, 23, {"╔═ Build Orders ═"});
  ExpectFileBytes(dir / "build", kOrders);
  ExpectFileBytes(dir / "taldrex.cfg", kConfig);
  EXPECT_EQ(console.bells(), 1);
  ExpectAllClosed();
}

// taldrex.cfg, however it is typed, is never taken for the build orders: emptying it would lose
// Taldrex's records. The question comes again and the next name is used.
TEST_F(ManualBuild, TheBuildOrdersAreNeverWrittenOverTaldrexCfg) {
  const std::string taldrex = std::string(240, 'T');
  test::WriteFileBytes(dir / "taldrex.cfg", taldrex);
  Run(TwoPlanets(), {kTab, "3", kEnter, kTab, kEnter, "TALDREX.CFG", kEnter, "x", kEnter});
  ExpectScreen(kb.seen[kb.seen.size() - 2], 7, 40, {"Requested File Not Available!"});
  ExpectFileBytes(dir / "taldrex.cfg", taldrex + std::string(120, ' '));  // its blank record 3
  ExpectFileBytes(dir / "build", "B 10 20 I 1 3 0\rQ\r\r\nB 11 21 I 1 4 0\rQ\r\r\n");
  ExpectAllClosed();
}

// Keys typed while the orders are written are dropped before anything reads a key.
TEST_F(ManualBuild, KeysTypedWhileTheOrdersAreWrittenAreDropped) {
  test::WriteFileBytes(dir / "Planets", TwoPlanets());
  test::TypeAheadKeyboard typeAhead{console};
  App typing{screen, typeAhead, files};
  for (const std::string& k : {kEnter, kTab, std::string("3"), kEnter, kTab, kEnter, kEnter,  //
                               kEsc, std::string("2")}) {
    typeAhead.keys.press(k);
  }
  RunManualBuild(typing);
  EXPECT_EQ(typeAhead.discards, 1);
  EXPECT_EQ(typeAhead.dropped, 2u);
  EXPECT_EQ(console.bells(), 1);
  ExpectFileBytes(dir / "build", kOrders);
  ExpectAllClosed();
}

// The report reached as taldrex.cfg is never written over with configuration records: Enter
// names taldrex.cfg, and neither the report nor the orders file changes.
TEST_F(ManualBuild, EnterRefusesATaldrexCfgThatIsTheReport) {
  original = TwoPlanets();
  test::WriteFileBytes(dir / "Planets", original);
  fs::create_hard_link(dir / "Planets", dir / "taldrex.cfg");
  kb.keys.press(kEnter).press(kEnter).type("orders").press(kEnter).press("x");
  RunManualBuild(app);
  ExpectScreen(kb.seen.back(), 15, 42, {"taldrex.cfg Could Not Be Written!"});
  EXPECT_EQ(ReportBytes(), original);
  EXPECT_FALSE(fs::exists(dir / "orders"));
  ExpectAllClosed();
}

// Two copies of the program never write one report: while one holds it for the planet orders
// screen, the other's report prompt refuses it.
TEST_F(ManualBuild, ASecondCopyCannotTakeTheReport) {
  original = TwoPlanets();
  test::WriteFileBytes(dir / "Planets", original);
  FileSlots otherCopy(dir.path());
  ASSERT_EQ(OpenPlanetReport(otherCopy, 1, "Planets", RecordAccess::kReadWrite).opening,
            ReportOpening::kOpened);
  kb.keys.press(kEnter).press("x").press(kEsc);
  RunManualBuild(app);
  ExpectScreen(kb.seen.at(1), 16, 35, {"Requested File Not Available!"});
  EXPECT_EQ(ReportBytes(), original);
  ExpectAllClosed();

  otherCopy.closeAll();  // the other copy has left: the report is free again
  const ReportOpened opened = OpenPlanetReport(files, 1, "Planets", RecordAccess::kReadWrite);
  EXPECT_EQ(opened.opening, ReportOpening::kOpened);
  files.closeAll();
}

struct WriteFailure {
  const char* name;
  std::string ordersName;
  bool configIsAFolder = false;
  int row, col;  // where the message stands
  std::string message;
};

const WriteFailure kWriteFailures[] = {
    {"OrdersFile", test::kDevFull, false, 7, 38, "Output File Could Not Be Written!"},
    {"TaldrexCfg", "build", true, 15, 42, "taldrex.cfg Could Not Be Written!"},
};

class WriteFailures : public ManualBuild, public ::testing::WithParamInterface<WriteFailure> {};

// A file that cannot be written is named in a message instead of the bell; then neither file
// changes: the orders and taldrex.cfg are one outcome.
TEST_P(WriteFailures, AreReportedInsteadOfTheBell) {
  const WriteFailure& c = GetParam();
  if (c.ordersName == test::kDevFull) {
    QV_SKIP_WITHOUT_DEV_FULL();
  }
  if (c.configIsAFolder) fs::create_directory(dir / "taldrex.cfg");
  Run(TwoPlanets(), {kTab, "3", kEnter, kP, kTab, kEnter, c.ordersName, kEnter, "x"});
  ExpectScreen(kb.seen.back(), c.row, c.col, {c.message});
  EXPECT_EQ(console.bells(), 1);  // the message's own
  EXPECT_FALSE(fs::exists(dir / "build"));
  ExpectAllClosed();
}

INSTANTIATE_TEST_SUITE_P(ManualBuild, WriteFailures, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Going to any planet: Home, End, PgDn, PgUp and the list of planets on F2.

// The planet whose name heads the InfoWindow, and the Destroyer row's quantity.
std::string PlanetShown(const Frame& f) {
  const std::string name = test::FrameText(f, 2, 19, 22);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}
std::string DestroyersShown(const Frame& f) {
  return test::FrameText(f, 12, 56, 4);
}

// Alpha may spend 50, Beta has 4 Destroyers stored of 80 credits, Gamma may spend 70.
std::string ThreePlanets() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha").planetFigure(99).credits(50);
  r.planet("Beta").at(11, 21).planetFigure(99).credits(30).purchase(
      PurchaseText({{1, " 5   4"}, {8, "  20"}, {11, "80"}}));
  r.planet("Gamma").at(12, 22).planetFigure(99).credits(70);
  return r.bytes();
}

std::string OnePlanetWithPurchases() {
  ReportBuilder r;
  r.planet("Alpha").purchase(PurchaseText({{1, " 5   2"}, {8, "  10"}, {11, "40"}}));
  return r.bytes();
}

// Beta's block has no BuLine: Gamma's stop shows Beta's lines first, as Down shows them.
std::string MiddlePlanetWithoutBuLine() {
  ReportBuilder r;
  r.header();
  r.planet("Alpha");
  r.planet("Beta");
  r.planet("Gamma").purchase(PurchaseText({{1, " 5   3"}, {8, "  15"}, {11, "40"}}));
  std::vector<std::string> lines = r.lines();
  const auto beta = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("Planet Name: Beta");
  });
  lines.erase(std::find_if(beta, lines.end(),
                           [](const std::string& l) { return l.starts_with("Building:"); }));
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

struct GoToCase {
  const char* name;
  std::string (*report)();
  std::vector<std::string> keys;  // Esc after them
  // The planet heading the screen and the Destroyers shown: at the first stop and after each key.
  std::vector<std::string> planets;
  std::vector<std::string> destroyers;
};

// clang-format off
const GoToCase kGoToCases[] = {
    {"OnePlanetIsAlwaysTheOneShown", OnePlanetWithPurchases, {kHome, kEnd, kPgDn, kPgUp},
     {"Alpha", "Alpha", "Alpha", "Alpha", "Alpha"}, {"   2", "   2", "   2", "   2", "   2"}},
    {"EndAndHomeGoToTheLastAndTheFirst", ThreePlanets, {kEnd, kHome},
     {"Alpha", "Gamma", "Alpha"}, {"    ", "    ", "    "}},
    {"PgDnAndPgUpGoOneStopRoundTheCircle", ThreePlanets, {kPgUp, kPgUp, kPgDn, kPgDn, kPgDn},
     {"Alpha", "Gamma", "Beta", "Gamma", "Alpha", "Beta"},
     {"    ", "    ", "   4", "    ", "    ", "   4"}},
    {"FromTheLastPlanet", ThreePlanets, {kEnd, kPgDn, kEnd, kPgUp, kEnd, kDown},
     {"Alpha", "Gamma", "Alpha", "Gamma", "Beta", "Gamma", "Alpha"},
     {"    ", "    ", "    ", "    ", "   4", "    ", "    "}},
    {"APlanetWithoutBuLineComesWithTheNext", MiddlePlanetWithoutBuLine, {kPgDn, kPgUp, kEnd, kHome},
     {"Alpha", "Beta", "Alpha", "Beta", "Alpha"}, {"    ", "   3", "    ", "   3", "    "}},
    {"AfterUpTheNextStopIsTheOneAfterThePlanetShown", ThreePlanets, {kDown, kDown, kUp, kPgDn},
     {"Alpha", "Beta", "Gamma", "Alpha", "Beta"}, {"    ", "   4", "    ", "    ", "   4"}},
};
// clang-format on

class GoToKeys : public ManualBuild, public ::testing::WithParamInterface<GoToCase> {};

TEST_P(GoToKeys, ShowThePlanetWithItsStoredPurchases) {
  const GoToCase& c = GetParam();
  std::vector<std::string> keys = c.keys;
  keys.push_back(kEsc);
  original = c.report();
  test::WriteFileBytes(dir / "Planets", original);
  kb.keys.press(kEnter);
  for (const std::string& k : keys) kb.keys.press(k);
  RunManualBuild(app);
  ASSERT_EQ(kb.seen.size(), keys.size() + 1);
  std::vector<std::string> planets, destroyers;
  for (std::size_t i = 1; i < kb.seen.size(); ++i) {
    planets.push_back(PlanetShown(kb.seen[i]));
    destroyers.push_back(DestroyersShown(kb.seen[i]));
  }
  EXPECT_EQ(planets, c.planets);
  EXPECT_EQ(destroyers, c.destroyers);
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
  ExpectFileBytes(dir / "Planets", original);
}

INSTANTIATE_TEST_SUITE_P(ManualBuild, GoToKeys, ::testing::ValuesIn(kGoToCases),
                         [](const auto& info) { return std::string(info.param.name); });

// PgDn leaves a planet and arrives at the next exactly as Down does: the same screen, cell for
// cell, the lines of a planet without a BuLine and the total reset included.
TEST_F(ManualBuild, PgDnShowsWhatDownShows) {
  for (std::string (*report)() : {ThreePlanets, MiddlePlanetWithoutBuLine}) {
    std::vector<Frame> byKey[2];
    for (int k = 0; k < 2; ++k) {
      const std::string& step = k == 0 ? kDown : kPgDn;
      kb.seen.clear();
      Run(report(), {kTab, "1", kEnter, kTab, step, step, step, kEsc});
      byKey[k] = kb.seen;
    }
    ASSERT_EQ(byKey[0].size(), byKey[1].size());
    for (std::size_t i = 0; i < byKey[0].size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(byKey[0][i].cells, byKey[1][i].cells);
    }
  }
}

TEST_F(ManualBuild, NoStopAtAllNeverReachesTheKeys) {
  Run(test::ReportBuilder().line("Planet Name: Alpha").bytes(), {"x"});
  ASSERT_EQ(kb.seen.size(), 2u);
  ExpectScreen(kb.seen[1], 15, 42, {"No Planet To Build At In Report!"});
  ExpectAllClosed();
}

// A row of the list as it stands in its window (65 columns from screen column 8).
std::string ListRow(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string row(65, ' ');
  for (const auto& [column, text] : pieces) {
    row.replace(static_cast<std::size_t>(column - 1), test::Utf8ToCp437(text).size(),
                test::Utf8ToCp437(text));
  }
  return test::Cp437ToUtf8(row);
}
std::string PlanetListRow(std::string_view name, std::string_view location,
                          std::string_view credits, bool stored = false) {
  return ListRow({{2, name}, {26, location}, {39, credits}, {47, stored ? "√" : ""}});
}

TEST_F(ManualBuild, F2ListsEveryPlanetWithItsCreditsAndStoredPurchases) {
  Run(ThreePlanets(), {kPgDn, kF2, kEsc, kEsc});
  ASSERT_EQ(kb.seen.size(), 5u);
  const Frame& list = kb.seen[3];
  ExpectScreen(list, 2, 7, {"╔═╡ Planets ╞" + test::Repeat("═", 53) + "╗"});
  ExpectScreen(list, 3, 8,
               {ListRow({{2, "Planet"}, {26, "Location"}, {36, "Credits"}, {45, "Stored"}}),
                test::Repeat("─", 65), PlanetListRow("Alpha", "(10,20)", "  50"),
                PlanetListRow("Beta", "(11,21)", "  60", true),
                PlanetListRow("Gamma", "(12,22)", "  70"), ListRow({})});
  ExpectScreen(list, 22, 8, {ListRow({{2, "Find: "}, {59, "2 of 3"}})});
  // Black on light grey, the planet on screen lit light grey on red across the whole row, the
  // border black on light grey and a shadow.
  ExpectAttributes(list, 5, 8, {"07 07 07"});
  ExpectAttributes(list, 6, 8, {"74 74 74"});
  ExpectAttributes(list, 6, 72, {"74 07 80"});
  ExpectAttributes(list, 2, 7, {"07 07 07"});
  EXPECT_FALSE(console.cursor().visible);
  // Esc: back on Beta, the screen as it was.
  EXPECT_EQ(kb.seen[4].cells, kb.seen[2].cells);
  EXPECT_EQ(console.bells(), 0);
  ExpectAllClosed();
}

TEST_F(ManualBuild, F2TypingTheStartOfANameAndEnterGoThere) {
  Run(ThreePlanets(), {kF2, "x", "b", kEnter, kF2, "G", kEnter, kF2, kEnd, kUp, kEnter, kEsc});
  ASSERT_EQ(kb.seen.size(), 13u);
  EXPECT_EQ(console.bells(), 1);  // no name begins with x
  ExpectScreen(kb.seen[4], 6, 8, {PlanetListRow("Beta", "(11,21)", "  60", true)});
  ExpectAttributes(kb.seen[4], 6, 8, {"74"});
  ExpectScreen(kb.seen[4], 22, 8, {ListRow({{2, "Find: b"}, {59, "2 of 3"}})});
  EXPECT_EQ(PlanetShown(kb.seen[5]), "Beta");
  EXPECT_EQ(DestroyersShown(kb.seen[5]), "   4");
  ExpectScreen(kb.seen[5], 23, 1, {"║       Credits Available:   60    ║"});
  EXPECT_EQ(PlanetShown(kb.seen[8]), "Gamma");
  EXPECT_EQ(PlanetShown(kb.seen[12]), "Beta");
  ExpectAllClosed();
}

// What the player stores shows in the list at once; the list reads only the rows in view.
TEST_F(ManualBuild, F2ShowsPurchasesStoredSinceAndPagesThroughALongList) {
  ReportBuilder r;
  for (int i = 1; i <= 40; ++i) {
    r.planet("Planet" + std::to_string(i)).at(i, i).planetFigure(999).credits(40 + i);
  }
  Run(r.bytes(), {kTab, "3", kEnter, kTab, kF2, kPgDn, kPgDn, kPgDn, kEsc, kEsc});
  ASSERT_EQ(kb.seen.size(), 11u);
  ExpectScreen(kb.seen[6], 5, 8, {PlanetListRow("Planet1", "(1,1)", "  26", true)});
  ExpectScreen(kb.seen[7], 5, 8, {PlanetListRow("Planet18", "(18,18)", "  58")});
  ExpectAttributes(kb.seen[7], 5, 8, {"74"});
  ExpectScreen(kb.seen[8], 21, 8, {PlanetListRow("Planet40", "(40,40)", "  80")});
  ExpectAttributes(kb.seen[8], 16, 8, {"74"});  // the 35th of 40
  ExpectScreen(kb.seen[9], 22, 8, {ListRow({{2, "Find: "}, {57, "40 of 40"}})});
  ExpectAttributes(kb.seen[9], 21, 8, {"74"});
  ExpectAllClosed();
}

// Alpha's BuLine stands right before its "Ex" line, so it is its PurchaseLine too: storing the
// purchases there ends its ships section, and with it Alpha's stop. The list follows.
TEST_F(ManualBuild, AStoreThatEndsAStopIsFollowedByTheList) {
  std::vector<std::string> alpha = ReportBuilder().planet("Alpha").lines();
  alpha.erase(alpha.end() - 2);
  alpha[5] = ReportText({{1, "Building:"}, {20, "None"}});  // columns 50-53 blank: no record
  for (const std::string& l : ReportBuilder().planet("Beta").at(11, 21).lines()) alpha.push_back(l);
  std::string report;
  for (const std::string& l : alpha) report += l + "\r\n";
  Run(report, {kF2, kEsc, kTab, kTab, kF2, kEsc, kEsc});  // nothing bought: blanks stored
  ASSERT_EQ(kb.seen.size(), 8u);
  ExpectScreen(kb.seen[2], 22, 8, {ListRow({{2, "Find: "}, {59, "1 of 2"}})});
  ExpectScreen(kb.seen[6], 5, 8, {PlanetListRow("Beta", "(11,21)", "  40"), ListRow({})});
  ExpectScreen(kb.seen[6], 22, 8, {ListRow({{2, "Find: "}, {59, "1 of 1"}})});
  ExpectAllClosed();
}

}  // namespace
}  // namespace quorvane
