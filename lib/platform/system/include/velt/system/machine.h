// The machine's own facts, apart from the terminal: the clock, today's
// date and the free-memory figure.
#pragma once

#include "velt/platform/machine.h"

namespace velt::sys {

// A figure of 8 digits: with its leading blank it fills the 9-column box.
inline constexpr long kMostFreeMemory = 99999999;

// Seconds on a steady clock since the program's first reading of it.
double ClockSeconds();

// Today's date by the system's local time.
CalendarDate TodaysDate();

// The memory available for starting new programs without swapping
// (MemAvailable of /proc/meminfo), in kilobytes, so that the figure of a
// machine of today fits its box; at most kMostFreeMemory.
long AvailableKilobytes();

}  // namespace velt::sys
