// The daily calorie list files: recall, save, the date lists, the sort
// with its 14-day rule, the line limit, erase, and crash safety.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "counterfixture.h"
#include "filefault.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/calfiles.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"

namespace velt {
namespace {

using testing::Entry;
using testing::InjectFileFault;
using testing::ItemSpec;
using testing::Scenario;
using testing::StartCounterState;
using Lines = std::vector<std::string>;

// A day block: header date,weight and n entries named after the date.
Lines Block(const std::string& date, const std::string& weight, int entries) {
  // The weight goes into the header exactly as given, so a caller can pass "  165" or "" to build
  // a header with leading blanks or with nothing after the comma.
  Lines b = {date + "," + weight};
  // Entry i has 10 * i calories and its own number in the name, so a lost, repeated or swapped
  // entry shows up when two blocks are compared. With entries = 0 the block is the header alone.
  for (int i = 1; i <= entries; ++i)
    b.push_back(Entry({.item = "Food " + date + " #" + std::to_string(i), .cals = std::to_string(10 * i)}));
  return b;
}

// The blocks are joined in the order given, with no sorting and no check for a date given twice;
// tests use this to build calorie lists that are out of order.
Lines Join(std::initializer_list<Lines> blocks) {
  Lines all;
  for (const Lines& b : blocks) all.insert(all.end(), b.begin(), b.end());
  return all;
}

// A date of December 1993, day d.
std::string Dec93(int d) { return std::string("93/12/") + (d < 10 ? "0" : "") + std::to_string(d); }

// Ties a counter state to a scenario's machine. It keeps only a reference to the scenario, so the
// scenario must be declared first and outlive it. Unless a test changes them, the user is ANNA,
// the day is 12/21/93 and the weight is empty, which is why the tests below work with ANNA.CAL and
// ANNA.T01.
struct Counter {
  Scenario& s;
  CounterState st;
  explicit Counter(Scenario& scenario) : s(scenario), st(scenario.machine) { StartCounterState(st); }
};

// ---- RecallDay ------------------------------------------------------------------

TEST(RecallDay, CopiesTheDaysBlockAndTakesItsWeight) {
  Scenario s;
  Counter c(s);
  // The wanted day stands between two others, so the copy must both start at the right header and
  // stop at the next one.
  Lines cal = Join({Block(Dec93(19), "150", 1), Block(Dec93(20), "  165", 3), Block(Dec93(21), "149", 2)});
  s.WriteFile("ANNA.CAL", cal);
  c.st.CounterDate = "12/20/93";
  EXPECT_TRUE(RecallDay(c.st));
  EXPECT_EQ(s.Lines("ANNA.T01"), Block(Dec93(20), "  165", 3));
  EXPECT_EQ(c.st.CounterWeight, "165");  // leading blanks removed
  EXPECT_EQ(s.Lines("ANNA.CAL"), cal);   // the calorie list file is only read
}

TEST(RecallDay, ADateOfThisDecadeInEitherForm) {
  // 12/22/26 and 26/12/22 cannot be told apart by their numbers; the caller
  // says which form it gives.
  Scenario s;
  Counter c(s);
  // The two stored headers are mirror images: 22/12/26 is December 26, 2022 and 26/12/22 is
  // December 22, 2026. The entry counts and weights differ, so picking the wrong block cannot pass
  // unnoticed.
  s.WriteFile("ANNA.CAL", Join({Block("22/12/26", "140", 1), Block("26/12/22", "180", 2)}));
  // CounterDate is in the shown form, month first, so 12/22/26 must find the stored header
  // 26/12/22.
  c.st.CounterDate = "12/22/26";
  EXPECT_TRUE(RecallDay(c.st));
  EXPECT_EQ(s.Lines("ANNA.T01"), Block("26/12/22", "180", 2));
  EXPECT_EQ(c.st.CounterWeight, "180");

  // Without this the 180 left by the first recall would satisfy the check below even if the second
  // recall took no weight.
  c.st.CounterWeight.clear();
  EXPECT_TRUE(RecallDay(c.st, "26/12/22", DateOrder::Stored));
  EXPECT_EQ(s.Lines("ANNA.T01"), Block("26/12/22", "180", 2));
  EXPECT_EQ(c.st.CounterWeight, "180");

  // The same digits read as a shown date: 12/26/22 is December 26, 2022, so the other block,
  // 22/12/26, is found this time.
  EXPECT_TRUE(RecallDay(c.st, "12/26/22", DateOrder::Shown));
  EXPECT_EQ(s.Lines("ANNA.T01"), Block("22/12/26", "140", 1));
}

TEST(RecallDay, AMissingDateLeavesNoWorkingListAndTheWeightUnchanged) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Join({Block(Dec93(19), "150", 1), Block(Dec93(20), "165", 3)}));
  // The old list must be gone after a failed recall; if it stayed, the entries of the 19th could
  // be taken for those of the 21st.
  s.WriteFile("ANNA.T01", Block(Dec93(19), "150", 1));  // an old working list
  c.st.CounterWeight = "170";
  EXPECT_FALSE(RecallDay(c.st));  // 12/21/93
  EXPECT_FALSE(s.Exists("ANNA.T01"));
  EXPECT_EQ(c.st.CounterWeight, "170");

