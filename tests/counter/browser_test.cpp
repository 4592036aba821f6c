// The food list browser: the screen it draws, the paging rules with the
// from-arrow moves, the partial redraw, the verbose panel and the help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsefixture.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Browse;
using testing::ItemLine;
using testing::ItemSpec;

// Nothing queued on the scenario happens until Run starts the browser. Keys and Then checks are
// played in the order they were queued, so a check sees the screen as the keys before it left it,
// and the closing Esc is what lets Run return.
TEST(Browser, ShowsTheChartAndLeavesOnEsc) {
  Browse b;
  b.NumberedChart("fruit.dat", 3);
  // Taken before Run, so it holds what the browser is about to cover; the same row must be back
  // once the browser has closed.
  std::string before = b.s.Row(2);
  b.s.Then([&] {
    // Row gives a zero-based string, so position 28 is screen column 29, while Text, Attr and Char
    // count rows and columns from 1.
    EXPECT_EQ(b.s.Row(2).find("FOOD TABLE FILE FRUIT.DAT"), 28u) << b.s.Dump();
    // The widths add up to a full row: seven rules plus 20 + 19 + 19 + 3 + 8 + 4 = 80. The rules
    // therefore stand in columns 1, 22, 42, 62, 66, 75 and 80, which the column numbers in the
    // checks below rely on.
    EXPECT_EQ(b.s.Row(5), std::string("\xC9") + std::string(20, '\xCD') + "\xCB" + std::string(19, '\xCD') + "\xCB" +
                              std::string(19, '\xCD') + "\xCB\xCD\xCD\xCD\xCB" + std::string(8, '\xCD') + "\xCB" +
                              std::string(4, '\xCD') + "\xBB");
    EXPECT_EQ(b.s.Text(6, 1, 20), "\xBA" "PAGE  1   ITEM     ");
    // The literal is split before "CALS" because a hex escape takes every hex digit that follows
    // it; unsplit, the C and the A would become part of the escape. The same holds for the other
    // split strings here.
    EXPECT_EQ(b.s.Text(6, 22, 59), "\xBA      DESCR1       \xBA      DESCR2       \xBAQUA\xBA  UNITS \xBA" "CALS\xBA");
    EXPECT_EQ(b.s.Row(8), "\xBAItem 1              \xBA" "d1                 \xBA                   \xBA"
                          "1  \xBA" "each    \xBA" "10  \xBA");
    EXPECT_EQ(b.s.Text(8, 2, 20), "Item 1              ");
    EXPECT_EQ(b.s.Text(8, 23, 2), "d1");
    EXPECT_EQ(b.s.Text(8, 63, 3), "1  ");
    EXPECT_EQ(b.s.Text(8, 67, 8), "each    ");
    EXPECT_EQ(b.s.Text(8, 76, 4), "10  ");
    EXPECT_EQ(b.s.Text(10, 2, 6), "Item 3");
    EXPECT_EQ(b.s.Text(11, 2, 20), std::string(20, ' '));
    EXPECT_EQ(b.BarLine(), 1);
    EXPECT_EQ(b.s.Attr(6, 2), b.PairAttr(1));
    EXPECT_EQ(b.s.Row(24).find("F1 = help    V = verbose toggle    Space Bar = tag item     ESC = quit"), 4u);
    EXPECT_EQ(b.s.Row(23).substr(0, 22), std::string("\xC8") + std::string(20, '\xCD') + "\xCA");
  });
  b.s.Esc();
  b.Run("fruit.dat");
  EXPECT_EQ(b.s.Row(2), before);
  EXPECT_EQ(b.s.Row(8), std::string(80, ' '));
}

// Each quit key needs its own browser, because the one before has already ended. With a mouse the
// hint names the left button instead of the space bar, and the padding shrinks from five blanks to
// three, so ESC keeps its column.
TEST(Browser, QuitKeysAndTheMouseStatusLine) {
  for (char quit : {'q', 'Q', '\x1b'}) {
    Browse b;
    b.s.machine.mousePresent = true;
    b.st.con.mouseActive = true;
    b.NumberedChart("fruit.dat", 3);
    b.s.Then([&] {
      EXPECT_NE(b.s.Row(24).find("F1 = help    V = verbose toggle    Left Button = tag item   ESC = quit"),
                std::string::npos);
    });
    b.s.Key(static_cast<unsigned char>(quit));
    b.Run("fruit.dat");
  }
}

