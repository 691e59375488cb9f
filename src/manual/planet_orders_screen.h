// The planet orders screen's three windows and the drawing of a planet and its purchases into
// them: the windows are data (one WindowLook each), and each function here draws one part of the
// screen from the state it is given.
#pragma once

#include <string>

#include "manual/planet_walk.h"
#include "manual/purchase_state.h"
#include "shell/app.h"

namespace quorvane {

struct OrdersWindows {
  WindowHandle info = 0;       // the planet's report lines
  WindowHandle selection = 0;  // the units to buy, the quantity typed and the credits left
  WindowHandle purchased = 0;  // what is bought, its credits and the total
};

// Opens the three windows in the order information, selection, purchased.
OrdersWindows OpenOrdersWindows(Screen& screen);
void CloseOrdersWindows(Screen& screen, const OrdersWindows& windows);

// Both list windows cleared and dressed with the catalogue and their fixed labels; refreshes.
void ResetListWindows(App& app, const OrdersWindows& windows);

// The InfoWindow cleared and the stop's lines written from row 1, column 5, byte for byte as
// glyphs.
void ShowPlanetLines(Screen& screen, const OrdersWindows& windows, const PlanetStop& stop);

// The purchases as they stand: every unit row of the PurchasedWindow with its mark, quantity and
// credits, the total, and the credits left in the SelectionWindow.
void DrawPurchases(Screen& screen, const OrdersWindows& windows, const PurchaseState& state);

// The unit rows of the SelectionWindow, the highlighted one light grey on red (0: none).
void DrawSelection(Screen& screen, const OrdersWindows& windows, int highlightedRow);

// The quantity field: emptied in the field's colours with the cursor on it, ready for EditField;
// or blanked in the window's colours with the cursor parked out of view.
void OpenQuantityField(Screen& screen, const OrdersWindows& windows);
void CloseQuantityField(Screen& screen, const OrdersWindows& windows);

// Where EditField waits for a command key: row 8, column 5 of the InfoWindow, below its view.
void PlaceCommandField(Screen& screen, const OrdersWindows& windows);

// Beeps and shows "Not Enough Credits For Purchase!" until a key is pressed.
void NotEnoughCreditsBox(App& app);

// Beeps and shows a message of the manual build (at most 34 characters) until a key is pressed.
void ManualBuildMessage(App& app, const std::string& text, const std::string& reason = {});

}  // namespace quorvane