  // No calorie list file at all: the same.
  Scenario s2;
  Counter c2(s2);
  c2.st.CounterWeight = "170";
  EXPECT_FALSE(RecallDay(c2.st));
  EXPECT_FALSE(s2.Exists("ANNA.T01"));
  EXPECT_EQ(c2.st.CounterWeight, "170");
}

TEST(RecallDay, HeaderWeightCases) {
  struct Case {
    const char* header;
    const char* weight;  // CounterWeight afterwards (was "170")
  } cases[] = {
      {"93/12/21,152", "152"},
      {"93/12/21,", ""},         // longer than 8: the weight is what follows, empty
      {"93/12/21", "170"},       // exactly 8: weight kept
      {"93/12/21,  98.5", "98.5"},
  };
  // Each case starts from the weight 170, so the result tells a weight taken from the header, even
  // an empty one, from a weight left alone.
  for (const Case& k : cases) {
    Scenario s;
    Counter c(s);
    c.st.CounterWeight = "170";
    s.WriteFile("ANNA.CAL", {k.header, Entry({.item = "Tea"})});
    EXPECT_TRUE(RecallDay(c.st)) << k.header;
    EXPECT_EQ(c.st.CounterWeight, k.weight) << k.header;
    EXPECT_EQ(s.Lines("ANNA.T01").size(), 2u) << k.header;
  }
}

// ---- SaveWorkingList, RebuildDateLists, SortCalorieFile ----------------------------

TEST(SaveWorkingList, FirstUseMakesTheWorkingListTheCalorieListFile) {
  Scenario s;
  Counter c(s);
  Lines working = Block(Dec93(21), "150", 2);
  s.WriteFile("ANNA.T01", working);
  // This differs from the 150 in the working list's header, so the 152 expected in the saved
  // header can only come from the state.
  c.st.CounterWeight = "152";
  SaveWorkingList(c.st);
  EXPECT_FALSE(s.Exists("ANNA.T01"));
  Lines expected = working;
  expected[0] = "93/12/21,152";
  EXPECT_EQ(s.Lines("ANNA.CAL"), expected);
  EXPECT_EQ(s.Lines("datelist.dat"), Lines{"93/12/21"});
  // Each line of dtlst3.dat is a date and the number of entries under its header, the header
  // itself not counted.
  EXPECT_EQ(s.Lines("dtlst3.dat"), Lines{"93/12/21,2"});
  EXPECT_EQ(s.Lines("temp"), working);  // the copy of the working list as it stood
  EXPECT_EQ(c.st.DateTable, Lines{"93/12/21"});
  EXPECT_EQ(c.st.LineTable, expected);
}

TEST(SaveWorkingList, WithoutAWorkingListOnlyRebuildsAndSorts) {
  Scenario s;
  Counter c(s);
  // The days are stored in the wrong order, so the sorted result shows that the save goes through
  // the rebuild and the sort even when there is nothing to merge.
  s.WriteFile("ANNA.CAL", Join({Block(Dec93(20), "150", 1), Block(Dec93(19), "151", 2)}));
  SaveWorkingList(c.st);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({Block(Dec93(19), "151", 2), Block(Dec93(20), "150", 1)}));
  EXPECT_EQ(s.Lines("datelist.dat"), (Lines{Dec93(20), Dec93(19)}));  // file order before the sort
  EXPECT_FALSE(s.Exists("temp"));

  // No files at all: nothing happens.
  Scenario s2;
  Counter c2(s2);
  SaveWorkingList(c2.st);
  EXPECT_FALSE(s2.Exists("ANNA.CAL"));
  EXPECT_FALSE(s2.Exists("datelist.dat"));
  EXPECT_EQ(c2.st.DateTable.size(), 0u);
}

