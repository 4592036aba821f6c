// The chart index screen: the user's custom charts and his exercise chart;
// add, rename, reorder and remove charts, and open one to edit its items.
#pragma once

#include "dishstate.h"

namespace velt {

// Runs until Esc.
void RunIndexScreen(DishkitState& s);

}  // namespace velt
