// The purchase loop of the planet orders screen, entered with Tab: the player highlights a unit,
// types a quantity and buys it, or marks a bought unit as a permanent item.
#pragma once

#include "manual/planet_orders_screen.h"
#include "manual/purchase_state.h"
#include "shell/app.h"

namespace quorvane {

// Up and Down move the highlight over the unit rows, going round at both ends; digits go into the
// quantity field; Enter buys the typed quantity of the highlighted unit (or shows that the
// credits do not reach); P or p marks or unmarks it as permanent (a beep when it is not bought);
// F1 shows the help window and comes back to the field. Returns on Tab, with the highlight gone.
void RunPurchaseLoop(App& app, const OrdersWindows& windows, PurchaseState& state);

}  // namespace quorvane
