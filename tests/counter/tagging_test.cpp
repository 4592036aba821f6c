// Tagging in the food list browser: the tag mark and the tag list, the
// order in which tagged items reach the working list file, the scale factor
// field's keys and mouse steps, and no transferred item lost to a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsefixture.h"
#include "filefault.h"
#include "velt/counter/tagging.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Browse;
using testing::InjectFileFault;
using testing::ItemLine;
using testing::NumberedItem;
using Lines = std::vector<std::string>;

std::string Numbered(int k, const std::string& factor) { return JoinListEntry(ItemLine(NumberedItem(k)), factor); }

const std::string kBottomFrame = std::string("\xC8") + std::string(20, '\xCD') + "\xCA" + std::string(19, '\xCD') +
                                 "\xCA" + std::string(19, '\xCD') + "\xCA\xCD\xCD\xCD\xCA" + std::string(8, '\xCD') +
                                 "\xCA" + std::string(4, '\xCD') + "\xBC";

TEST(Tagging, TagUntagAndRetagKeepTheOrderOfTagging) {
  Browse b;
  b.NumberedChart("chart.dat", 20);
  b.s.Enter().Then([&] {
    EXPECT_TRUE(b.Tagged(1));
    EXPECT_EQ(b.s.Text(23, 48, 22), "SCALE FACTOR =   1.0  ");
    EXPECT_TRUE(b.s.machine.cursorVisible);
    EXPECT_EQ(b.s.machine.cursorRow, 23);
    EXPECT_EQ(b.s.machine.cursorCol, 65);
  });
  b.s.Enter().Then([&] {
    EXPECT_EQ(b.s.Row(23), kBottomFrame);
    EXPECT_EQ(b.s.Attr(23, 65), b.PairAttr(0));
    EXPECT_FALSE(b.s.machine.cursorVisible);
    EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"1,1,1.0"}));
  });
  // Item 2 with 2, then item 1 again: it is untagged without a question.
  b.s.Scan(keys::Down).Press(" 2").Enter();
  b.s.Scan(keys::Up).Press(" ").Then([&] {
    EXPECT_FALSE(b.Tagged(1));
    EXPECT_EQ(b.s.Char(8, 1), 0xBA);
    EXPECT_EQ(b.s.Row(23), kBottomFrame);
    EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"1,2,2.0"}));
  });
  // Tagged again (Esc gives "1"), it moves to the end; page 2, line 3 is
  // item 18.
  b.s.Enter().Esc();
  b.s.Scan(keys::PgDn).Scan(keys::Down).Scan(keys::Down).Scan(keys::Down).Then([&] {
    EXPECT_EQ(b.Page(), 2);
    EXPECT_EQ(b.BarLine(), 3);
  });
  b.s.Enter().Scan(keys::CtrlEnd).Press(".5").Enter().Then([&] {
    EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"1,2,2.0", "1,1,1", "2,3,.5"}));
    EXPECT_FALSE(b.Tagged(1));  // page 2 shows its own marks only
    EXPECT_TRUE(b.Tagged(3));
  });
  b.s.Scan(keys::Home).Then([&] {
    EXPECT_TRUE(b.Tagged(1));
    EXPECT_TRUE(b.Tagged(2));
    EXPECT_FALSE(b.Tagged(3));
    EXPECT_EQ(b.s.Attr(8, 1), b.PairAttr(1));
  });
  b.s.Scan(keys::End).Then([&] {  // page 2 shows its mark again
    EXPECT_EQ(b.Page(), 2);
    EXPECT_TRUE(b.Tagged(3));
    EXPECT_FALSE(b.Tagged(1));
  });
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_FALSE(b.s.Exists("taglist.dat"));
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150", Numbered(2, "2.0"), Numbered(1, "1"), Numbered(18, ".5")}));
}

TEST(Tagging, ItemsAreAppendedAfterTheDaysListWithBlanksRemoved) {
  Browse b;
  b.NumberedChart("chart.dat", 3);
  b.s.WriteFile("ANNA.T01", {"93/12/21,152", Numbered(3, "1")});
  // Right past the end leaves a blank in the factor: "2  .5".
  b.s.Scan(keys::Down).Enter().Scan(keys::CtrlEnd).Press("2").Scan(keys::Right).Scan(keys::Right).Press(".5");
  b.s.Enter().Then([&] { EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"1,2,2  .5"})); });
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,152", Numbered(3, "1"), Numbered(2, "2.5")}));
}

