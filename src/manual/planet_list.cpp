/*
 * Runs the planet list as a window over the stop index. PickPlanet builds a PlanetListScreen,
 * whose Run loop redraws the page and turns each key into one of the free functions that act on a
 * PlanetListState. Those functions keep current at most count - 1 and top at most MaxTop, and each
 * move goes through MoveTo, which clears the typed search. Rows are built on demand by PlanetRow,
 * which replays a PlanetWalk from the entry's starting record, so a Draw reads the report only for
 * the rows in view. The screen owns its window and closes it in its destructor.
 */
#include "manual/planet_list.h"

#include <algorithm>

#include "manual/planet_walk.h"
#include "manual/purchase_state.h"
#include "platform/keyboard.h"
#include "report/purchase_record.h"
#include "report/report_line.h"
#include "shell/file_dialogs.h"
#include "window/window_look.h"

namespace quorvane {
namespace {

const std::string kTitleLeft{"\xB5"};   // ╡
const std::string kTitleRight{"\xC6"};  // ╞
constexpr char kStoredMark = '\xFB';    // √

// In the planet orders screen's colours: black on light grey, the highlight light grey on red.
constexpr int kTop = 3;
constexpr int kLeft = 8;
constexpr int kBottom = 22;
constexpr int kRight = 72;
const WindowLook kPlanetListWindow{.top = kTop,
                                   .left = kLeft,
                                   .bottom = kBottom,
                                   .right = kRight,
                                   .text = {kBlack, kLightGrey},
                                   .border = {kBlack, kLightGrey},
                                   .title = kTitleLeft + " Planets " + kTitleRight,
                                   .titleColours = {kBlack, kLightGrey}};
const ColourPair kHighlightColours{kLightGrey, kRed};

// The rows of the window: the headings and a rule, the page of planets, the letters typed.
constexpr int kHeadingRow = 1;
constexpr int kRuleRow = 2;
constexpr int kFirstListRow = 3;
// kFindRow is 22 - 3 + 1 = 20, and kPageRows is 20 - 3 = 17 list rows between the rule and the
// find line.
constexpr int kFindRow = kBottom - kTop + 1;
constexpr int kPageRows = kFindRow - kFirstListRow;
// 72 - 8 + 1 = 65 characters per row.
constexpr int kWidth = kRight - kLeft + 1;

// Columns of a row: the name, the location, the credits right-aligned under their heading, the
// mark under its heading.
constexpr int kNameColumn = 2;
constexpr int kLocationColumn = 26;
constexpr int kCreditsHeadingColumn = 36;
constexpr int kCreditsColumn = 39;
constexpr int kStoredHeadingColumn = 45;
constexpr int kStoredColumn = 47;

// A line of the window's width with each text at its column.
std::string RowText(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  // Pieces are laid in order onto a row of blanks, so a later piece overwrites an earlier one
  // where they overlap.
  std::string row(kWidth, ' ');
  for (const auto& [column, text] : pieces) {
    // Columns count from 1. For example, kStoredColumn 47 puts text at index 46.
    const auto at = static_cast<std::size_t>(column - 1);
    // The replaced length equals the inserted length, and both are cut at the row's end, so the
    // row stays exactly kWidth long.
    row.replace(at, std::min(text.size(), row.size() - at), text.substr(0, row.size() - at));
  }
  return row;
}

// The row of stop i: read from the report each time it is drawn, with the walk that shows the
// planet on arrival, so it shows what going there shows and what the player stored since.
std::string PlanetRow(PlanetReport& report, const StopIndex& index, std::size_t i) {
  // Each row gets a fresh walk. MoveTo forgets any PurchaseLine, so the stop read is only the one
  // that starts at this entry's record.
  PlanetWalk walk(report);
  walk.MoveTo(index[i].from);
  const std::optional<PlanetStop> stop = walk.NextStop();
  // When a whole pass finds no BuLine there is no stop, and the row is drawn blank.
  if (!stop) return RowText({});
  // Starts from the credits the walk worked out. A stored record in the PurchaseLine then
  // overrides them through LoadPurchases.
  PurchaseState purchases = FreshPurchases(stop->spendableCredits, stop->startingCredits);
  bool stored = false;
  if (stop->purchaseLine) {
    const ReportLine purchaseLine = report.ReadLine(*stop->purchaseLine);
    stored = HasPurchaseRecord(purchaseLine);
    LoadPurchases(purchases, purchaseLine);
  }
  std::string location;
  // A planetLine of 0 means the entry has no PlanetLine, so the location is left blank. Otherwise
  // it comes from the record right after it, with blanks trimmed.
  if (index[i].planetLine != 0) {
    location = WithoutBlanksAround(LocationKey(report.ReadLine(index[i].planetLine + 1)));
  }
  // The credits are 4 characters at column 39, so they end at column 42, the same column where the
  // 7-letter "Credits" heading at 36 ends.
  return RowText({{kNameColumn, index.Name(i)},
                  {kLocationColumn, location},
                  {kCreditsColumn, purchases.spendableCredits},
                  {kStoredColumn, stored ? std::string_view(&kStoredMark, 1) : ""}});
}

// Copying is deleted because the destructor closes the window, and two copies would close it
// twice.
class PlanetListScreen {
 public:
  // Members are initialised in declaration order, so list_ exists before window_ is opened.
  PlanetListScreen(App& app, PlanetReport& report, const StopIndex& index, std::size_t current)
      : app_(app),
        report_(report),
        index_(index),
        list_(OpenPlanetList(index.size(), current, kPageRows)),
        window_(OpenStyledWindow(app.screen, kPlanetListWindow)) {
    Screen& s = app_.screen;
    s.SetWindowCursor(window_, 0);
    // The headings and rule are printed once here; Draw repaints only from kFirstListRow down, so
    // they stay.
    Print(kHeadingRow, RowText({{kNameColumn, "Planet"},
                                {kLocationColumn, "Location"},
                                {kCreditsHeadingColumn, "Credits"},
                                {kStoredHeadingColumn, "Stored"}}));
    Print(kRuleRow, app_.HorizontalRule.substr(0, kWidth));
  }
  ~PlanetListScreen() { app_.screen.CloseWindow(window_); }
  PlanetListScreen(const PlanetListScreen&) = delete;
  PlanetListScreen& operator=(const PlanetListScreen&) = delete;