TEST(SaveWorkingList, ADaySavedTwiceKeepsTheLaterBlock) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Join({Block(Dec93(19), "150", 1), Block(Dec93(20), "165", 3), Block(Dec93(21), "149", 2)}));
  c.st.CounterDate = "12/20/93";
  ASSERT_TRUE(RecallDay(c.st));
  // The recalled block is extended by one entry and written back, as a user adding to a day
  // already saved would leave it.
  Lines changed = s.Lines("ANNA.T01");
  changed.push_back(Entry({.item = "Late snack", .cals = "300"}, ".5"));
  s.WriteFile("ANNA.T01", changed);
  c.st.CounterWeight = "164";
  SaveWorkingList(c.st);

  Lines day20 = changed;
  day20[0] = "93/12/20,164";
  // The changed block replaces the old one of the 20th and stands in its date position, though it
  // was appended at the end of the file.
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({Block(Dec93(19), "150", 1), day20, Block(Dec93(21), "149", 2)}));
  // The date lists show the file as the rebuild saw it: the appended block last.
  EXPECT_EQ(s.Lines("datelist.dat"), (Lines{Dec93(19), Dec93(20), Dec93(21), Dec93(20)}));
  // The 20th is counted twice, with the 3 entries of the old block and the 4 of the appended one:
  // the lists are written while both blocks are still in the file, and only the sort drops the
  // earlier one.
  EXPECT_EQ(s.Lines("dtlst3.dat"),
            (Lines{Dec93(19) + ",1", Dec93(20) + ",3", Dec93(21) + ",2", Dec93(20) + ",4"}));
  EXPECT_FALSE(s.Exists("ANNA.T01"));
}

TEST(SaveWorkingList, TheFifteenthDayDropsTheOldest) {
  Scenario s;
  Counter c(s);
  Lines cal;
  // The entry counts run 1, 2, 0, 1, 2, 0 and so on, so the days differ in length and some are
  // bare headers. A sort that miscounted a block's lines would mix up neighbouring days.
  for (int d = 1; d <= 14; ++d) {
    Lines b = Block(Dec93(d), "150", d % 3);
    cal.insert(cal.end(), b.begin(), b.end());
  }
  s.WriteFile("ANNA.CAL", cal);
  s.WriteFile("ANNA.T01", Block(Dec93(15), "150", 2));
  c.st.CounterWeight = "150";
  SaveWorkingList(c.st);
  Lines expected;
  // Day 1 is gone and days 2 to 15 remain, which is 14 days again.
  for (int d = 2; d <= 15; ++d) {
    Lines b = d == 15 ? Block(Dec93(15), "150", 2) : Block(Dec93(d), "150", d % 3);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(s.Lines("ANNA.CAL"), expected);
}

TEST(SaveWorkingList, TodaySavedAgainWithFourteenDaysStoredLeavesThirteen) {
  Scenario s;
  Counter c(s);
  Lines cal;
  // Days 8 to 21 are 14 stored days. Saving the 21st again appends a fifteenth block, and the
  // 14-day rule counts blocks before the repeated date is dropped. So the 8th goes for being the
  // oldest and the old 21st for being a duplicate, leaving 13 days.
  for (int d = 8; d <= 21; ++d) {
    Lines b = Block(Dec93(d), "150", 1);
    cal.insert(cal.end(), b.begin(), b.end());
  }
  s.WriteFile("ANNA.CAL", cal);
  s.WriteFile("ANNA.T01", Block(Dec93(21), "150", 3));
  c.st.CounterWeight = "150";
  SaveWorkingList(c.st);
  Lines expected;
  for (int d = 9; d <= 20; ++d) {
    Lines b = Block(Dec93(d), "150", 1);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  Lines today = Block(Dec93(21), "150", 3);
  expected.insert(expected.end(), today.begin(), today.end());
  EXPECT_EQ(s.Lines("ANNA.CAL"), expected);
  // The rebuild returns the number of day headers it finds, here the 9th to the 21st.
  ASSERT_EQ(RebuildDateLists(c.st), 13);
}

TEST(SaveWorkingList, ADayWithoutEntriesKeepsItsHeader) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Block(Dec93(20), "150", 2));
  // A working list of just a header is still a day to save: it is appended with the new weight and
  // listed with 0 entries, not skipped as empty.
  s.WriteFile("ANNA.T01", {"93/12/21,150"});
  c.st.CounterWeight = "148";
  SaveWorkingList(c.st);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({Block(Dec93(20), "150", 2), {"93/12/21,148"}}));
  EXPECT_EQ(s.Lines("dtlst3.dat"), (Lines{"93/12/20,2", "93/12/21,0"}));
}