// A working list whose last line a crash left without its line end: the
// new entry still stands on a line of its own.
TEST(Tagging, ALastLineWithoutItsLineEndStaysALineOfItsOwn) {
  Browse b;
  b.NumberedChart("chart.dat", 3);
  b.s.WriteRaw("ANNA.T01", "93/12/21,152\r\n" + Numbered(3, "1"));
  b.s.Scan(keys::Down).Enter().Enter().Esc();
  b.Run("chart.dat");
  EXPECT_EQ(b.s.ReadRaw("ANNA.T01"), "93/12/21,152\r\n" + Numbered(3, "1") + "\r\n" + Numbered(2, "1.0") + "\r\n");
}

TEST(Tagging, NoTagNoChangeAndAnEmptyRowCannotBeTagged) {
  Browse b;
  b.NumberedChart("chart.dat", 2);
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_FALSE(b.s.Exists("ANNA.T01"));
  b.NumberedChart("empty.dat", 0);
  b.s.Enter().Then([&] {
    EXPECT_FALSE(b.Tagged(1));
    EXPECT_EQ(b.s.Row(23), kBottomFrame);
  });
  b.s.Esc();
  b.Run("empty.dat");
  EXPECT_FALSE(b.s.Exists("ANNA.T01"));
}

TEST(Tagging, ALeftoverTagListIsClearedWhenABrowseStarts) {
  Browse b;
  b.NumberedChart("chart.dat", 5);
  b.s.WriteFile("taglist.dat", {"1,4,2"});
  b.s.WriteFile("temptag.dat", {"1,5,2"});
  b.s.Then([&] { EXPECT_FALSE(b.Tagged(4)); });
  b.s.Esc();
  b.Run("chart.dat");
  EXPECT_FALSE(b.s.Exists("ANNA.T01"));
  EXPECT_FALSE(b.s.Exists("taglist.dat"));
  EXPECT_FALSE(b.s.Exists("temptag.dat"));
}

TEST(Tagging, RemoveTagComparesNumbersAndKeepsTheRest) {
  Browse b;
  b.s.WriteFile("taglist.dat", {" 1, 2,1.0", "2,2,3", "1,12,.5", "01,2,4"});
  RemoveTag(1, 2);
  EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"2,2,3", "1,12,.5"}));
  RemoveTag(3, 3);
  EXPECT_EQ(b.s.Lines("taglist.dat"), (Lines{"2,2,3", "1,12,.5"}));
  RemoveTag(2, 2);
  RemoveTag(1, 12);
  EXPECT_FALSE(b.s.Exists("taglist.dat"));
  RemoveTag(1, 1);  // no tag list: nothing happens
  EXPECT_FALSE(b.s.Exists("taglist.dat"));
}

TEST(Tagging, ATagRecordPastTheChartTransfersNothing) {
  // Pages far past the chart, up to the largest number a record can name;
  // page 286331154, line 3 is item 2 if 15 x page is let wrap around.
  Browse b;
  BrowseState chart;
  for (int k = 1; k <= 3; ++k) chart.items.push_back(ItemLine(NumberedItem(k)));
  b.s.WriteFile("taglist.dat", {"2147483647,1,1", "286331154,3,9", "2,1,1", "1,2,2", "99999999999,15,1"});
  TransferTags(b.st, chart);
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150", Numbered(2, "2")}));
  EXPECT_FALSE(b.s.Exists("taglist.dat"));
}

// RemoveTag replaces the tag list in one step: a failure at any write
// leaves it whole, as before or as after.
TEST(Tagging, RemoveTagNeverLeavesAHalfTagList) {
  const Lines before = {"1,1,1.0", "1,2,2", "1,3,3"};
  const Lines after = {"1,1,1.0", "1,3,3"};
  for (long fault = 0; fault < 10; ++fault) {
    Browse b;
    b.s.WriteFile("taglist.dat", before);
    InjectFileFault(fault);
    try {
      RemoveTag(1, 2);
    } catch (const VeltError&) {
    }
    InjectFileFault(-1);
    Lines now = b.s.Lines("taglist.dat");
    EXPECT_TRUE(now == before || now == after) << fault;
    EXPECT_FALSE(b.s.Exists("temptag.dat"));
  }
}