// No key is queued, so Run must return without waiting for one in both cases. The zero-length file
// is also gone afterwards, whereas a chart that merely has no items does open, as the last paging
// case shows.
TEST(Browser, AChartTheFileTestDoesNotFindShowsNothing) {
  Browse b;
  b.s.WriteRaw("empty.dat", "");
  std::string before = b.s.Dump();
  b.Run("nosuch.dat");
  b.Run("empty.dat");
  EXPECT_EQ(b.s.Dump(), before);
  EXPECT_FALSE(b.s.Exists("empty.dat"));
}

// ---- the move rules -----------------------------------------------------------

struct Step {
  // The extended key to press; page and line are where the bar must stand after it.
  unsigned char scan;
  int page, line;
};
// The steps of a case run in one browser, each starting from where the step before left the bar,
// so adding or removing a step shifts the expected positions of those after it.
struct PagingCase {
  const char* what;
  int items;
  std::vector<Step> steps;
};

TEST(Browser, PagingRules) {
  using namespace keys;
  const std::vector<PagingCase> cases = {
      {"15 items: one page, Down on line 15 stays", 15,
       {{End, 1, 15}, {Down, 1, 15}, {PgDn, 1, 15}, {Up, 1, 14}, {Home, 1, 1}, {Up, 1, 1}}},
      {"16 items: Down from line 15 opens page 2 on line 1, where Down does nothing", 16,
       {{PgDn, 1, 15}, {Down, 2, 1}, {Down, 2, 1}, {PgDn, 2, 1}, {Up, 1, 15}}},
      {"30 items: End shows page 2, line 15", 30, {{End, 2, 15}, {Down, 2, 15}, {Home, 1, 1}}},
      {"31 items: End shows page 3, line 1; Up on line 1 of a page goes to line 15 before it", 31,
       {{End, 3, 1}, {Up, 2, 15}, {Up, 2, 14}}},
      {"45 items: PgDn and PgUp pairs", 45,
       {{Down, 1, 2}, {Down, 1, 3}, {PgDn, 1, 15}, {PgDn, 2, 15}, {PgUp, 2, 1}, {PgUp, 1, 1}, {PgUp, 1, 1}}},
      {"45 items: PgDn onto the last page keeps line 15, PgUp from line 1 keeps line 1", 45,
       {{PgDn, 1, 15}, {PgDn, 2, 15}, {PgDn, 3, 15}, {PgUp, 3, 1}, {PgUp, 2, 1}, {Down, 2, 2}, {PgUp, 2, 1}}},
      {"20 items: PgDn onto a short last page goes to its last line", 20,
       {{PgDn, 1, 15}, {PgDn, 2, 5}, {Up, 2, 4}, {PgDn, 2, 5}, {Down, 2, 5}, {PgUp, 2, 1}, {PgUp, 1, 1}}},
      {"no items: one empty page, the bar on line 1", 0, {{Down, 1, 1}, {End, 1, 1}, {PgDn, 1, 1}, {Up, 1, 1}}},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Browse b;
    b.NumberedChart("chart.dat", c.items);
    b.s.Then([&] {
      EXPECT_EQ(b.Page(), 1);
      EXPECT_EQ(b.BarLine(), 1);
    });
    for (const Step& step : c.steps) {
      // The step is captured by value because the check runs inside Run, after this loop variable
      // is gone; the browser outlives Run and can be captured by reference.
      b.s.Scan(step.scan).Then([&b, step] {
        EXPECT_EQ(b.Page(), step.page) << "after scan " << int(step.scan);
        EXPECT_EQ(b.BarLine(), step.line) << "after scan " << int(step.scan);
        int k = 15 * step.page - 15 + step.line;
        // The row is compared only when it shows an item, so the empty chart passes through here
        // unchecked. "Item " fills columns 2 to 6, which puts the number at column 7.
        if (k >= 1 && k <= 45 && b.s.Text(7 + step.line, 2, 5) == "Item ") {
          EXPECT_EQ(IntegerValue(b.s.Text(7 + step.line, 7, 3)), k);
        }
        // The hardware cursor stays hidden and parked in the top left corner after every move;
        // only the bar shows the position.
        EXPECT_FALSE(b.s.machine.cursorVisible);
        EXPECT_EQ(b.s.machine.cursorRow, 1);
        EXPECT_EQ(b.s.machine.cursorCol, 1);
      });
    }
    b.s.Esc();
    b.Run("chart.dat");
  }
}