TEST(SortCalorieFile, OrdersByDateTextAndKeepsEachBlocksLines) {
  Scenario s;
  Counter c(s);
  // Comparing the dates as text gives the calendar order here, since the year comes first and each
  // part has two digits: 93/12/03, 93/12/30, 94/01/02. The last block has no entries, so a bare
  // header has to move on its own.
  Lines b1 = Block(Dec93(3), "150", 2), b2 = Block("94/01/02", "151", 1), b3 = Block(Dec93(30), "152", 0);
  s.WriteFile("ANNA.CAL", Join({b2, b1, b3}));
  // The sort works from the tables the rebuild fills, so the rebuild has to come first; with an
  // empty date table the sort leaves the file as it is.
  ASSERT_EQ(RebuildDateLists(c.st), 3);
  SortCalorieFile(c.st);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({b1, b3, b2}));
}

// ---- the line limit ---------------------------------------------------------------

TEST(RebuildDateLists, TheLineLimit) {
  struct Case {
    const char* what;
    Lines file;
    Lines expected;
  };
  // Block adds a header to the entries, so these blocks have 100, 149 and 148 lines. 100 + 149 =
  // 249 lines reaches the limit and costs the first block, while 100 + 148 = 248 just fits.
  Lines a100 = Block(Dec93(1), "150", 99), b149 = Block(Dec93(2), "151", 148), b148 = Block(Dec93(2), "151", 147);
  Lines big = Block(Dec93(5), "155", 299);  // one block of 300 lines
  // 260 + 3 = 263 lines. Dropping the whole first block would fit, but a block that reaches the
  // limit by itself is shortened instead of removed.
  Lines big260 = Block(Dec93(5), "155", 259), small3 = Block(Dec93(6), "156", 2);
  // The header and the last 247 entries make 248 lines, the most that may stay; the entries cut
  // are the oldest ones, right after the header.
  Lines keptOfBig = {big[0]};
  keptOfBig.insert(keptOfBig.end(), big.end() - 247, big.end());
  // The 3 lines of the next block count too, so only 244 entries are kept: 1 + 244 + 3 = 248.
  Lines keptOfBig260 = {big260[0]};
  keptOfBig260.insert(keptOfBig260.end(), big260.end() - 244, big260.end());
  // Two entries that belong to no day, put before a block of 248 lines: the 250 lines come down to
  // 248 by dropping just these two, and the day stays whole.
  Lines orphans = {Entry({.item = "No day"}), Entry({.item = "No day either"})};
  Case cases[] = {
      {"249 lines lose the first block", Join({a100, b149}), b149},
      {"248 lines stay", Join({a100, b148}), Join({a100, b148})},
      {"blocks go until fewer than 249 remain", Join({Block(Dec93(1), "150", 9), a100, b149}), b149},
      {"a lone block keeps its header and newest entries", big, keptOfBig},
      {"a first block that alone reaches the limit keeps its header", Join({big260, small3}),
       Join({keptOfBig260, small3})},
      {"entries before the first header go first", Join({orphans, Block(Dec93(1), "150", 247)}),
       Block(Dec93(1), "150", 247)},
  };
  for (const Case& k : cases) {
    Scenario s;
    Counter c(s);
    s.WriteFile("ANNA.CAL", k.file);
    RebuildDateLists(c.st);
    Lines now = s.Lines("ANNA.CAL");
    EXPECT_EQ(now.size(), k.expected.size()) << k.what;
    EXPECT_TRUE(now == k.expected) << k.what;
    EXPECT_LT(now.size(), static_cast<size_t>(kLineLimit)) << k.what;
    // The table in memory must be cut along with the file, since later steps such as
    // TakeDayWeights work from it.
    EXPECT_EQ(c.st.LineTable, now) << k.what;
  }
}