// ---- the scale factor field -------------------------------------------------

struct FieldCase {
  const char* what;
  bool exercise;
  std::vector<std::string> keys;  // one ordinary key, or "\0" + scan
  const char* stored;             // factor stored in the tag list; nullptr: untagged
  const char* shown;              // the field just before the last key
};

std::string ScanKey(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(Tagging, TheScaleFactorField) {
  using namespace keys;
  const std::string up = ScanKey(Up), down = ScanKey(Down), clear = ScanKey(CtrlEnd), ins = ScanKey(Ins);
  const std::string home = ScanKey(Home), end = ScanKey(End), del = ScanKey(Del), left = ScanKey(Left);
  const std::vector<FieldCase> cases = {
      {"Enter at once takes the default", false, {"\r"}, "1.0", "1.0  "},
      {"Esc gives 1", false, {"5", "\x1b"}, "1", "5.0  "},
      {"2 over the default in overwrite mode", false, {"2", "\r"}, "2.0", "2.0  "},
      {"Ctrl-End, then 2", false, {clear, "2", "\r"}, "2", "2    "},
      {"Ctrl-End and Enter leaves the row untagged", false, {clear, "\r"}, nullptr, "     "},
      {"only blanks count as cleared", false, {clear, ScanKey(Right), ScanKey(Right), "\r"}, nullptr, "     "},
      {"Up on a food steps .1", false, {up, "\r"}, "1.1", "1.1  "},
      {"Up on an exercise steps 1", true, {up, up, "\r"}, "3", "3    "},
      {"Up stops at 10 for a food", false, {clear, "9", ".", "9", up, up, "\r"}, "10", "10   "},
      {"Up stops at 100 for an exercise", true, {clear, "9", "9", ".", "5", up, up, "\r"}, "100.5", "100.5"},
      {"a step is cut to the field", false, {clear, "9", ".", "9", "9", "9", up, "\r"}, "10.09", "10.09"},
      {"Down on a food steps .1", false, {clear, ".", "3", down, "\r"}, ".2", ".2   "},
      {"Down on an exercise steps 1", true, {clear, "3", ".", "5", down, down, "\r"}, "1.5", "1.5  "},
      {"Down stops at .1: the field shows what is stored", false, {clear, ".", "1", down, down, "\r"}, ".1", ".1   "},
      {"Down stops at 1 for an exercise", true, {down, "\r"}, "1.0", "1.0  "},
      {"Down never reaches 0 from below a step", false, {clear, ".", "0", "5", down, "\r"}, ".05", ".05  "},
      {"Ins inserts before the cursor", false, {ins, "2", "\r"}, "21.0", "21.0 "},
      {"insert mode stops at the width", false, {ins, "1", "2", "3", "\r"}, "121.0", "121.0"},
      {"overwrite stops at the width", false, {"1", "2", "3", "4", "5", "6", "\r"}, "12345", "12345"},
      {"End goes after the last character", false, {end, "5", "\r"}, "1.05", "1.05 "},
      {"Del, Home and overwrite", false, {del, home, "3", "\r"}, "30", "30   "},
      {"Backspace deletes before the cursor", false, {end, left, "\b", "\r"}, "10", "10   "},
      {"letters and other keys are ignored", false, {clear, "a", "2", "-", "x", "\r"}, "2", "2    "},
      {"a typed 0 is what the field shows", false, {clear, "0", "\r"}, "0", "0    "},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    Browse b;
    b.Chart("chart.dat", {c.exercise ? ItemLine({.item = "Exercise", .descr1 = "Walking", .cals = "280"})
                                     : ItemLine({.item = "Apple", .cals = "80"})});
    b.s.Enter();
    for (size_t i = 0; i < c.keys.size(); ++i) {
      if (i + 1 == c.keys.size()) b.s.Then([&b, &c] { EXPECT_EQ(b.s.Text(23, 65, 5), c.shown); });
      b.s.machine.PushKeyCode(c.keys[i]);
    }
    b.s.Then([&b, &c] {
      EXPECT_EQ(b.Tagged(1), c.stored != nullptr);
      EXPECT_EQ(b.s.Row(23), kBottomFrame);
    });
    b.s.Esc();
    b.Run("chart.dat");
    if (c.stored) {
      ASSERT_TRUE(b.s.Exists("ANNA.T01"));
      Lines t01 = b.s.Lines("ANNA.T01");
      ASSERT_EQ(t01.size(), 2u);
      EXPECT_EQ(SplitListEntry(t01[1]).factor, WithoutBlanks(c.stored));
    } else {
      EXPECT_FALSE(b.s.Exists("ANNA.T01"));
    }
  }
}

// The mouse: a left click tags, a push steps the factor, a right click is Esc.
TEST(Tagging, TheMouseStepsTheFactor) {
  Browse b;
  b.s.machine.mousePresent = true;
  b.st.con.mouseActive = true;
  b.NumberedChart("chart.dat", 3);
  // (A check right after a click would run while the click is read.)
  b.s.Mouse(1).Mouse(0, 7).Mouse(0, 7).Then([&] {
    EXPECT_TRUE(b.Tagged(1));
    EXPECT_EQ(b.s.Text(23, 65, 5), "1.2  ");
  });
  b.s.Mouse(0, 13).Then([&] { EXPECT_EQ(b.s.Text(23, 65, 5), "1.1  "); });
  b.s.Mouse(1);
  b.s.Mouse(0, 13).Mouse(1).Mouse(2);  // item 2 at "1"
  b.s.Mouse(2);
  b.Run("chart.dat");
  EXPECT_EQ(b.s.Lines("ANNA.T01"), (Lines{"93/12/21,150", Numbered(1, "1.1"), Numbered(2, "1")}));
}

// ---- no transferred item is lost --------------------------------------------

// A failure (a full disk, a kill) at any write of a later browse leaves
// every item that already reached the working list file there, and the
// later browse's items there whole or not at all.
TEST(Tagging, AFailureAtAnyWriteLosesNoTransferredItem) {
  const Lines first = {"93/12/21,150", Numbered(1, "2.0"), Numbered(3, ".5")};
  bool sawFailure = false, sawSuccess = false;
  for (long fault = 0; fault < 20; ++fault) {
    Browse b;
    b.NumberedChart("chart.dat", 5);
    b.s.Enter().Press("2").Enter().Scan(keys::Down).Scan(keys::Down).Enter().Scan(keys::CtrlEnd).Press(".5");
    b.s.Enter().Esc();
    b.Run("chart.dat");
    ASSERT_EQ(b.s.Lines("ANNA.T01"), first);

    // The second browse tags items 2 and 5, untags 2, and leaves.
    b.s.Scan(keys::Down).Enter().Enter().Scan(keys::End).Enter().Press("3").Enter();
    b.s.Scan(keys::Home).Scan(keys::Down).Enter().Esc();
    b.s.machine.fallbackAllowance = 5;
    InjectFileFault(fault);
    bool failed = false;
    try {
      BrowseChart(b.st, "chart.dat");
    } catch (const VeltError&) {
      failed = true;
    } catch (const ScriptExhausted&) {
      failed = true;
    }
    InjectFileFault(-1);
    while (!b.s.machine.ScriptEmpty()) b.s.machine.ReadKeyCode();  // the keys the failure cut off
    (failed ? sawFailure : sawSuccess) = true;
    Lines t01 = b.s.Lines("ANNA.T01");
    Lines after = first;
    after.push_back(Numbered(5, "3.0"));
    EXPECT_TRUE(t01 == first || t01 == after) << "fault after " << fault << " writes";
    if (!failed) {
      EXPECT_EQ(t01, after);
    }

    // Starting again: the next browse does not bring back the tags of the
    // one that failed, and the list keeps every item.
    b.s.Esc();
    b.s.machine.fallbackAllowance = 200;
    b.Run("chart.dat");
    EXPECT_EQ(b.s.Lines("ANNA.T01"), t01);
  }
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(sawSuccess);
}

}  // namespace
}  // namespace velt
