// The windows shown when the calorie list file is too big to be held
// while the date lists are rebuilt or the file is sorted.  The step then
// ends without touching the file further and the program goes on.
#pragma once

namespace velt {

struct Console;

void ShowRebuildMemoryWindow(Console& con);
void ShowSortMemoryWindow(Console& con);

}  // namespace velt
