// The food search: the user types a few letters and gets one chart of
// every item, across all charts of his chart index, whose line holds them.
// The result is a food table named key + ".DAT", listed in "tempdat.dat"
// so that the main program deletes it when the user leaves the suite.
#pragma once

#include <string>

#include "velt/charts/search.h"

namespace velt {

struct CounterState;

// What one search left behind.
struct SearchOutcome {
  std::string key;         // the search key; empty when the user cancelled
  std::string resultFile;  // the result file to browse; empty when none was made
};

// Runs the search window once: reads the text, builds the key, scans the
// charts and writes the result file.  The result is key + ".DAT" or, when
// that name is taken by a file that is not a result of this stay in the
// suite, the first free name numbered from the key (FISH_1.DAT); it is
// named only when it exists and holds at least one item.  After no match,
// or when no name is free, no result is made (the user is told in a
// window) and the key still comes back, so that the caller searches again.
SearchOutcome SearchCharts(CounterState& st);

}  // namespace velt
