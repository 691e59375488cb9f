/*
 * Draws the planet orders screen into three windows (info, selection and purchased), each
 * described by a WindowLook and opened together. ResetListWindows lays down the fixed parts: the
 * catalogue, the rules and the labels. DrawPurchases and DrawSelection repaint only the figures,
 * marks and highlight over those parts and rely on them being there. Each drawing function sets
 * the list colours back after using other colours, because later prints in a window take its
 * current colours. The quantity and command fields place the cursor for EditField, and ParkCursor
 * otherwise puts it at row 25 of the selection window.
 */
#include "manual/planet_orders_screen.h"

#include "shell/file_dialogs.h"
#include "window/window_look.h"

namespace quorvane {
namespace {

constexpr char kDoubleLine = '\xCD';    // ═
const std::string kTitleLeft{"\xB5"};   // ╡
const std::string kTitleRight{"\xC6"};  // ╞

const WindowLook kInfoWindow{.top = 2,
                             .left = 2,
                             .bottom = 7,
                             .right = 78,
                             .text = {kLightCyan, kBlue},
                             .border = {kBlack, kLightGrey},
                             .title = kTitleLeft + " Planet Information " + kTitleRight,
                             .titleColours = {kBlack, kLightGrey},
                             .shadow = false};
const WindowLook kSelectionWindow{
    .top = 11,
    .left = 2,
    .bottom = 23,
    .right = 35,
    .text = {kBlack, kLightGrey},
    .border = {kBlack, kLightGrey},
    .title = kTitleLeft + "Selection " + std::string(12, kDoubleLine) + " Credits" + kTitleRight,
    .titleColours = {kBlack, kLightGrey},
    .shadow = false};
const WindowLook kPurchasedWindow{.top = 11,
                                  .left = 38,
                                  .bottom = 23,
                                  .right = 78,
                                  .text = {kBlack, kLightGrey},
                                  .border = {kBlack, kLightGrey},
                                  .title = kTitleLeft + "Purchased " + std::string(5, kDoubleLine) +
                                           " Quantity " + std::string(4, kDoubleLine) + " Credits" +
                                           kTitleRight,
                                  .titleColours = {kBlack, kLightGrey},
                                  .shadow = false};
// Unlike the three screen windows, which set shadow to false, the message box keeps WindowLook's
// default shadow.
const WindowLook kMessageBox{.top = 13,
                             .left = 40,
                             .bottom = 17,
                             .right = 75,
                             .text = {kLightCyan, kBlack},
                             .border = {kBlue, kCyan}};

const ColourPair kListColours{kBlack, kLightGrey};
const ColourPair kHighlightColours{kLightGrey, kRed};
// Quantities and credits are yellow on the list's grey; the "P" mark uses kMarkColours in green.
const ColourPair kFigureColours{kYellow, kLightGrey};
const ColourPair kMarkColours{kLightGreen, kLightGrey};
const ColourPair kFieldColours{kLightCyan, kBlack};

// Where things stand in the list windows (row, column).
constexpr int kListColumn = 3;
// The rule and the label rows sit under the unit rows of both list windows.
constexpr int kRuleRow = 11;
constexpr int kQuantityRow = 12;
constexpr int kCreditsRow = 13;
constexpr int kLabelColumn = 8;
constexpr int kFieldColumn = 27;
constexpr int kMarkColumn = 15;
constexpr int kQuantityColumn = 19;
constexpr int kRowCreditsColumn = 34;
constexpr int kTotalLabelColumn = 14;
// The parked cursor stands below the views, so no cursor shows.
constexpr int kParkRow = 25;
constexpr int kCommandRow = 8;
constexpr int kLinesColumn = 5;

// As wide as the quantity field, which RunPurchaseLoop's EditField limits to 4 digits.
const std::string kFourBlanks(4, ' ');

void SetColours(Screen& screen, WindowHandle h, ColourPair colours) {
  screen.SetWindowColor(h, colours.fg, colours.bg);
}

// Every byte shows as its glyph: quantities and credits come from the report's PurchaseLine, and
// nothing stored there may ring the bell or move the cursor.
void PrintAt(Screen& screen, WindowHandle h, int row, int col, const std::string& text) {
  screen.LocateInWindow(h, row, col);
  screen.PrintGlyphsInWindow(h, text);
}

void ParkCursor(Screen& screen, const OrdersWindows& windows) {
  screen.LocateInWindow(windows.selection, kParkRow, 1);
}

}  // namespace

OrdersWindows OpenOrdersWindows(Screen& screen) {
  OrdersWindows windows;
  windows.info = OpenStyledWindow(screen, kInfoWindow);
  windows.selection = OpenStyledWindow(screen, kSelectionWindow);
  windows.purchased = OpenStyledWindow(screen, kPurchasedWindow);
  return windows;
}

void CloseOrdersWindows(Screen& screen, const OrdersWindows& windows) {
  screen.CloseWindow(windows.info);
  screen.CloseWindow(windows.selection);
  screen.CloseWindow(windows.purchased);
}

void ResetListWindows(App& app, const OrdersWindows& windows) {
  Screen& s = app.screen;
  for (const WindowHandle h : {windows.selection, windows.purchased}) {
    // The colours are set first, so the rule, catalogue and labels printed after the clear all use
    // the list colours.
    SetColours(s, h, kListColours);
    s.ClearWindow(h);
    PrintAt(s, h, kRuleRow, 1, app.HorizontalRule);
  }
  for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
    const std::string_view line = CatalogueAt(row).text;
    // The selection window shows the first 28 characters of each catalogue line.
    PrintAt(s, windows.selection, row, kListColumn, std::string(line.substr(0, 28)));
    // The purchased window drops the first character. Text index 1 lands at column 3, so text
    // index 13 lands at kMarkColumn 15, where DrawPurchases later prints its mark.
    PrintAt(s, windows.purchased, row, kListColumn, std::string(line.substr(1, 15)));
  }
  PrintAt(s, windows.selection, kQuantityRow, kLabelColumn, "Quantity to Build: ");
  PrintAt(s, windows.selection, kCreditsRow, kLabelColumn, "Credits Available: ");
  PrintAt(s, windows.purchased, kQuantityRow, kTotalLabelColumn, "Total Credits Used: ");
  s.RefreshScreen();
}