TEST(RebuildDateLists, TablesAndDateLists) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Join({Block(Dec93(19), "150", 2), Block(Dec93(20), "", 0), Block(Dec93(21), "152", 5)}));
  EXPECT_EQ(RebuildDateLists(c.st), 3);
  EXPECT_EQ(c.st.DateTable, (Lines{Dec93(19), Dec93(20), Dec93(21)}));
  EXPECT_EQ(c.st.DateLineTable, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(c.st.LineTable.size(), 10u);
  EXPECT_EQ(s.Lines("datelist.dat"), (Lines{Dec93(19), Dec93(20), Dec93(21)}));
  EXPECT_EQ(s.Lines("dtlst3.dat"), (Lines{Dec93(19) + ",2", Dec93(20) + ",0", Dec93(21) + ",5"}));

  // A later rebuild without a calorie list file empties the tables.
  RemoveFile("ANNA.CAL");
  EXPECT_EQ(RebuildDateLists(c.st), 0);
  EXPECT_TRUE(c.st.DateTable.empty());
  EXPECT_TRUE(c.st.LineTable.empty());
}

// The weights reach the day headers whether the rebuild before could hold
// the calorie list (the line table then shows them too) or not (the file
// is read again).  A header already holding its weight, and a weight for
// a date the file lacks, change nothing.
TEST(TakeDayWeights, ReachesTheHeadersFromTheLineTableOrTheFile) {
  const Lines cal = Join({Block(Dec93(19), "150", 2), Block(Dec93(20), "  165", 1), Block(Dec93(21), "152", 1)});
  Lines expected = cal;
  // Index 3 is the header of the 20th, after the header and two entries of the 19th. The old "
  // 165" is replaced along with its blanks.
  expected[3] = Dec93(20) + ",160";
  const std::map<std::string, std::string> weights = {
      {Dec93(20), "160"}, {Dec93(21), "152"}, {Dec93(25), "170"}};
  struct Case {
    const char* what;
    bool held;  // whether the rebuild could hold the calorie list
  };
  for (const Case& k : {Case{"line table filled", true}, Case{"line table empty", false}}) {
    Scenario s;
    Counter c(s);
    s.WriteFile("ANNA.CAL", cal);
    if (!k.held) {
      // One byte less than the file's size is just too little to hold it, which takes the other
      // path: the rebuild gives up and leaves the line table empty.
      c.st.calorieMemoryBytes = s.ReadRaw("ANNA.CAL").size() - 1;
      // The key must be queued before the rebuild is called, because the window waits for it
      // inside that call.
      s.Key('x');  // closes the memory window
    }
    EXPECT_EQ(RebuildDateLists(c.st), k.held ? 3 : 0) << k.what;
    EXPECT_TRUE(s.machine.ScriptEmpty()) << k.what;
    TakeDayWeights(c.st, weights);
    EXPECT_EQ(s.Lines("ANNA.CAL"), expected) << k.what;
    // When the line table was filled it must show the new weights as well, or it would no longer
    // match the file; when it was empty it stays empty.
    EXPECT_EQ(c.st.LineTable, k.held ? expected : Lines{}) << k.what;
  }
}
// ---- EraseDayEntries ------------------------------------------------------------

