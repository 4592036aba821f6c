// A food chart as the food table editor edits it: the header line and the
// item lines (at most 300), the untouched ones kept byte for byte; the
// checks a typed item must pass; copying an item from another chart with
// a portion factor.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "velt/charts/foodtable.h"
#include "velt/lib/itemline.h"

namespace velt {

// The fields of an item as the editor's form shows them: the column
// heading, what it holds, and how many characters it takes (the widths of
// the food list's columns).
struct FieldShape {
  const char* heading;
  const char* meaning;
  int width;
  bool number;
};
const std::array<FieldShape, kItemFields>& ItemFieldShapes();

// ITEM of every item of an exercise chart.
inline constexpr const char* kExerciseItem = "Exercise";

struct ChartFile {
  std::string fileName;
  bool found = false;               // on disk when loaded
  std::string header;               // line 1, kept as it stands
  std::vector<std::string> items;   // item lines in file order
  int unreadable = 0;               // item lines that are no complete item line
  bool overfull = false;            // the file holds more than 300 item lines
  bool exercise = false;            // the user's exercise chart
};

// Reads a chart (a missing file gives an empty chart).  An item line that
// does not read back the same after splitting and joining is unreadable;
// it is shown as far as its fields go and written back unchanged.
ChartFile LoadChartFile(const std::string& fileName);
// True for a chart that does not read whole (lines that are no complete
// item, or more than 300 items, of which only the first 300 are kept):
// the caller asks before it writes it.
bool NeedsConfirmBeforeSave(const ChartFile& chart);
// True for a file on disk that reads as a food chart: a header line and
// nothing else, or a first item line that opens with 01h.  A file of
// another kind (another user's list, a print file) is never taken into
// the index, so it can never be written over as a chart.
bool IsFoodChartFile(const std::string& fileName);
// Writes the chart in one step: the header, then the items.
void SaveChartFile(const ChartFile& chart);
// The header line of a new chart.
std::string NewChartHeader(const std::string& title);

// A typed field as it is stored: commas as the comma code, and no byte
// that could break the line (marker bytes, CR, LF, other control bytes).
std::string StoredField(const std::string& typed);

// Why an item cannot be stored ("" when it can): a name, every text
// within its column, every number field empty or a number that fits its
// column; in the exercise chart ITEM is "Exercise".
// `where` is set to the field the problem is in.
std::string ItemProblem(const ItemFields& fields, bool exercise, int* where = nullptr);

// An item copied from another chart, scaled by the factor text, its texts
// cut to their columns; empty, with the reason in `problem`, when the
// factor is no number above 0 or a scaled value does not fit its column.
std::string CopiedItem(const std::string& line, const std::string& factor, std::string& problem);

}  // namespace velt
