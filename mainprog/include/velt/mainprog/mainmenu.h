// v302's main menu: the letter menu with its item descriptions, the
// hand-over before another program starts, and the dispatch.
#pragma once

#include <functional>

#include "velt/lib/input.h"
#include "velt/mainprog/v302state.h"

namespace velt {

// The letter menu of the newest window; result in menu.result (0 = none).
void LetterMenu(V302State& s, MenuItems& menu, std::function<void()> drawn = {});
// Shows item's three description lines at screen rows 20..22, column 21.
void ShowDescription(V302State& s, int item);
// One pass of the main menu.  Starts the chosen program (and does not
// return then); returns when the user leaves or a program is missing.
void RunMainMenu(V302State& s);

}  // namespace velt