TEST(EraseDayEntries, KeepsTheHeaderAndRemovesOnlyThatDaysEntries) {
  Scenario s;
  Counter c(s);
  Lines b19 = Block(Dec93(19), "150", 2), b20 = Block(Dec93(20), "165", 3), b21 = Block(Dec93(21), "149", 1);
  Lines indented = b21;
  // This entry belongs to a day that is not erased, yet it comes out without its blanks, because
  // the erase writes every kept line anew.
  indented[1] = "  " + indented[1];
  s.WriteFile("ANNA.CAL", Join({b19, b20, indented}));
  s.WriteFile("ANNA.T01", b20);
  // The date is given with a leading blank and must still match the header 93/12/20.
  EraseDayEntries(c.st, " 93/12/20");
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({b19, {"93/12/20,165"}, b21}));  // leading blanks go
  // The working list held the erased day. Had it stayed, the next save would have merged the
  // erased entries back in.
  EXPECT_FALSE(s.Exists("ANNA.T01"));
  EXPECT_FALSE(s.Exists("tempcal.dat"));

  // A working list of another day stays.
  s.WriteFile("ANNA.T01", b21);
  EraseDayEntries(c.st, Dec93(19));
  // The 20th still has the bare header left by the first erase, so erasing a second day does not
  // disturb it.
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({{"93/12/19,150"}, {"93/12/20,165"}, b21}));
  EXPECT_EQ(s.Lines("ANNA.T01"), b21);
}

// ---- the comma code through the files ----------------------------------------------

TEST(DayLists, AnItemWhoseNameHoldsACommaIsReadBackAsOneItem) {
  Scenario s;
  Counter c(s);
  // Commas separate the fields of an item line, so the name's own commas are stored as another
  // character and turned back only for display. Left as they are, they would split this name into
  // three fields.
  std::string name = StoreCommas("Beef, lean, broiled");
  std::string entry = Entry({.item = name, .cals = "220"}, "1.5");
  s.WriteFile("ANNA.T01", {"93/12/21,150", entry});
  c.st.CounterWeight = "150";
  SaveWorkingList(c.st);
  ASSERT_TRUE(RecallDay(c.st));
  Lines back = s.Lines("ANNA.T01");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], entry);
  ListEntry e = SplitListEntry(back[1]);
  EXPECT_EQ(e.factor, "1.5");
  EXPECT_EQ(ShowCommas(SplitItemLine(e.itemLine)[field::Item]), "Beef, lean, broiled");
}

// ---- the user's file names ---------------------------------------------------------

TEST(DayLists, ANameHoldingABlankKeepsToTheFilesTheFileTestFinds) {
  // The file test drops the blanks of a name, so "MARY ANN" owns
  // MARYANN.CAL and MARYANN.T01; every step must read and write those.
  Scenario s;
  Counter c(s);
  c.st.UserName = "MARY ANN";
  Lines b20 = Block(Dec93(20), "151", 1), b21 = Block(Dec93(21), "150", 2);
  // The 21st is stored before the 20th, so the sort has to rewrite the file, and must do so under
  // the name without the blank.
  s.WriteFile("MARYANN.CAL", Join({b21, b20}));
  ASSERT_EQ(RebuildDateLists(c.st), 2);
  SortCalorieFile(c.st);
  EXPECT_EQ(s.Lines("MARYANN.CAL"), Join({b20, b21}));

  ASSERT_TRUE(RecallDay(c.st));  // 12/21/93
  std::string working = "MARY ANN.T01";
  ASSERT_TRUE(FileExists(working));
  EXPECT_EQ(s.Lines(working), b21);

  Lines changed = b21;
  changed.push_back(Entry({.item = "Tea", .cals = "5"}));
  s.WriteFile(working, changed);
  SaveWorkingList(c.st);
  changed[0] = "93/12/21,150";
  EXPECT_EQ(s.Lines("MARYANN.CAL"), Join({b20, changed}));
  EXPECT_FALSE(s.Exists("MARYANN.T01"));
  // A step that used the user name as it stands would leave a second set of files beside the real
  // ones, and the two would drift apart.
  EXPECT_FALSE(s.Exists("MARY ANN.CAL"));
  EXPECT_FALSE(s.Exists("MARY ANN.T01"));
}

// ---- crash safety ----------------------------------------------------------------

