// A calorie counter run state on the headless machine, to drive the food
// list browser directly: charts of numbered items, the browse itself and a
// look at the list's rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counterfixture.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/browser.h"
#include "velt/counter/runstate.h"
#include "velt/lib/text.h"

namespace velt::testing {

// Item k of a numbered chart: ITEM "Item k", CALS 10 x k.
inline ItemSpec NumberedItem(int k) {
  return {.item = "Item " + std::to_string(k), .descr1 = "d" + std::to_string(k), .cals = std::to_string(10 * k)};
}

struct Browse {
  Scenario s;
  CounterState st;

  Browse() : st(s.machine) { StartCounterState(st, {.weight = "150"}); }

  // A chart file of the header line and these item lines.
  void Chart(const std::string& name, const std::vector<std::string>& items) const {
    std::vector<std::string> lines = {"header"};
    lines.insert(lines.end(), items.begin(), items.end());
    s.WriteFile(name, lines);
  }
  void NumberedChart(const std::string& name, int n) const {
    std::vector<std::string> items;
    for (int k = 1; k <= n; ++k) items.push_back(ItemLine(NumberedItem(k)));
    Chart(name, items);
  }

  // Runs the browse on the script given so far; every check of the script
  // must have been reached and the browse must have closed its windows.
  void Run(const std::string& name) {
    int windows = st.con.windowCount;
    try {
      BrowseChart(st, name);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the browse kept reading keys\n" << s.Dump();
    }
    EXPECT_TRUE(s.machine.ScriptEmpty()) << "part of the script was never reached";
    EXPECT_EQ(st.con.windowCount, windows);
  }

  // What the list shows.
  std::string PageText() const { return TrimLeading(s.Text(6, 2, 8)); }
  int Page() const { return IntegerValue(s.Text(6, 7, 3)); }
  std::string ItemText(int line) const { return s.Text(7 + line, 2, 20); }
  // The bar line: the one row whose ITEM area is in the bar colours.
  int BarLine() const {
    int found = 0;
    for (int line = 1; line <= kPageLines; ++line)
      if (s.Attr(7 + line, 2) == PairAttr(1)) found = found ? -1 : line;
    return found;
  }
  int PairAttr(int which) const {  // 0: list colours (F0, B7), 1: bar colours (F7, B1)
    return which ? MakeAttr(st.con.FgColor[7], st.con.BgColor[1]) : MakeAttr(st.con.FgColor[0], st.con.BgColor[7]);
  }
  bool Tagged(int line) const { return s.Char(7 + line, 1) == 0x10; }
};

}  // namespace velt::testing