  std::optional<std::size_t> Run() {
    // Captures this, so the finder is valid only while the screen runs.
    const NameFinder find = [this](std::string_view prefix) {
      return index_.FirstNameBeginningWith(prefix);
    };
    for (;;) {
      // Drawing before every key shows the result of the key before it, and the first page before
      // any key.
      Draw();
      const std::string key = app_.keyboard.readKey();
      switch (KeyOf(key)) {
        case Key::kUp:
          MoveUp(list_);
          break;
        case Key::kDown:
          MoveDown(list_);
          break;
        case Key::kPgUp:
          PageUp(list_);
          break;
        case Key::kPgDn:
          PageDown(list_);
          break;
        case Key::kHome:
          MoveHome(list_);
          break;
        case Key::kEnd:
          MoveEnd(list_);
          break;
        case Key::kBackspace:
          EraseLetter(list_, find);
          break;
        case Key::kEnter:
          // The highlighted entry's index into the StopIndex.
          return list_.current;
        case Key::kEsc:
          return std::nullopt;
        default:
          // A rejected letter leaves the list unchanged and beeps. Keys not handled above and not
          // printable are ignored.
          if (IsTypedCharacter(key) && !TypeLetter(list_, key[0], find)) Beep(app_);
          break;
      }
    }
  }

 private:
  // A single byte of value 32 or more. The unsigned cast lets bytes 128 and above through, while
  // multi-byte key strings are refused.
  static bool IsTypedCharacter(std::string_view key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ';
  }

  // The page in view, the highlighted row across the whole width, and the search.
  void Draw() {
    // Rows past the last entry are drawn blank, so a short list clears what an earlier page left
    // there.
    for (std::size_t row = 0; row < list_.pageRows; ++row) {
      const std::size_t i = list_.top + row;
      const bool lit = i == list_.current;
      // The highlight colours are set only around the lit row and reset right after it, since
      // later prints inherit the window's colours.
      if (lit) SetColours(kHighlightColours);
      Print(kFirstListRow + static_cast<int>(row),
            i < list_.count ? PlanetRow(report_, index_, i) : RowText({}));
      if (lit) SetColours(kPlanetListWindow.text);
    }
    // Numbered from 1. For example, "5 of 40" is 7 characters, so it starts at column 65 - 7 = 58
    // and ends at 64.
    const std::string position =
        std::to_string(list_.current + 1) + " of " + std::to_string(list_.count);
    Print(kFindRow, RowText({{kNameColumn, "Find: " + list_.typed},
                             {kWidth - static_cast<int>(position.size()), position}}));
    app_.screen.RefreshScreen();
  }

  void Print(int row, const std::string& text) {
    // Column 1 with a full-width text overwrites the whole row.
    app_.screen.LocateInWindow(window_, row, 1);
    app_.screen.PrintGlyphsInWindow(window_, text);
  }

