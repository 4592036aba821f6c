/*
 * Totals the entries of the working list and shows them in a window. ComputeDaySums reads the
 * list, gets the weight from its header through ExerciseWeight and stores the totals in st.sums,
 * from which ShowSumsWindow takes its figures. A run that is not silent clears st.sums once the
 * window closes, so a caller that needs the totals afterwards must ask for a silent run.
 */
#include "velt/counter/daysums.h"

#include <cmath>
#include <string>
#include <vector>

#include "velt/charts/foodtable.h"
#include "velt/counter/calfiles.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

// Nearest whole number, a half going to the even one (2.5 -> 2, 3.5 -> 4,
// -0.5 -> 0), whatever the floating-point rounding mode.
double RoundHalfEven(double x) {
  // floor goes downwards for negative numbers too: -0.5 gives -1 with a rest of 0.5, and as -1 is
  // odd the result is 0.
  double down = std::floor(x);
  double rest = x - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

// A blank weight or "0" counts as kBaseWeight. Otherwise the difference from the base is rounded
// and held within kWeightSpan either way, before the cast to int, so a huge number cannot overflow
// it.
int ExerciseWeight(std::string_view weightText) {
  std::string w = WithoutBlanks(weightText);
  if (w.empty() || w == "0") return kBaseWeight;
  double d = RoundHalfEven(ComputedValue(NumericValue(w) - kBaseWeight));
  if (d > kWeightSpan) return kBaseWeight + kWeightSpan;
  if (d < -kWeightSpan) return kBaseWeight - kWeightSpan;
  return kBaseWeight + static_cast<int>(d);
}

void ClearSums(CounterState& st) { st.sums = CounterSums{}; }

// With silent set no window appears and the header's date is not compared; the totals stay in
// st.sums. They are cleared first, so an early return leaves no figures of an earlier run.
void ComputeDaySums(CounterState& st, int silent) {
  ClearSums(st);
  std::string working = WorkingFileName(st);
  if (!FileExists(working)) {
    if (!silent) ShowNoItemsWindow(st.con);
    return;
  }
  std::vector<std::string> lines = ReadLines(working);
  std::string header = lines.empty() ? std::string() : lines[0];
  std::string weight = HeaderWeight(header);
  // The header starts with the stored date in eight characters; a list of another day counts as no
  // items for the day shown.
  if (!silent && LeftText(header, 8) != ToStoredDate(st.CounterDate)) {
    ShowNoItemsWindow(st.con);
    return;
  }
  const double W = ExerciseWeight(weight);

  std::vector<ListEntry> entries;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The next day header ends the block, so entries of a following day are not added.
    if (IsDayHeader(line)) break;
    if (!IsListEntry(line)) continue;  // not an entry: adds nothing
    entries.push_back(SplitListEntry(line));
  }
  st.sums = SumListEntries(entries, W, st.valueWarning);

  if (!silent) {
    ShowSumsWindow(st);
    ClearSums(st);
  }
}

// Window columns of a sum's value and of its unit: the value's field lies
// between them.
constexpr int kSumValueColumn = 32, kSumUnitColumn = 39;

void ShowSumsWindow(CounterState& st) {
  Console& con = st.con;
  const CounterSums& s = st.sums;
  OpenWindow(con, 5, 15, 14, 46, PairAttr(con, 7, 1), 2, 2, 0);
  WriteTitle(con, 2, "Sum of Daily Values for " + st.CounterDate);
  // The two sums are added, so exercise lowers the net only through a minus sign of its own: 2000
  // and -300 give 1700.
  std::string net = NumberText(NumericValue(s.FoodCalories) + NumericValue(s.ExerciseCalories));
  struct Row {
    const char* label;
    const std::string& value;
    const char* unit;
  };
  // The rows refer to the texts in st.sums instead of copying them, so the sums may be cleared
  // only after this window is done.
  const Row rows[] = {
      {"Sum of food calories is", s.FoodCalories, "cals"},
      {"Sum or protein is", s.Protein, "gm"},
      {"Sum of carbohydrates is", s.Carbohydrate, "gm"},
      {"Sum of fat grams is", s.Fat, "gm"},
      {"Sum of cholesterol is", s.Cholesterol, "mg"},
      {"Sum of sodium is", s.Sodium, "mg"},
      {"Sum of potassium is", s.Potassium, "mg"},
      {"Sum of dietary fiber is", s.Fibre, "gm"},
      {"Sum of exercise calories is", s.ExerciseCalories, "cals"},
      {"Net daily calories is", net, "cals"},
  };
  int r = 2;
  for (const Row& row : rows) {
    WriteInWindow(con, r, 4, row.label);
    // The field runs from column 32 up to the unit at column 39, which makes it seven characters
    // wide.
    WriteInWindow(con, r, kSumValueColumn, NumberInField(row.value, kSumUnitColumn - kSumValueColumn));
    WriteInWindow(con, r, kSumUnitColumn, row.unit);
    ++r;
  }
  WriteTitle(con, 5, "[ Press any key.... ]");
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// Waits for a key before it closes, so the caller carries on with its own screen uncovered. File
// management uses it too when a day cannot be recalled.
void ShowNoItemsWindow(Console& con) {
  OpenWindow(con, 10, 30, 5, 43, PairAttr(con, 7, 1), 2, 2, 0);
  WriteInWindow(con, 2, 3, "No items have been selected for today.");
  WriteTitle(con, 5, "[ Press any key.... ]");
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

}  // namespace velt
