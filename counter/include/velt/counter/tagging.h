// Tagging in the food list browser: the tag mark on an item's row, the
// scale factor asked for it, the tag list "taglist.dat" that records page,
// line and factor of every tagged item in the order of tagging, and the
// transfer of the tagged items to the working list file when the browse
// ends.  The scale factor field serves the list editor's scale-again too.
#pragma once

#include <string>

#include "velt/counter/browser.h"
#include "velt/counter/runstate.h"

namespace velt {

inline constexpr const char* kTagListFile = "taglist.dat";
// Scratch name of the older way of rewriting the tag list; removed where a
// browse starts, like a leftover tag list.
inline constexpr const char* kTagScratchFile = "temptag.dat";

inline constexpr unsigned char kTagMark = 0x10;  // right-pointing triangle
inline constexpr int kFactorColumn = 65;
inline constexpr int kFactorWidth = 5;
inline constexpr const char* kDefaultFactor = "1.0";

// How Up and Down step the factor: by .1 (foods, and every item in the
// list editor) or by 1 (an exercise item while tagging).
enum class FactorSteps { Tenths, Ones };

// Tags or untags the item on a line of the page shown.  A tagged row shows
// the tag mark; tagging it again untags it and asks nothing.
void ToggleTag(CounterState& st, BrowseState& b, int line, int page);

// Change the tag list.  AddTag appends a record; RemoveTag drops every
// record of the page and line, replacing the tag list in one step (or
// removing it when no record is left).
void AddTag(int page, int line, const std::string& factor);
void RemoveTag(int page, int line);

// Writes the tag mark on every row of the page that the tag list names.
void ShowTagMarks(CounterState& st, int page);

// Appends every tagged item of the browse, in the order of tagging, with
// its factor (blanks removed), to the working list file, creating the file
// with its day header when it is missing; then removes the tag list.
void TransferTags(CounterState& st, const BrowseState& b);

// Removes a tag list left over from a browse that did not end (its pages
// and lines would name the items of another chart).
void ClearTagList();

// The entry field for a scale factor at row, col (0 keeps the cursor's
// own), width characters wide, starting from the default text.  Returns the
// text typed: "1" after Esc, "" when cleared and accepted.
std::string ScaleFactorField(CounterState& st, int row, int col, int width, const std::string& defaultText,
                             FactorSteps steps);

// Writes "SCALE FACTOR =   " and the blank field over the bottom frame line,
// and restores the frame line afterwards.
void ShowFactorPrompt(CounterState& st);
void RestoreBottomFrame(CounterState& st);

}  // namespace velt