TEST(Browser, ALastPageShowsBlankRowsBelowItsItems) {
  Browse b;
  b.NumberedChart("chart.dat", 17);
  b.s.Scan(keys::End).Then([&] {
    EXPECT_EQ(b.s.Text(8, 2, 7), "Item 16");
    EXPECT_EQ(b.s.Text(9, 2, 7), "Item 17");
    for (int line = 3; line <= 15; ++line)
      EXPECT_EQ(b.s.Row(7 + line), "\xBA" + std::string(20, ' ') + "\xBA" + std::string(19, ' ') + "\xBA" +
                                       std::string(19, ' ') + "\xBA   \xBA        \xBA    \xBA");
    EXPECT_EQ(b.s.Text(10, 2, 20), std::string(20, ' '));
    EXPECT_EQ(b.s.Text(22, 76, 4), "    ");
  });
  b.s.Esc();
  b.Run("chart.dat");
}

// A bar move redraws only the rows from the old to the new bar line: a mark
// left in another row survives it, and a page change draws it over.
TEST(Browser, ABarMoveRedrawsOnlyTheRowsBetweenTheOldAndNewBarLine) {
  Browse b;
  b.NumberedChart("chart.dat", 30);
  auto mark = [&](int row) {
    // Cells are counted from zero, row by row, 80 to a row: row 8 gives 7 * 80 + 30 = 590, which
    // is column 31 when counted from 1, the column that marked reads.
    b.s.machine.Cells()[static_cast<size_t>((row - 1) * 80 + 30)].ch = '#';
  };
  auto marked = [&](int row) { return b.s.Char(row, 31) == '#'; };
  b.s.Then([&] {
    for (int row = 8; row <= 22; ++row) mark(row);
  });
  b.s.Scan(keys::Down).Then([&] {
    EXPECT_FALSE(marked(8));
    EXPECT_FALSE(marked(9));
    for (int row = 10; row <= 22; ++row) EXPECT_TRUE(marked(row)) << row;
  });
  // The marks are set again because the Down above wiped two of them, and the next check needs
  // every row marked.
  b.s.Then([&] {
    for (int row = 8; row <= 22; ++row) mark(row);
  });
  b.s.Scan(keys::PgDn).Then([&] {  // line 2 to line 15 on the same page
    EXPECT_TRUE(marked(8));
    for (int row = 9; row <= 22; ++row) EXPECT_FALSE(marked(row)) << row;
    // The bar move has cleared rows 9 to 22, so a new mark is put among them for the page change
    // to draw over; row 8 still carries its old one.
    mark(12);
  });
  b.s.Scan(keys::Down).Then([&] {  // a page change draws every row
    EXPECT_EQ(b.Page(), 2);
    for (int row = 8; row <= 22; ++row) EXPECT_FALSE(marked(row)) << row;
  });
  b.s.Esc();
  b.Run("chart.dat");
}

