// The chart editor: a chart's items a page at a time, the item form for
// typing or editing all 13 fields, and copying items from the standard
// charts with a portion factor.
#pragma once

#include <string>

#include "dishstate.h"

namespace velt {

// Edits the chart file until Esc; title is shown in the frame.
void EditChart(DishkitState& s, const std::string& fileName, const std::string& title, bool exercise);

}  // namespace velt