// Runs `step` with the n-th low-level write or rename failing, for every n
// until the step runs through; `check` looks at the files after each fault.
template <class Setup, class Step, class Check>
int EveryFault(Setup setup, Step step, Check check) {
  int faults = 0;
  // The upper bound only keeps a step that never succeeds from looping forever; normally the loop
  // ends at the first n the step does not reach.
  for (long n = 0; n < 100; ++n) {
    // Each fault gets a new scenario and state, so that what one failed run leaves behind cannot
    // affect the next.
    Scenario s;
    Counter c(s);
    setup(s, c);
    // Armed only after the setup, so that n counts the writes and renames of the step and not
    // those that prepare its files.
    InjectFileFault(n);
    bool failed = false;
    try {
      step(c);
    } catch (const VeltError& e) {
      failed = true;
      EXPECT_EQ(e.number, 61);
    }
    // Disarmed before the check, which may write files itself, for example by saving again.
    InjectFileFault(-1);
    // A step that ran through had fewer than n + 1 writes and renames, so all of them have been
    // made to fail by now. For a step with 5 of them, n = 0 to 4 fail, n = 5 runs through, and 5
    // is returned.
    if (!failed) break;
    ++faults;
    check(s, c, n);
  }
  return faults;
}

TEST(CrashSafety, SaveWorkingListLeavesTheCalorieListBeforeOrAfter) {
  struct Case {
    const char* what;
    Lines cal;
    Lines working;
  };
  // Two blocks of 120 lines and the 10 of the working list make 250, which reaches the line limit,
  // so the save also has to drop the 10th.
  Lines b10 = Block(Dec93(10), "150", 119), b11 = Block(Dec93(11), "151", 119);
  Case cases[] = {
      {"a day saved again", Join({Block(Dec93(19), "150", 2), Block(Dec93(20), "165", 3), Block(Dec93(21), "149", 2)}),
       Block(Dec93(20), "160", 4)},
      {"the line limit drops a day", Join({b10, b11}), Block(Dec93(12), "152", 9)},
      {"first use", {}, Block(Dec93(21), "150", 2)},
  };
  for (const Case& k : cases) {
    const std::string weight = "158";
    // The working list as it looks once its header has the new weight: the first 8 characters, the
    // date, are kept and 158 follows the comma.
    Lines savedList = k.working;
    savedList[0] = LeftText(savedList[0], 8) + "," + weight;
    // The state between the two halves of a save: the day is merged at the end, but nothing is
    // sorted or dropped yet. A fault may leave the file like this, since no entry is lost.
    Lines appended = k.cal;
    appended.insert(appended.end(), savedList.begin(), savedList.end());
    // The result of a save that runs through.
    Lines after;
    {
      Scenario s;
      Counter c(s);
      if (!k.cal.empty()) s.WriteFile("ANNA.CAL", k.cal);
      s.WriteFile("ANNA.T01", k.working);
      c.st.CounterWeight = weight;
      SaveWorkingList(c.st);
      after = s.Lines("ANNA.CAL");
    }
    auto setup = [&](Scenario& s, Counter& c) {
      if (!k.cal.empty()) s.WriteFile("ANNA.CAL", k.cal);
      s.WriteFile("ANNA.T01", k.working);
      c.st.CounterWeight = weight;
    };
    auto check = [&](Scenario& s, Counter& c, long n) {
      bool hasCal = s.Exists("ANNA.CAL");
      // For the first use a missing calorie list counts as the empty list, which equals the case's
      // empty starting list and so reads as not merged yet.
      Lines now = hasCal ? s.Lines("ANNA.CAL") : Lines{};
      bool before = now == k.cal, merged = now == appended || now == after;
      EXPECT_TRUE(before || merged) << k.what << ", fault " << n << ": the calorie list file is torn";
      if (before) {
        // Not merged yet: the day's list is still in the working list file.
        ASSERT_TRUE(s.Exists("ANNA.T01")) << k.what << ", fault " << n << ": the day's list is lost";
        Lines w = s.Lines("ANNA.T01");
        // The fault may fall before or after the header gets its new weight; both forms hold all
        // the entries.
        EXPECT_TRUE(w == k.working || w == savedList) << k.what << ", fault " << n;
      }
      // Saving again completes the step.
      SaveWorkingList(c.st);
      // The second save runs on what the fault left, with the same state, and must end in the same
      // file as a save never interrupted: no day missing and none stored twice.
      EXPECT_EQ(s.Lines("ANNA.CAL"), after) << k.what << ", fault " << n;
    };
    int faults = EveryFault(setup, [](Counter& c) { SaveWorkingList(c.st); }, check);
    // The lower bound also guards the test itself: if the faults stopped reaching the step, the
    // loop would end at once and the checks would never run.
    EXPECT_GE(faults, 5) << k.what;  // every write and rename of the step was made to fail
  }
}

