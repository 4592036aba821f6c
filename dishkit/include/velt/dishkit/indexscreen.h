// The chart index screen: the user's custom charts and his exercise chart;
// add, rename, reorder and remove charts, and open one to edit its items.
#pragma once

#include <string>

#include "velt/dishkit/dishstate.h"

namespace velt {

// Runs until Esc.
void RunIndexScreen(DishkitState& s);

// Asks for the title and file name of a new chart, makes its file (or
// lists a chart file that is already here) and adds it to the index;
// false when the user left or nothing was added.
bool AddChartToIndex(DishkitState& s, std::string& stem, std::string& title);

}  // namespace velt
