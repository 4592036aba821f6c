#include "velt/counter/listeditor.h"

#include "velt/charts/foodtable.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/tagging.h"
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

// CounterDate from the working list's day header, when it holds a date.
void TakeCounterDate(CounterState& st, const std::string& header) {
  if (header.size() >= 8 && IsDayHeader(header)) st.CounterDate = ToShownDate(LeftText(header, 8));
}

void ShowMessage(CounterState& st, int rows, const char* line2, const char* line3) {
  Console& con = st.con;
  OpenWindow(con, 10, 15, rows, 50, PairAttr(con, 0, 3), 2, 2, 0);
  WriteCentered(con, 2, line2);
  if (line3) WriteCentered(con, 3, line3);
  WriteTitle(con, 5, "[ Press any key.... ]");
  ParkCursor(con);
}

}  // namespace

bool BuildEditFile(CounterState& st) {
  std::string working = WorkingFileName(st);
  if (!FileExists(working)) {
    ShowMessage(st, 5, "No items have been selected for today.", nullptr);
    WaitForOrdinaryKey(st.con);
    CloseWindow(st.con);
    return false;
  }
  std::vector<std::string> lines = ReadLines(working);
  std::vector<std::string> edit;
  edit.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      TakeCounterDate(st, lines[0]);
      edit.push_back(lines[0]);
      continue;
    }
    // Only entries are items of the list; a line that is none is passed
    // over here and by the scale-again, which counts the same way.
    if (!IsListEntry(lines[i])) continue;
    ListEntry e = SplitListEntry(lines[i]);
    edit.push_back(ScaleItemLine(e.itemLine, e.factor, st.valueWarning));
  }
  ReplaceFileLines(kEditFile, edit);
  return true;
}

void ScaleAgain(CounterState& st, const BrowseState& b) {
  ShowFactorPrompt(st);
  std::string typed = ScaleFactorField(st, kPromptRow, kFactorColumn, kFactorWidth, kDefaultFactor,
                                       FactorSteps::Tenths);
  double f = NumericValue(typed);

  std::string working = WorkingFileName(st);
  if (!FileExists(working)) return;
  std::vector<std::string> lines = ReadLines(working);
  if (lines.empty()) return;
  const int target = BrowseState::ItemNumber(b.page, b.line);
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  kept.push_back(lines[0]);
  TakeCounterDate(st, lines[0]);
  int item = 0, entriesKept = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!IsListEntry(lines[i])) {
      kept.push_back(lines[i]);  // no item: kept as it stands, not counted
      continue;
    }
    ListEntry e = SplitListEntry(lines[i]);
    if (++item == target) {
      if (f == 0) continue;
      e.factor = DecimalText(ComputedValue(f * NumericValue(e.factor)));
    }
    kept.push_back(JoinListEntry(e.itemLine, WithoutBlanks(e.factor)));
    ++entriesKept;
  }
  // The whole list is replaced in one step: a failure leaves the list as it
  // was before the scale-again or as it is after it.
  ReplaceFileLines(working, kept);

  if (entriesKept == 0) {
    ShowMessage(st, 6, "You have recorded a weight for today, but", "no items have been selected for today.   ");
    WaitForAnyKeyOrMouse(st.con);
    CloseWindow(st.con);
  }
}

void ShowValueWarning(CounterState& st) {
  Console& con = st.con;
  OpenWindow(con, 15, 20, 9, 40, PairAttr(con, 0, 3), 1, 1, 1);
  WriteCentered(con, 2, "W A R N I N G");
  WriteCentered(con, 3, "One or more of the food values");
  WriteCentered(con, 4, "may be too large.   Check your");
  WriteCentered(con, 5, "QUA values for accuracy. Press");
  WriteCentered(con, 6, "V  for a verbose  item listing.");
  WriteTitle(con, 5, "[ Press any key to continue ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
  st.valueWarning.raised = false;
}

}  // namespace velt
