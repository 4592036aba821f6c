/*
 * Tells the user that there is too little memory to process or to sort the calorie data. Both
 * public functions hand four lines of text to one shared helper, which opens the window, waits for
 * a key or the mouse, and closes it again before returning.
 */
#include "velt/counter/memorywindows.h"

#include <array>

#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

void ShowMemoryWindow(Console& con, const std::array<const char*, 4>& lines) {
  OpenWindow(con, 5, 15, 8, 50, PairAttr(con, 0, 3), 1, 1, 1);
  for (int i = 0; i < 4; ++i) WriteCentered(con, 2 + i, lines[static_cast<size_t>(i)]);
  WriteTitle(con, 6, "[ Press any key to exit ]");
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

}  // namespace

void ShowRebuildMemoryWindow(Console& con) {
  ShowMemoryWindow(con, {"   There is not enough memory available to", "process the calorie data. Please increase ",
                         "the memory available by running Veltram   ", "from the DOS prompt without active TSRs.  "});
}

void ShowSortMemoryWindow(Console& con) {
  ShowMemoryWindow(con, {"   There is not enough memory available to", "sort the calorie data. Please increase the",
                         "memory available by running Veltram from  ", "the DOS prompt without active TSRs."});
}

}  // namespace velt
