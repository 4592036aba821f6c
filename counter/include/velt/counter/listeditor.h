// The list editor: the day's calorie counter list (the working list file)
// shown in the food list browser with every value scaled by its entry's
// factor, through the working file "EDIT".  Scaling an entry again
// multiplies its factor; the factor 0 removes the entry.
#pragma once

#include "velt/counter/browser.h"
#include "velt/counter/runstate.h"

namespace velt {

// Writes "EDIT" from the working list file: its day header, then each
// entry's item line scaled by the entry's factor (entry r is item r), and
// takes CounterDate from the header.  Without a working list file it says
// "No items have been selected for today." and returns false.
bool BuildEditFile(CounterState& st);

// Asks for a factor for the entry under the bar and rewrites the working
// list file in one step: the entry's factor becomes the factor typed times
// its old factor, or the entry is left out for 0.
void ScaleAgain(CounterState& st, const BrowseState& b);

// The window that tells the user a scaled value did not fit its column;
// lowers the value warning.
void ShowValueWarning(CounterState& st);

}  // namespace velt
