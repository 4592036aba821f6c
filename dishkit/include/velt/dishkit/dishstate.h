// dishkit's run state and the small windows its screens share.
#pragma once

#include <string>
#include <vector>

#include "velt/dishkit/chartindex.h"
#include "velt/lib/windows.h"

namespace velt {

// The editor stacks up to four screen-wide windows (the index, the chart,
// the chart to copy from, a form) with their questions over them.
inline constexpr int kDishkitSaveStoreCells = 20000;

struct DishkitState {
  explicit DishkitState(Platform& platform) : con(platform, {.saveCells = kDishkitSaveStoreCells}) {}

  Console con;
  std::string UserName;
  std::string Extension;  // the user's chart extension
  ChartIndex index;
  bool indexConfirmed = false;  // the user agreed to write an index that does not read whole
};

// A message window; waits for a key.
void Tell(Console& con, const std::vector<std::string>& lines);
// A question with "Y  Yes" and "N  No"; true for Yes (Esc is No).
bool Ask(Console& con, const std::vector<std::string>& lines);
// A help window of text lines; waits for a key.
void ShowHelpWindow(Console& con, const std::vector<std::string>& lines);

// Writes the index, asking first once when it does not read whole.
// Returns false when the user said No (nothing was written).
bool SaveIndex(DishkitState& s);

}  // namespace velt
