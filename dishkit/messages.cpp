/*
 * Shows the message, question and help windows, each opened, answered and closed within one call,
 * and writes the chart index. SaveIndex uses Ask to get the user's consent when the index file
 * holds lines that name no chart.
 */
#include "velt/dishkit/dishstate.h"

#include <algorithm>

#include "velt/lib/display.h"
#include "velt/lib/input.h"

namespace velt {

namespace {

// The longest line plus 6, held between least and 76: a line of 50 characters gives 56, and Tell
// then starts the window at column 41 - 28 = 13.
int WidthOf(const std::vector<std::string>& lines, int least) {
  int w = least;
  for (const std::string& l : lines) w = std::max(w, static_cast<int>(l.size()) + 6);
  return std::min(w, 76);
}

}  // namespace

void Tell(Console& con, const std::vector<std::string>& lines) {
  int w = WidthOf(lines, 40);
  OpenWindow(con, 9, 41 - w / 2, static_cast<int>(lines.size()) + 4, w, PairAttr(con, 7, 1), 4, 1, 1);
  for (size_t i = 0; i < lines.size(); ++i) WriteCentered(con, static_cast<int>(i) + 2, lines[i]);
  WriteTitle(con, 5, "[ Press any key to return ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

bool Ask(Console& con, const std::vector<std::string>& lines) {
  int w = WidthOf(lines, 40);
  int rows = static_cast<int>(lines.size()) + 5;
  OpenWindow(con, 8, 41 - w / 2, rows, w, PairAttr(con, 0, 6), 4, 1, 1);
  for (size_t i = 0; i < lines.size(); ++i) WriteCentered(con, static_cast<int>(i) + 1, lines[i]);
  LetterList yesNo;
  yesNo.items = {"Y  Yes", "N  No"};
  yesNo.firstRow = static_cast<int>(lines.size()) + 2;
  int answer;
  // Choices count from 1, so 1 is Yes and every other answer is taken as No. The help key only
  // repeats the question.
  do answer = RunLetterList(con, yesNo);
  while (answer == kLetterListHelp);
  CloseWindow(con);
  return answer == 1;
}

void ShowHelpWindow(Console& con, const std::vector<std::string>& lines) {
  OpenWindow(con, 3, 9, static_cast<int>(lines.size()) + 4, 64, PairAttr(con, 0, 3), 1, 1, 1);
  WriteTitle(con, 2, "[ HELP ]");
  for (size_t i = 0; i < lines.size(); ++i) WriteInWindow(con, static_cast<int>(i) + 2, 3, lines[i]);
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

bool SaveIndex(DishkitState& s) {
  // Consent is asked until it is given, then remembered in indexConfirmed for later writes. On
  // false nothing was written, and the caller must undo its own change to the entries.
  if (s.index.unreadable > 0 && !s.indexConfirmed) {
    if (!Ask(s.con, {s.index.fileName + " holds " + std::to_string(s.index.unreadable) +
                         " line(s) that name no chart the menu shows;",
                     "they are kept as they are.  Write the index?"}))
      return false;
    s.indexConfirmed = true;
  }
  SaveChartIndex(s.index);
  s.index.found = true;
  return true;
}

}  // namespace velt