// A minus sign takes column 75, where the rule normally stands, so that the digits still begin in
// column 76. Exercise, Apple, 13 numbered items and Bread make 16, which puts Bread on page 2 in
// the very row Exercise had, where a rule that was not redrawn would show.
TEST(Browser, NegativeCaloriesStandOneColumnLeftAndThePageDrawRestoresTheRule) {
  Browse b;
  std::vector<std::string> items;
  items.push_back(ItemLine({.item = "Exercise", .descr1 = "Running", .cals = "-300"}));
  items.push_back(ItemLine({.item = "Apple", .cals = "80"}));
  for (int k = 3; k <= 15; ++k) items.push_back(ItemLine(testing::NumberedItem(k)));
  items.push_back(ItemLine({.item = "Bread", .cals = "70"}));
  b.Chart("chart.dat", items);
  b.s.Then([&] {
    EXPECT_EQ(b.s.Text(8, 75, 5), "-300 ");
    EXPECT_EQ(b.s.Text(9, 75, 5), "\xBA" "80  ");
  });
  b.s.Scan(keys::PgDn).Scan(keys::Down).Then([&] {
    EXPECT_EQ(b.Page(), 2);
    EXPECT_EQ(b.s.Text(8, 75, 5), "\xBA" "70  ");
    EXPECT_EQ(b.s.Char(8, 1), 0xBA);
  });
  b.s.Esc();
  b.Run("chart.dat");
}

// Commas are stored as code 0x15, and both the table and the verbose panel have to turn it back
// into a comma.
TEST(Browser, TheCommaCodeShowsAsAComma) {
  Browse b;
  b.Chart("chart.dat", {ItemLine({.item = "Beans\x15 baked", .descr1 = "canned\x15 plain", .units = "cup\x15 x"})});
  b.s.Then([&] {
    EXPECT_EQ(b.s.Text(8, 2, 12), "Beans, baked");
    EXPECT_EQ(b.s.Text(8, 23, 13), "canned, plain");
    EXPECT_EQ(b.s.Text(8, 67, 6), "cup, x");
  });
  b.s.Press("v").Then([&] { EXPECT_EQ(b.s.Text(2, 2, 12), "Beans, baked"); });
  b.s.Esc();
  b.Run("chart.dat");
}

// The table cuts the item to 20 characters and the units to 8. The verbose panel gives the item
// 26, from column 2 to its rule in column 28.
TEST(Browser, LongTextsAreCutToTheirColumns) {
  Browse b;
  b.Chart("chart.dat", {ItemLine({.item = "An item name of thirty letters", .descr1 = "A first description too long",
                                  .units = "tablespoons"})});
  b.s.Then([&] {
    EXPECT_EQ(b.s.Text(8, 1, 23), "\xBA" "An item name of thir\xBA" "A");
    EXPECT_EQ(b.s.Text(8, 42, 1), "\xBA");
    EXPECT_EQ(b.s.Text(8, 66, 10), "\xBAtablespo\xBA");
  });
  b.s.Press("v").Then([&] { EXPECT_EQ(b.s.Text(2, 1, 29), "\xBA" "An item name of thirty let\xBA" "1"); });
  b.s.Esc();
  b.Run("chart.dat");
}

