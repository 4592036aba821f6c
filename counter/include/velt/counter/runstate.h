// mealtally's run state: whose lists, which day, the tables left by the
// last rebuild of the date lists, the day's sums and the value warning.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "velt/charts/foodtable.h"
#include "velt/lib/windows.h"

namespace velt {

// The nine daily sums, each a number text, empty until an entry adds to
// it.  Food calories, sodium, potassium and exercise calories are in the
// number-to-text form (a blank before a number that is not negative);
// protein, carbohydrate, fat, cholesterol and fibre are fitted to their
// columns and carry no blank.  The exit copies them, leading blanks
// removed, into the DaySums of a day record (userdata.h).
using CounterSums = ListSums;

// How many bytes of the calorie list file the rebuild and the sort may
// hold before they count memory as run out (their memory windows).  The
// file holds fewer than 249 short lines in use, so only a file brought in
// from elsewhere comes near it.
inline constexpr std::size_t kCalorieMemoryBytes = 64u * 1024u * 1024u;
// The counter's windows save more of the screen than the other programs'.
inline constexpr int kCounterSaveStoreCells = 9000;

struct CounterState {
  explicit CounterState(Platform& platform) : con(platform, {.saveCells = kCounterSaveStoreCells}) {}

  Console con;
  std::string UserName;       // file stem of the user's files
  std::string CounterDate;    // mm/dd/yy: the day worked on
  std::string CounterWeight;  // weight of that day, as entered
  bool ShowMemory = false;    // "memory.dat" found: show the free-memory figures
  ValueWarning valueWarning;

  // Left by the last RebuildDateLists: the day header dates of the calorie
  // list file in file order with their line numbers (from 1), and the
  // file's lines.
  std::vector<std::string> DateTable;
  std::vector<int> DateLineTable;
  std::vector<std::string> LineTable;

  CounterSums sums;

  std::size_t calorieMemoryBytes = kCalorieMemoryBytes;

  int BackdropNumber = 0;  // from the hand-over file: the screen backdrop
  std::string VideoMode;   // from the hand-over file: the display type name
  std::string TodayDate;   // mm/dd/yy, from the hand-over file
  int LastChoice = 0;      // the food chart menu's item to come back on (0: none)
  // The standard food chart menu is open from the custom chart menu: the
  // search scans the standard charts, not the user's own.
  bool StandardChartsOpen = false;
};

}  // namespace velt
