/*
 * Runs the key loop of the selection window. Each pass opens an empty quantity field and lets
 * EditField take up to four digits until an exit key, then acts on that key for the highlighted
 * row. Up and Down move the highlight, Enter buys the typed quantity, F1 shows help, P or p
 * toggles the row's permanent mark, and Tab removes the highlight and returns. PurchaseState
 * changes only through Buy and TogglePermanent, and DrawPurchases repaints after each change that
 * succeeds.
 */
#include "manual/purchase_loop.h"

#include "platform/keyboard.h"
#include "shell/file_dialogs.h"
#include "shell/help.h"
#include "window/winput.h"

namespace quorvane {
namespace {

const std::string kDigits{"0123456789"};
// Exit keys of single bytes: Tab, p, P and Enter. Each ends EditField and comes back in key.
const std::string kQuantityExitKeys = kTab + "pP" + kEnter;
// Extended exit keys given by scan code: Down, Up and F1.
const std::string kQuantityExtExitKeys{static_cast<char>(kScanDown), static_cast<char>(kScanUp),
                                       static_cast<char>(kScanF1)};
constexpr int kQuantityLength = 4;

void BuyTyped(App& app, const OrdersWindows& windows, PurchaseState& state, int row,
              const std::string& quantity) {
  // Nothing typed leaves the state and the screen alone, and refused credits show the box. The
  // field is closed in every case.
  switch (Buy(state, row, quantity)) {
    case BuyResult::kBought:
      DrawPurchases(app.screen, windows, state);
      break;
    case BuyResult::kNotEnoughCredits:
      NotEnoughCreditsBox(app);
      break;
    case BuyResult::kNothingTyped:
      break;
  }
  CloseQuantityField(app.screen, windows);
}

void ToggleMark(App& app, const OrdersWindows& windows, PurchaseState& state, int row) {
  // A row with nothing to mark beeps; anything else repaints the purchases.
  if (TogglePermanent(state, row) == MarkResult::kNothingToMark) {
    Beep(app);
  } else {
    DrawPurchases(app.screen, windows, state);
  }
}

}  // namespace

void RunPurchaseLoop(App& app, const OrdersWindows& windows, PurchaseState& state) {
  Screen& s = app.screen;
  int row = kFirstUnitRow;
  DrawSelection(s, windows, row);
  for (;;) {
    OpenQuantityField(s, windows);
    // Restarts empty on each pass, so digits typed before a move or a help screen are dropped.
    std::string quantity;
    std::string key;
    EditField(s, app.keyboard, windows.selection, kDigits, kQuantityExitKeys, kQuantityExtExitKeys,
              kQuantityLength, quantity, key);
    switch (KeyOf(key)) {
      case Key::kUp:
        row = RowAbove(row);
        DrawSelection(s, windows, row);
        break;
      case Key::kDown:
        row = RowBelow(row);
        DrawSelection(s, windows, row);
        break;
      case Key::kEnter:
        BuyTyped(app, windows, state, row, quantity);
        break;
      case Key::kF1:
        ShowHelp(app);
        break;
      case Key::kTab:
        // The highlight is removed and the field blanked before returning, so the selection window
        // is left showing only the catalogue and figures.
        DrawSelection(s, windows, 0);
        CloseQuantityField(s, windows);
        return;
      default:  // P or p, the field's only other exit keys
        ToggleMark(app, windows, state, row);
        break;
    }
  }
}

}  // namespace quorvane