TEST(Browser, TheVerbosePanelShowsEveryFieldOfTheBarItem) {
  Browse b;
  b.Chart("chart.dat",
          {ItemLine({.item = "Milk", .descr1 = "whole", .descr2 = "3.3% fat", .qua = "1", .units = "cup", .cals = "150",
                     .pro = "8", .crb = "11.4", .fat = "8.2", .chl = "33", .sod = "120", .pot = "370", .fib = "0"}),
           ItemLine({.item = "Exercise", .descr1 = "Walking", .qua = "1", .units = "hour", .cals = "-280"})});
  // Row 2 is read in a check, not before Run, because the table title is on screen only while the
  // browser runs; the panel covers it and must give it back.
  std::string title;
  b.s.Then([&] { title = b.s.Row(2); });
  b.s.Press("V").Then([&] {
    EXPECT_EQ(b.s.Text(1, 1, 46), "\xC9" + std::string(10, '\xCD') + "ITEM" + std::string(12, '\xCD') +
                                      "\xCBQUA\xCB\xCDUNITS\xCD\xCD\xCB" "CALS\xCB");
    EXPECT_EQ(b.s.Text(1, 46, 35), "\xCBPRO\xCD\xCB" "CRB\xCD\xCB" "FAT\xCD\xCB" "CHL\xCD\xCBSOD\xCD\xCBPOT\xCD\xCB" "FIB\xBB");
    EXPECT_EQ(b.s.Text(2, 2, 4), "Milk");
    EXPECT_EQ(b.s.Text(3, 3, 5), "whole");
    EXPECT_EQ(b.s.Text(4, 3, 8), "3.3% fat");
    EXPECT_EQ(b.s.Text(2, 28, 18), "\xBA" "1  \xBA" "cup     \xBA" "150 ");
    EXPECT_EQ(b.s.Text(2, 46, 35), "\xBA" "8   \xBA" "11.4\xBA" "8.2 \xBA" "33  \xBA" "120 \xBA" "370 \xBA" "0  \xBA");
    EXPECT_EQ(b.s.Text(5, 28, 1), "\xCA");
    EXPECT_EQ(b.s.Attr(2, 2), b.PairAttr(1));
    EXPECT_EQ(b.s.Attr(2, 28), b.PairAttr(0));
  });
  b.s.Scan(keys::Down).Then([&] {
    EXPECT_EQ(b.s.Text(2, 2, 9), "Exercise ");
    // The panel also moves a negative value one column left, over the rule in column 41, and going
    // back up to Milk must bring that rule back.
    EXPECT_EQ(b.s.Text(2, 41, 6), "-280 \xBA");
  });
  b.s.Scan(keys::Up).Then([&] {
    EXPECT_EQ(b.s.Text(2, 2, 5), "Milk ");
    EXPECT_EQ(b.s.Text(2, 41, 6), "\xBA" "150 \xBA");
  });
  b.s.Press("v").Then([&] { EXPECT_EQ(b.s.Row(2), title); });
  b.s.Esc();
  b.Run("chart.dat");
}

// End changes the page while the panel is open, so the panel has to follow the bar to item 20. Esc
// then closes both, and row 1 must look as it did before the browser opened.
TEST(Browser, TheVerbosePanelStaysOpenAcrossPagesAndClosesOnQuit) {
  Browse b;
  b.NumberedChart("chart.dat", 20);
  std::string under = b.s.Row(1);
  b.s.Press("v").Scan(keys::End).Then([&] {
    EXPECT_EQ(b.Page(), 2);
    EXPECT_EQ(b.s.Text(2, 2, 7), "Item 20");
  });
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_EQ(b.s.Row(1), under);
}

TEST(Browser, HelpWindowsForTheChartAndTheEditor) {
  Browse b;
  b.NumberedChart("chart.dat", 3);
  std::string row10;
  b.s.Then([&] { row10 = b.s.Row(10); });
  b.s.Scan(keys::F1).Then([&] {
    EXPECT_NE(b.s.Row(5).find("HELP FOR CALORY COUNTER ROUTINE"), std::string::npos) << b.s.Dump();
    EXPECT_NE(b.s.Row(7).find("   Up Arrow        Move bar up one line     "), std::string::npos);
    EXPECT_NE(b.s.Row(15).find("   Esc             Quit This Food List      "), std::string::npos);
    EXPECT_NE(b.s.Row(16).find("   Space Bar       Tag Selected Items       "), std::string::npos);
    EXPECT_NE(b.s.Row(18).find("[ Press any key to continue ]"), std::string::npos);
  });
  // Any key closes the help; row 10 lies under the window and shows whether the table is restored.
  b.s.Press("x").Then([&] { EXPECT_EQ(b.s.Row(10), row10); });
  b.s.Esc();
  b.Run("chart.dat");
}

TEST(Browser, AChartOfMoreThan300ItemsShowsTheFirst300) {
  Browse b;
  b.NumberedChart("big.dat", 310);
  b.s.Scan(keys::End).Then([&] {
    EXPECT_EQ(b.Page(), 20);
    EXPECT_EQ(b.BarLine(), 15);
    EXPECT_EQ(b.s.Text(22, 2, 8), "Item 300");
  });
  b.s.Esc();
  b.Run("big.dat");
}

}  // namespace
}  // namespace velt
