// The daily calorie list files of one user (velt/daylists/daylines.h): the
// calorie list file <name>.CAL, the working list file <name>.T01, the
// date-list files derived from the calorie list file, and the five
// operations on the counter's run state that move day blocks between them.
//
// Every rewrite of the calorie list file or the working list file is
// computed in memory and replaces the file in one step, so that a failure
// at any point leaves each file as it was before the step or as it is
// after it, and a day's list is never held only in a scratch file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "velt/counter/runstate.h"
#include "velt/daylists/daylines.h"
#include "velt/platform/suitenames.h"

namespace velt {

// The user's files, named as the file test names them: the name's blanks
// and tabs removed, upper case.
std::string CalorieFileName(const CounterState& st);   // <name>.CAL
std::string WorkingFileName(const CounterState& st);   // <name>.T01
std::string SetAsideFileName(const CounterState& st);  // <name>.CAK

// Makes the working list file a copy of the date's first block in the
// calorie list file and sets CounterWeight from its header.  When the date
// has no block (or there is no calorie list file) no working list file is
// left and CounterWeight stays as it was.  Returns true when a working list
// file resulted.
bool RecallDay(CounterState& st, std::string_view date, DateOrder form);
// The same for CounterDate (mm/dd/yy).
bool RecallDay(CounterState& st);
// The date's first block in the calorie list file (its header and its
// entries), empty when the date has no block; no file is written.
std::vector<std::string> DayBlock(const CounterState& st, std::string_view date, DateOrder form);

// Writes CounterWeight into the working list's header, merges the working
// list into the calorie list file (appended after its blocks; on first use
// the working list file becomes the calorie list file), then runs
// RebuildDateLists and SortCalorieFile.  The working list file is gone
// afterwards; "temp" keeps a copy of it as it was before the save.
void SaveWorkingList(CounterState& st);

// Gives each day header of the calorie list file whose date (yy/mm/dd) is
// among `weights` that weight, leaving every other line as it stands; the
// file is rewritten, in one step, only when a header changes.  Runs just
// after RebuildDateLists, before anything else changes the file: it takes
// the lines from the line table, which follows the change (the dates and
// their line numbers stay), or reads the file when the table is empty.
// So the rebuild's memory check (calorieMemoryBytes) has weighed the file
// as it stood before the weights were written: a file near the limit may
// pass it and come out past it (the new weights longer than the old), or
// be refused though its new weights would have brought it under.  The
// next rebuild weighs the file as written.
void TakeDayWeights(CounterState& st, const std::map<std::string, std::string>& weights);

// Enforces the line limit, fills the date table and the line table from
// the calorie list file and writes "datelist.dat" and "dtlst3.dat".
// Returns the date count.
int RebuildDateLists(CounterState& st);

// Rewrites the calorie list file as left by the last RebuildDateLists: the
// blocks of the last 14 day headers, the later of two blocks of one date,
// in ascending date order.
void SortCalorieFile(CounterState& st);

// Removes the list entries of every block of the date (yy/mm/dd), keeping
// the headers; deletes the working list file when it holds that date.
void EraseDayEntries(CounterState& st, std::string d);

}  // namespace velt
