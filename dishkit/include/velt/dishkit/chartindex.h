// The user's chart index as the food table editor edits it: the entries
// in order, every other line kept as it stands, and the rules a new
// chart's file stem and title must meet.
#pragma once

#include <string>
#include <vector>

#include "velt/charts/customcharts.h"

namespace velt {

// Titles are shown after a letter and two blanks in the counter's custom
// chart menu, a window of 50 columns.
inline constexpr int kMaxTitleLength = 40;
inline constexpr int kMaxStemLength = 8;

struct ChartIndex {
  std::string fileName;
  bool found = false;                   // the file is on disk
  std::vector<IndexEntry> entries;      // the charts, in menu order
  std::vector<std::string> otherLines;  // comments, blank lines, lines that are no entry
  std::vector<std::string> lateLines;   // entries past the 20 the menu shows, as they stand
  int unreadable = 0;                   // lines that begin like an entry but name no chart the menu shows
};

// Reads "<name>.NDX" (a missing file gives an empty index).  A line that
// begins with 0Eh but has no 0Fh, or names a stem that is no plain file
// stem, is unreadable and kept among the other lines; entries past the
// 20th are unreadable too and kept after the others, where they stand now.
ChartIndex LoadChartIndex(const std::string& userName);
// The lines the index is written as: the other lines first, in their
// order, then one entry line per chart, then the entries past the 20th.
std::vector<std::string> IndexLines(const ChartIndex& index);
// Writes the index in one step; an index left with no line at all is
// removed, so that the counter shows its standard chart menu again.
void SaveChartIndex(const ChartIndex& index);

// The file stem of a typed chart name: upper case, blanks removed.
std::string StemOfTyped(const std::string& typed);
// Why a stem cannot name a new chart ("" when it can): at most 8 of A-Z,
// 0-9 and "_", not a name the suite gives a file of its own or one of
// the standard charts, not one of the user's charts already.
std::string StemProblem(const std::string& stem, const ChartIndex& index, const std::string& skipStem = "");
// Why a title cannot be used ("" when it can): not empty, at most 40
// characters, not starting with "Exercise" (the menu's own Exercise item
// would hide the chart).
std::string TitleProblem(const std::string& title);

}  // namespace velt
