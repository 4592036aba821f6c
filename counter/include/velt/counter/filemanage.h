// File management: the calorie counter's screen for the stored days (their
// sums, the day worked on, erasing a day, printing it, recalling an old
// list onto it).
#pragma once

#include "velt/counter/runstate.h"

namespace velt {

// Saves the working list, shows the user's stored dates and runs the file
// management menu until the user leaves it.
void FileManagement(CounterState& st);

}  // namespace velt