  void SetColours(ColourPair colours) {
    app_.screen.SetWindowColor(window_, colours.fg, colours.bg);
  }

  App& app_;
  PlanetReport& report_;
  const StopIndex& index_;
  PlanetListState list_;
  WindowHandle window_;
};

// The highest top that still fills the page. For example, with 40 entries and 17 rows it is 23; it
// is 0 when the list fits.
std::size_t MaxTop(const PlanetListState& list) {
  return list.count > list.pageRows ? list.count - list.pageRows : 0;
}

// Scrolls as little as brings current into view. For example, with top 0, current 20 and 17 rows,
// top becomes 20 - 17 + 1 = 4.
void KeepInView(PlanetListState& list) {
  if (list.current < list.top) {
    list.top = list.current;
  } else if (list.current >= list.top + list.pageRows) {
    list.top = list.current - list.pageRows + 1;
  }
  // The clamp keeps the last page full rather than showing blanks below the end.
  list.top = std::min(list.top, MaxTop(list));
}

void MoveTo(PlanetListState& list, std::size_t entry) {
  // Clearing the search here is why TypeLetter and EraseLetter set typed only after moving.
  list.typed.clear();
  list.current = entry;
  KeepInView(list);
}

}  // namespace

PlanetListState OpenPlanetList(std::size_t count, std::size_t current, std::size_t pageRows) {
  // A page of at least one row keeps the division below from dividing by zero.
  PlanetListState list{.count = count, .pageRows = std::max<std::size_t>(pageRows, 1)};
  // An out-of-range current is clamped to the last entry.
  list.current = count == 0 ? 0 : std::min(current, count - 1);
  // Snaps to the start of current's page. For example, current 20 with 17 rows gives top 17, but
  // with 25 entries MaxTop is 8, so top becomes 8.
  list.top = std::min(list.current / list.pageRows * list.pageRows, MaxTop(list));
  return list;
}

void MoveUp(PlanetListState& list) {
  // Stops at the first entry instead of wrapping.
  MoveTo(list, list.current > 0 ? list.current - 1 : 0);
}

void MoveDown(PlanetListState& list) {
  // Stops at the last entry. With no entries, current stays 0.
  MoveTo(list, list.current + 1 < list.count ? list.current + 1 : list.current);
}

void PageUp(PlanetListState& list) {
  // The view moves back a page first, then KeepInView adjusts it. For example, top 17 and current
  // 20 become top 0 and current 3.
  list.top = list.top > list.pageRows ? list.top - list.pageRows : 0;
  MoveTo(list, list.current > list.pageRows ? list.current - list.pageRows : 0);
}

void PageDown(PlanetListState& list) {
  // Top 0 and current 3 in 40 entries become top 17 and current 20. Near the end, top stops at
  // MaxTop and current stops at the last entry.
  list.top = std::min(list.top + list.pageRows, MaxTop(list));
  MoveTo(list, list.count == 0 ? 0 : std::min(list.current + list.pageRows, list.count - 1));
}

void MoveHome(PlanetListState& list) {
  MoveTo(list, 0);
}

void MoveEnd(PlanetListState& list) {
  MoveTo(list, list.count == 0 ? 0 : list.count - 1);
}

bool TypeLetter(PlanetListState& list, char letter, const NameFinder& find) {
  // The search tries the letters so far plus this one. A failed try leaves typed as it was.
  std::string typed = list.typed + letter;
  const std::optional<std::size_t> found = find(typed);
  if (!found) return false;
  MoveTo(list, *found);
  list.typed = std::move(typed);  // after the move, which forgets what was typed before
  return true;
}

void EraseLetter(PlanetListState& list, const NameFinder& find) {
  // With nothing typed, Backspace does nothing.
  if (list.typed.empty()) return;
  std::string typed = list.typed.substr(0, list.typed.size() - 1);
  if (!typed.empty()) {
    // When nothing remains, or the shorter text matches no name, the highlight stays where it is.
    if (const std::optional<std::size_t> found = find(typed)) MoveTo(list, *found);
  }
  list.typed = std::move(typed);
}

std::optional<std::size_t> PickPlanet(App& app, PlanetReport& report, const StopIndex& index,
                                      std::size_t current) {
  // An empty index returns nothing without opening a window.
  if (index.empty()) return std::nullopt;
  // The temporary screen is destroyed when Run returns, so its window closes on Enter and on Esc
  // alike.
  return PlanetListScreen(app, report, index, current).Run();
}

}  // namespace quorvane
