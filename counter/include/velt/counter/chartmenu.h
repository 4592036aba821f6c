// The food chart menu, the calorie counter's main loop, and the letter
// menu runner it shares with the custom chart menu, the file management
// menu, the print question and the choice of an old list's date.
#pragma once

#include <string>
#include <vector>

#include "velt/counter/runstate.h"

namespace velt {

// The identities the letter menu runner tells its menus apart by.
inline constexpr const char* kFoodChartMenuId = "c1flag";
inline constexpr const char* kCustomChartMenuId = "c2flag";
inline constexpr const char* kFileManagementMenuId = "c3flag";
inline constexpr const char* kPrintQuestionId = "c4flag";
inline constexpr const char* kOldDateMenuId = "c5flag";

// One call of the letter menu runner: the identity, the item texts
// (items[0] is item 1), the item to start on, and the caller's previous
// choice (0 for none), which, while it names an item, is where the bar
// starts instead.  The runner leaves its result there.
struct LetterMenu {
  std::string identity;
  std::vector<std::string> items;
  int startItem = 1;
  int previousChoice = 0;
};

struct LetterMenuResult {
  int item = 0;           // the item chosen, 0 for Esc (or after a search)
  bool byLetter = false;  // chosen with its letter rather than the bar
  bool searched = false;  // "?" or "[" ran the search: the caller redraws
  bool standardCharts = false;  // the custom chart menu's key for the standard charts
};

// The key of the custom chart menu that opens the standard food chart menu
// (none of its item letters).
inline constexpr unsigned char kStandardChartsKey = '*';

// Writes the items into the newest window, moves the bar with the keys
// and the mouse, and returns the item chosen.  Up and Down wrap; Home,
// PgUp, End and PgDn jump to the first and last item; a letter of the
// menu's table whose item exists chooses it at once.  In the two chart
// menus "?" and "[" run the search (search, browse each result, search
// again until the user cancels) and come back with searched set; in the
// custom chart menu kStandardChartsKey comes back with standardCharts set.
LetterMenuResult RunLetterMenu(CounterState& st, LetterMenu& menu);

// The item a letter stands for in a menu (either case), 0 for none.  The
// caller still checks that the item exists.
int LetterMenuItemOf(const std::string& identity, unsigned char key);

// Refills a screen row with the backdrop character in the colours of the
// user's backdrop (the browser's status line lies outside its windows).
void RepaintRow(CounterState& st, int row);

// The calorie counter's main loop: the standard food chart menu, or the
// custom chart menu for a user who owns a chart index.  From the custom
// menu kStandardChartsKey opens the standard menu, whose Esc comes back to
// it; its Exercise item opens the user's exercise chart, or the shipped
// one while he has none.  Returns when the user leaves it with Esc.
void FoodChartMenu(CounterState& st);

}  // namespace velt