void ShowPlanetLines(Screen& screen, const OrdersWindows& windows, const PlanetStop& stop) {
  screen.ClearWindow(windows.info);
  int row = 1;
  int rows = 0, cols = 0;
  // The number of rows is read from the window itself, so the loop stops at the window's buffer
  // instead of at the count of lines.
  screen.GetWindowSize(windows.info, rows, cols);
  for (const std::string& line : stop.shownLines) {
    if (row > rows) break;  // beyond the window's buffer, far below its six visible rows
    screen.LocateInWindow(windows.info, row++, kLinesColumn);
    screen.PrintGlyphsInWindow(windows.info, line);
  }
}

void DrawPurchases(Screen& screen, const OrdersWindows& windows, const PurchaseState& state) {
  const WindowHandle p = windows.purchased;
  for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
    const PurchasedRow shown = PurchasedRowOf(state, row);
    // A permanent row shows "P". Any other row gets back the catalogue character at index 13,
    // which is the same cell, so removing a mark restores the leader.
    if (shown.permanent) {
      SetColours(screen, p, kMarkColours);
      PrintAt(screen, p, row, kMarkColumn, "P");
    } else {
      SetColours(screen, p, kListColours);  // the dot of the leader
      PrintAt(screen, p, row, kMarkColumn, std::string(CatalogueAt(row).text.substr(13, 1)));
    }
    SetColours(screen, p, kFigureColours);
    PrintAt(screen, p, row, kQuantityColumn, shown.quantity);
    PrintAt(screen, p, row, kRowCreditsColumn, shown.credits);
  }
  // The total stands on the quantity label row, at the same column as the rows' credits.
  PrintAt(screen, p, kQuantityRow, kRowCreditsColumn, TotalCreditsText(state));
  SetColours(screen, p, kListColours);

  SetColours(screen, windows.selection, kFigureColours);
  screen.LocateInWindow(windows.selection, kCreditsRow, kFieldColumn);
  // The credits are printed as text, not recomputed.
  screen.PrintGlyphsInWindow(windows.selection, state.spendableCredits);  // as the report had it
  SetColours(screen, windows.selection, kListColours);
}

void DrawSelection(Screen& screen, const OrdersWindows& windows, int highlightedRow) {
  for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
    // Every unit row is repainted, so the old highlight is cleared. Row 0 matches none, leaving no
    // highlight.
    SetColours(screen, windows.selection, row == highlightedRow ? kHighlightColours : kListColours);
    PrintAt(screen, windows.selection, row, kListColumn, std::string(CatalogueAt(row).text));
  }
  SetColours(screen, windows.selection, kListColours);
  ParkCursor(screen, windows);
}

void OpenQuantityField(Screen& screen, const OrdersWindows& windows) {
  SetColours(screen, windows.selection, kFieldColours);
  // The field's four cells are filled with the field's colours before the cursor goes back to the
  // start, where EditField types.
  PrintAt(screen, windows.selection, kQuantityRow, kFieldColumn, kFourBlanks);
  screen.LocateInWindow(windows.selection, kQuantityRow, kFieldColumn);
}

void CloseQuantityField(Screen& screen, const OrdersWindows& windows) {
  SetColours(screen, windows.selection, kListColours);
  // Blanking in the list colours erases both the digits typed and the field's background.
  PrintAt(screen, windows.selection, kQuantityRow, kFieldColumn, kFourBlanks);
  ParkCursor(screen, windows);
}

void PlaceCommandField(Screen& screen, const OrdersWindows& windows) {
  screen.LocateInWindow(windows.info, kCommandRow, kLinesColumn);
}

void NotEnoughCreditsBox(App& app) {
  // The same box as any manual build message, with an empty reason.
  ManualBuildMessage(app, "Not Enough Credits For Purchase!");
}

void ManualBuildMessage(App& app, const std::string& text, const std::string& reason) {
  MessageBox(app, kMessageBox, 3, 3, text, reason);
}

}  // namespace quorvane
