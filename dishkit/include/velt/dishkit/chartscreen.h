// The chart editor: a chart's items a page at a time, the item form for
// typing or editing all 13 fields, and copying items from the standard
// charts with a portion factor.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velt/charts/customcharts.h"
#include "velt/dishkit/dishstate.h"

namespace velt {

// Edits the chart file until Esc; title is shown in the frame.
void EditChart(DishkitState& s, const std::string& fileName, const std::string& title, bool exercise);

// ---- taking items from other charts -----------------------------------------

// Where an item taken from a list of items goes: the chart editor copies
// it into its chart, the recipe editor makes it an ingredient.
struct ItemTaker {
  std::string verb;  // "COPY", "ADD": the list's caption starts with it
  std::string word;  // "copy", "add": what Enter does
  std::string into;  // what the item goes into, for the help
  std::string backTo;  // where Esc goes back to
  std::string done;  // shown when an item was taken
  // Takes the item line (from the chart file named second); true when taken.
  std::function<bool(const std::string& line, const std::string& chart)> take;
};

// The standard charts: the entries of "generic.NDX", or the 17 food
// categories and the exercise chart when it is not there.
std::vector<IndexEntry> StandardCharts();
std::string StandardChartFile(const IndexEntry& e);

// Asks for a portion factor; empty when the user left with Esc.
std::string AskFactor(Console& con, const std::string& itemName, const std::string& question);

// A list of items, Enter taking the marked one; sources[i] names the chart
// file items[i] stands in.
void BrowseToTake(DishkitState& s, ItemTaker& taker, const std::string& caption,
                  const std::vector<std::string>& items, const std::vector<std::string>& sources);
// The standard chart menu with its search of all of them.
void TakeFromStandard(DishkitState& s, ItemTaker& taker);
// The items of one chart file to take from.
void TakeFromChart(DishkitState& s, ItemTaker& taker, const std::string& file, const std::string& title);
// Asks for a search text and searches the chart files with the suite's
// search; `which` names them in the window ("the standard charts").
void TakeFromSearch(DishkitState& s, ItemTaker& taker, const std::vector<std::string>& files,
                    const std::string& which);

}  // namespace velt