TEST(CrashSafety, EraseDayEntriesLeavesTheCalorieListBeforeOrAfter) {
  Lines b19 = Block(Dec93(19), "150", 2), b20 = Block(Dec93(20), "165", 3), b21 = Block(Dec93(21), "149", 1);
  Lines before = Join({b19, b20, b21});
  Lines after = Join({b19, {"93/12/20,165"}, b21});
  auto setup = [&](Scenario& s, Counter&) {
    s.WriteFile("ANNA.CAL", before);
    s.WriteFile("ANNA.T01", b20);
  };
  auto check = [&](Scenario& s, Counter&, long n) {
    Lines now = s.Lines("ANNA.CAL");
    EXPECT_TRUE(now == before || now == after) << "fault " << n << ": the calorie list file is torn";
    // An unchanged calorie list means the erase has not happened, so the working list must not be
    // gone either. This fixes the order: the calorie list is replaced first and the working list
    // removed after it.
    if (now == before) {
      EXPECT_TRUE(s.Exists("ANNA.T01")) << "fault " << n;
    }
  };
  int faults = EveryFault(setup, [](Counter& c) { EraseDayEntries(c.st, "93/12/20"); }, check);
  EXPECT_GE(faults, 2);
}

// ---- the memory windows -------------------------------------------------------------

TEST(MemoryWindows, ACalorieListTooBigToHoldIsLeftAloneAfterTheWindow) {
  Scenario s;
  Counter c(s);
  // The days are out of order on purpose, so a sort that ran in spite of the memory limit would
  // change the file and be noticed.
  Lines cal = Join({Block(Dec93(21), "150", 3), Block(Dec93(20), "150", 3)});
  s.WriteFile("ANNA.CAL", cal);
  c.st.calorieMemoryBytes = 100;
  // The checks are queued before the call and run while the window is open and waiting for its
  // key; after the call the window is already closed.
  s.Then([&] {
     EXPECT_EQ(s.Text(7, 19, 42), "   There is not enough memory available to") << s.Dump();
     EXPECT_EQ(s.Text(8, 19, 42), "process the calorie data. Please increase ") << s.Dump();
     EXPECT_EQ(s.Text(9, 19, 42), "the memory available by running Veltram   ") << s.Dump();
     EXPECT_EQ(s.Text(10, 19, 42), "from the DOS prompt without active TSRs.  ") << s.Dump();
     EXPECT_NE(s.Row(12).find("[ Press any key to exit ]"), std::string::npos) << s.Dump();
   }).Key('x');
  EXPECT_EQ(RebuildDateLists(c.st), 0);
  // An empty script shows that the window really opened and took the key; a rebuild that gave up
  // silently would leave the key in the queue.
  EXPECT_TRUE(s.machine.ScriptEmpty());
  EXPECT_EQ(s.Lines("ANNA.CAL"), cal);
  EXPECT_FALSE(s.Exists("datelist.dat"));
  SortCalorieFile(c.st);  // nothing to sort: no date table
  EXPECT_EQ(s.Lines("ANNA.CAL"), cal);
  EXPECT_EQ(s.FindRow("memory available"), 0) << "the window is closed\n" << s.Dump();

  // The sort holds the file twice; when that is too much it stops unfinished.
  c.st.calorieMemoryBytes = 1u << 20;
  ASSERT_EQ(RebuildDateLists(c.st), 2);
  c.st.calorieMemoryBytes = s.ReadRaw("ANNA.CAL").size() + 1;  // more than the file, less than twice
  s.Then([&] {
     EXPECT_NE(s.Row(8).find("sort the calorie data. Please increase the"), std::string::npos) << s.Dump();
     EXPECT_NE(s.Row(10).find("the DOS prompt without active TSRs."), std::string::npos) << s.Dump();
   }).Key('x');
  SortCalorieFile(c.st);
  EXPECT_TRUE(s.machine.ScriptEmpty());
  // The sort gives up before it writes anything, so the file still has the 21st before the 20th,
  // with no entry lost.
  EXPECT_EQ(s.Lines("ANNA.CAL"), cal);
}

}  // namespace
}  // namespace velt
