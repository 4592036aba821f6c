// A light-bar list in a window of its own, for choices longer than a menu:
// the users, the display types, the backdrops, the printers, the back-ups.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velt {

struct Console;

struct PickList {
  int row = 4, col = 20, cols = 42;  // window's top, left and width
  int shownRows = 10;                // list rows shown at once
  std::string title;
  std::vector<std::string> items;
  int current = 0;  // 0-based
  // Called with the list window closed after every step of the bar, so the
  // screen behind can be drawn anew (a display choice shown live); the list
  // then opens again on top.
  std::function<void(int item)> preview;
  std::function<void(int item)> help;  // F1
};

// Runs the list: Up/Down step, PgUp/PgDn page, Home/End jump, Enter
// chooses (the item's index), Esc gives -1.  The window is closed after.
int RunPickList(Console& con, PickList& list);

}  // namespace velt
