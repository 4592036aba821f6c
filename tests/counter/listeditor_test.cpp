// The list editor: the day's list scaled in the browser, scale-again (the
// factor multiplied, 0 removing exactly one entry), its windows, the
// warning shown once, the fresh start on page 1, and the working list
// replaced in one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsefixture.h"
#include "filefault.h"
#include "velt/counter/listeditor.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"

namespace velt {
namespace {

using testing::Browse;
using testing::InjectFileFault;
using testing::ItemLine;
using testing::ItemSpec;
using testing::NumberedItem;
using Lines = std::vector<std::string>;

using testing::Entry;
// The factor goes into the entry as text, exactly as given, so a test can also put blanks such as
// " 2" in it.
std::string Numbered(int k, const std::string& factor) { return Entry(NumberedItem(k), factor); }

TEST(ListEditor, ShowsTheDaysListScaledWithItsTitleAndStatusLine) {
  Browse b;
  // The first line is the day's header, stored date and weight; each line after it is one entry,
  // an item line followed by its factor.
  b.s.WriteFile("ANNA.T01", {"93/12/20,152", Entry({.item = "Bread", .qua = "1", .cals = "105"}, "2"),
                             Entry({.item = "Exercise", .descr1 = "Walking", .cals = "280"}, "1.5")});
  b.s.Then([&] {
    EXPECT_NE(b.s.Row(2).find("EDIT 12/20/93 CALORIE COUNTER LIST FOR ANNA"), std::string::npos) << b.s.Dump();
    EXPECT_EQ(b.s.Text(8, 2, 5), "Bread");
    EXPECT_EQ(b.s.Text(8, 63, 3), "2  ");
    // The literal is split because a hex escape takes in every hex digit after it, so \xBA210
    // would be read as one number. The value is 105 x 2 = 210.
    EXPECT_EQ(b.s.Text(8, 75, 5), "\xBA" "210 ");
    // Exercise calories show as negative, 280 x 1.5 = 420, with the sign in the column where the
    // row above has its separator. The header's weight of 152 does not enter into it.
    EXPECT_EQ(b.s.Text(9, 75, 5), "-420 ");
    EXPECT_NE(b.s.Row(24).find("F1 = help         F2 = scale again       V = verbose toggle    ESC = quit"),
              std::string::npos);
  });
  b.s.Scan(keys::F1).Then([&] {
    EXPECT_NE(b.s.Row(5).find("HELP FOR CALORY COUNTER EDITOR"), std::string::npos);
    EXPECT_NE(b.s.Row(16).find("   F2              Scale Item Again         "), std::string::npos);
  });
  b.s.Press(" ").Esc();
  b.Run("EDIT");
  // The day comes from the list's own header, turned from the stored 93/12/20 into the shown form.
  EXPECT_EQ(b.st.CounterDate, "12/20/93");
  EXPECT_EQ(b.s.Lines("EDIT")[0], "93/12/20,152");
  // The next browse removes the editor's working file.
  b.NumberedChart("chart.dat", 1);
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_FALSE(b.s.Exists("EDIT"));
}

TEST(ListEditor, TheMouseStatusLine) {
  Browse b;
  b.st.con.mouseActive = true;
  b.s.WriteFile("ANNA.T01", {"93/12/21,150", Numbered(1, "1")});
  b.s.Then([&] {
    EXPECT_NE(b.s.Row(24).find("F1 = help    Left Button = scale again   V = verbose toggle    ESC = quit"),
              std::string::npos);
  });
  b.s.Esc();
  b.Run("EDIT");
}

TEST(ListEditor, ScalingAgainMultipliesTheFactor) {
  Browse b;
  b.s.WriteFile("ANNA.T01", {"93/12/21,150", Numbered(1, "1"), Entry({.item = "Bread", .cals = "105"}, "2")});
  // The window offers 1.0, not the 2 that Bread already has, because what is typed multiplies the
  // old factor.
  b.s.Scan(keys::Down).Enter().Then([&] {
    EXPECT_EQ(b.s.Text(23, 48, 22), "SCALE FACTOR =   1.0  ");
  });
  b.s.Scan(keys::CtrlEnd).Press("1.5").Enter().Then([&] {
    EXPECT_EQ(b.BarLine(), 1);
    EXPECT_EQ(b.s.Text(9, 76, 4), "315 ");  // 3 x 105
  });
  b.s.Esc();
  b.Run("EDIT");
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150", Numbered(1, "1"), Entry({.item = "Bread", .cals = "105"}, "3")}));
}

TEST(ListEditor, FactorZeroRemovesExactlyTheEntryUnderTheBar) {
  Browse b;
  Lines list = {"93/12/21,150"};
  for (int k = 1; k <= 18; ++k) list.push_back(Numbered(k, "1"));
  b.s.WriteFile("ANNA.T01", list);
  // Entry 17: page 2, line 2.  F2 scales again like Enter.
  b.s.Scan(keys::End).Scan(keys::Up).Scan(keys::F2).Scan(keys::CtrlEnd).Press("0").Enter().Then([&] {
    EXPECT_EQ(b.Page(), 1);
    EXPECT_EQ(b.BarLine(), 1);
  });
  b.s.Esc();
  b.Run("EDIT");
  // Index 0 is the header, so index 17 is entry 17.
  list.erase(list.begin() + 17);
  EXPECT_EQ(b.s.Lines("ANNA.T01"), list);
}

TEST(ListEditor, EscScalesByOneAndRemovesBlanksFromEveryFactor) {
  Browse b;
  b.s.WriteFile("ANNA.T01", {"93/12/21,150", Numbered(1, " 2"), Numbered(2, "1. 5"), Numbered(3, ".5")});
  // The first Esc closes the factor window and counts as a factor of 1, the second leaves the
  // editor. Entries 2 and 3 are not scaled, yet the rewrite takes the blank out of "1. 5"; ".5"
  // stays as written and gains no leading zero.
  b.s.Enter().Esc().Esc();
  b.Run("EDIT");
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150", Numbered(1, "2"), Numbered(2, "1.5"), Numbered(3, ".5")}));
}

TEST(ListEditor, RemovingTheLastEntryLeavesTheWeightAndSaysSo) {
  Browse b;
  b.s.WriteFile("ANNA.T01", {"93/12/21,150", Numbered(1, "1")});
  // Enter on the emptied field counts as 0 and removes the entry. The header stays in the file,
  // which is why the message still speaks of a recorded weight.
  b.s.Enter().Scan(keys::CtrlEnd).Enter().Then([&] {
    EXPECT_NE(b.s.Row(12).find("You have recorded a weight for today, but"), std::string::npos) << b.s.Dump();
    EXPECT_NE(b.s.Row(13).find("no items have been selected for today.   "), std::string::npos);
    EXPECT_NE(b.s.Row(15).find("[ Press any key.... ]"), std::string::npos);
  });
  b.s.Press("x").Then([&] {
    EXPECT_EQ(b.s.Text(8, 2, 20), std::string(20, ' '));
    EXPECT_FALSE(b.s.ScreenHas("You have recorded"));
  });
  b.s.Esc();
  b.Run("EDIT");
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150"}));
}

TEST(ListEditor, NoWorkingListSaysNoItemsAndReturns) {
  Browse b;
  // Taken before the run, to show at the end that the message window gave the screen back.
  std::string before = b.s.Row(11);
  b.s.Then([&] {
    EXPECT_NE(b.s.Row(12).find("No items have been selected for today."), std::string::npos) << b.s.Dump();
    EXPECT_NE(b.s.Row(14).find("[ Press any key.... ]"), std::string::npos);
  });
  b.s.Scan(keys::Down).Press("x");  // a movement does not close it, a key does
  b.Run("EDIT");
  EXPECT_EQ(b.s.Row(11), before);
  EXPECT_FALSE(b.s.Exists("EDIT"));
}

TEST(ListEditor, TheValueWarningShowsOnceAfterTheFirstRowsWhicheverPageHoldsTheValue) {
  Browse b;
  Lines list = {"93/12/21,150"};
  for (int k = 1; k <= 17; ++k) list.push_back(Numbered(k, "1"));
  // The stored 5000 becomes 10000 only through the factor 2, so the warning has to look at scaled
  // values, and at entries beyond the page on screen.
  list.push_back(Entry({.item = "Cheese", .pro = "5000"}, "2"));  // PRO 10000 on page 2
  b.s.WriteFile("ANNA.T01", list);
  b.s.Then([&] {
    EXPECT_EQ(b.s.Text(8, 2, 6), "Item 1");
    EXPECT_NE(b.s.Row(17).find("W A R N I N G"), std::string::npos) << b.s.Dump();
    EXPECT_NE(b.s.Row(21).find("V  for a verbose  item listing."), std::string::npos);
  });
  b.s.Press("x").Then([&] { EXPECT_FALSE(b.s.ScreenHas("W A R N I N G")); });
  // Going to the very row that holds the value must not bring the warning up a second time.
  b.s.Scan(keys::End).Press("v").Then([&] {
    EXPECT_FALSE(b.s.ScreenHas("W A R N I N G"));
    EXPECT_EQ(b.s.Text(2, 2, 6), "Cheese");
    EXPECT_EQ(b.s.Text(2, 47, 5), "10000");
  });
  b.s.Esc();
  b.Run("EDIT");
}

TEST(ListEditor, AScaleAgainStartsOverOnPageOneWithThePanelClosed) {
  Browse b;
  Lines list = {"93/12/21,150"};
  for (int k = 1; k <= 20; ++k) list.push_back(Numbered(k, "1"));
  b.s.WriteFile("ANNA.T01", list);
  std::string title;
  // Row 2 holds the title only while the verbose panel is closed, since the open panel writes the
  // item's name there. Finding the same row again after the scaling proves that the panel has
  // gone.
  b.s.Then([&] { title = b.s.Row(2); });
  b.s.Press("v").Scan(keys::End).Enter().Press("2").Enter().Then([&] {
    EXPECT_EQ(b.s.Row(2), title);
    EXPECT_EQ(b.Page(), 1);
    EXPECT_EQ(b.BarLine(), 1);
  });
  b.s.Esc();
  b.Run("EDIT");
  EXPECT_EQ(b.s.Lines("ANNA.T01").back(), Numbered(20, "2"));
}

// The working list is replaced in one step: a failure at any write leaves
// it as before or as after the scale-again.
TEST(ListEditor, AFailureAtAnyWriteLeavesTheListAsBeforeOrAsAfter) {
  const Lines before = {"93/12/21,150", Numbered(1, "2"), Numbered(2, "1"), Numbered(3, "1")};
  const Lines scaled = {"93/12/21,150", Numbered(1, "3"), Numbered(2, "1"), Numbered(3, "1")};
  const Lines removed = {"93/12/21,150", Numbered(1, "2"), Numbered(3, "1")};
  bool sawFailure = false, sawSuccess = false;
  // The number is how many writes succeed before one fails. Low numbers hit the replacement of the
  // list, and high ones are never reached, so those runs succeed.
  for (long fault = 0; fault < 8; ++fault) {
    for (bool removing : {false, true}) {
      Browse b;
      b.s.WriteFile("ANNA.T01", before);
      if (removing) b.s.Scan(keys::Down).Enter().Scan(keys::CtrlEnd).Press("0").Enter().Esc();
      else b.s.Enter().Scan(keys::CtrlEnd).Press("1.5").Enter().Esc();
      // Set only after the list is written, so that the test's own set-up uses up none of the
      // count.
      InjectFileFault(fault);
      bool failed = false;
      try {
        BrowseChart(b.st, "EDIT");
      } catch (const VeltError&) {
        failed = true;
      }
      // Switched off before the checks and before the next round writes its list.
      InjectFileFault(-1);
      (failed ? sawFailure : sawSuccess) = true;
      Lines now = b.s.Lines("ANNA.T01");
      const Lines& after = removing ? removed : scaled;
      // A failed run may leave either list but never a mixture or a shortened file; a run that
      // succeeded must leave the new one.
      EXPECT_TRUE(now == before || now == after) << "fault after " << fault << " writes";
      if (!failed) {
        EXPECT_EQ(now, after);
      }
      // The temporary file must be gone after a failure too, not just after a finished
      // replacement.
      EXPECT_FALSE(b.s.Exists("TEMP"));
    }
  }
  // Both flags guard the loop's range: without a failure no fault reached a write, and without a
  // success the range ended too early to see the whole replacement.
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(sawSuccess);
}

}  // namespace
}  // namespace velt
