// What a user records stays recorded, as he would find it through v302:
// a long history through a counter run, a review-table save and a new
// start; a weight revised in the review table through the next count; a
// chart line without its item marker among the tagged items; and the
// counter's exit cut off at each of its steps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "filefault.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/lib/dates.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Entry;
using testing::InjectFileFault;
using testing::ItemLine;
using testing::ItemSpec;
using testing::Scenario;
using Lines = std::vector<std::string>;

constexpr unsigned char kCtrlEnd = 117;
constexpr long kFirstOf2025 = 2460677;  // day number of 01/01/25

// Daily records from 01/01/25 on (or from the day numbered first), each
// with its own food calories.
Lines History(int days, long first = kFirstOf2025) {
  Lines lines = {"V3.0"};
  for (int i = 0; i < days; ++i) {
    DaySums sums{"-100", std::to_string(1000 + i % 1000), "70", "200", "60", "250", "2000", "3000", "20"};
    lines.push_back(BuildDayRecord(ToStoredDate(FormatDate(first + i, DateForm::Shown)), "150", sums));
  }
  return lines;
}

std::set<std::string> Dates(const Lines& vlt) {
  std::set<std::string> dates;
  for (size_t i = 1; i < vlt.size(); ++i) dates.insert(ReadDayRecord(vlt[i]).date);
  return dates;
}

// v302 for ANNA on 12/21/93: welcome, date, main menu.
void StartV302(Scenario& s) {
  s.Press(" ").Enter().Then([&s] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });
}

// C, the weight as offered, Esc from the food charts: one counted day.
void CountToday(Scenario& s, const std::string& offered = "") {
  s.Press("c").Then([&s, offered] {
    EXPECT_TRUE(s.ScreenHas("[ Enter your weight ANNA? ]")) << s.Dump();
    if (!offered.empty()) {
      EXPECT_EQ(s.Text(12, 46, 3), offered) << s.Dump();
    }
  });
  s.Enter().Then([&s] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); }).Esc();
  s.Then([&s] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });
}

// In the review table: the weight of the row under the bar becomes
// `weight` (pound mode, whole pounds), the rest of the row as it was.
void ReviseWeight(Scenario& s, const std::string& weight) {
  s.Enter().Enter().Scan(kCtrlEnd).Press(weight).Enter().Esc();
}

TEST(History, EveryRecordOfALongHistoryStaysWithItsRevisedWeight) {
  for (int days : {320, 5000}) {
    SCOPED_TRACE(std::to_string(days) + " daily records");
    Scenario s;
    const Lines history = History(days);
    s.WriteFile("ANNA.VLT", history);
    std::set<std::string> dates = Dates(history);
    dates.insert("93/12/21");

    StartV302(s);
    CountToday(s);
    s.Then([&] { EXPECT_EQ(Dates(s.Lines("ANNA.VLT")), dates) << "after the counter run"; });
    // The review table pages through all of them; the oldest is Home.
    s.Press("r").Scan(keys::End).Then([&] { EXPECT_NE(s.FindRow("12/21/93"), 0) << s.Dump(); });
    s.Scan(keys::Home).Then([&] { EXPECT_EQ(s.Text(2, 7, 8), "01/01/25") << s.Dump(); });
    ReviseWeight(s, "197");
    s.Esc().Then([&] {
      EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump();
      EXPECT_EQ(Dates(s.Lines("ANNA.VLT")), dates) << "after the review table's save";
    });
    s.Press("x");
    s.Run("v302", {"ANNA"});

    // A new start, and a count.
    StartV302(s);
    CountToday(s, "150");
    s.Press("x");
    s.Run("v302", {"ANNA"});
    Lines vlt = s.Lines("ANNA.VLT");
    EXPECT_EQ(Dates(vlt), dates);
    ASSERT_EQ(vlt.size(), static_cast<size_t>(days) + 2);
    EXPECT_EQ(ReadDayRecord(vlt[1]).weight, "197");
    EXPECT_EQ(vlt[2], history[2]) << "a record not edited stays byte for byte";
    EXPECT_EQ(s.Lines("ANNA.BAK").size(), vlt.size()) << "the start's back-up holds them all";
  }
}

ItemSpec Food(const std::string& name, const std::string& cals) { return {.item = name, .cals = cals}; }

// R, revise 198 to 197, save; C, Enter, Esc: the review table shows 197,
// and the count recorded it.
TEST(History, AWeightRevisedInTheReviewTableIsTheOneCountedNext) {
  Scenario s;
  const DaySums sums{"0", "230", "0", "0", "0", "0", "0", "0", "0"};
  s.WriteFile("ANNA.CAL", {"93/12/21,198", Entry(Food("Apple", "200")), Entry(Food("Pear", "30"))});
  s.WriteFile("ANNA.VLT", {"V3.0", BuildDayRecord("93/12/21", "198", sums)});
  StartV302(s);
  s.Press("r").Then([&] { EXPECT_EQ(s.Text(2, 17, 3), "198") << s.Dump(); });
  ReviseWeight(s, "197");
  s.Esc();
  CountToday(s, "197");
  s.Press("r").Then([&] { EXPECT_EQ(s.Text(2, 17, 3), "197") << s.Dump(); }).Esc();
  s.Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.CAL").front(), "93/12/21,197");
  EXPECT_EQ(s.Lines("ANNA.VLT"), (Lines{"V3.0", BuildDayRecord("93/12/21", "197", sums)}));
}

// The recorded weights reach a calorie list file the start also sorts:
// the sorted file, the weight offered and the day record all carry them.
TEST(History, RecordedWeightsStayInTheFileTheStartSorts) {
  Scenario s;
  const DaySums sums{"0", "200", "0", "0", "0", "0", "0", "0", "0"};
  s.WriteFile("ANNA.CAL", {"93/12/20,150", Entry(Food("Apple", "200")), "93/12/19,150", Entry(Food("Pear", "30"))});
  s.WriteFile("ANNA.VLT", {"V3.0", BuildDayRecord("93/12/19", "148", sums), BuildDayRecord("93/12/20", "149", sums)});
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "NONE", "3.02b", "4"});
  s.Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "149") << s.Dump(); });
  s.Enter().Esc();
  s.Run("mealtally", {}, "v302");
  Lines cal = s.Lines("ANNA.CAL");
  ASSERT_GE(cal.size(), 4u);
  EXPECT_EQ(Lines(cal.begin(), cal.begin() + 4),
            (Lines{"93/12/19,148", Entry(Food("Pear", "30")), "93/12/20,149", Entry(Food("Apple", "200"))}));
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 4u);
  EXPECT_EQ(ReadDayRecord(vlt[3]).date, "93/12/21");
  EXPECT_EQ(ReadDayRecord(vlt[3]).weight, "149");
}

// A chart line without its item marker shows as a blank row: tagging it
// adds nothing, and the items tagged around it make the day.
TEST(History, AChartLineWithoutItsMarkerAddsNothingToTheDay) {
  Scenario s;
  s.WriteFile("fruit.dat", {"Fruits", ItemLine(Food("Apple", "200")), "no marker line", ItemLine(Food("Pear", "30"))});
  StartV302(s);
  s.Press("c").Enter().Press("e");
  s.Enter().Enter();   // Apple, factor 1.0
  s.Scan(keys::Down).Enter();  // the blank row: no mark, no factor asked
  s.Then([&] {
    EXPECT_FALSE(s.ScreenHas("SCALE FACTOR")) << s.Dump();
    EXPECT_NE(s.Char(9, 1), 0x10) << "no tag mark on the blank row\n" << s.Dump();
  });
  s.Scan(keys::Down).Enter().Enter();  // Pear, factor 1.0
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{"93/12/21,150", Entry(Food("Apple", "200"), "1.0"),
                                        Entry(Food("Pear", "30"), "1.0")}));
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 2u);
  EXPECT_EQ(ReadDayRecord(vlt[1]).sums[daysum::FoodCals], "230");
}

// A day's list that already holds such a line (written by an older run)
// keeps every entry: the line opens no day and is passed over.
TEST(History, ALineThatIsNeitherHeaderNorEntryLosesNoEntry) {
  Scenario s;
  const Lines day = {"93/12/20,150", Entry(Food("Apple", "200")), "no marker line,1.0", Entry(Food("Pear", "30"))};
  s.WriteFile("ANNA.CAL", day);
  s.WriteFile("modate.dat", {"93/12/20"});  // left to recompute by a cut-off run
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "NONE", "3.02b", "4"});
  s.Enter().Esc();
  s.Run("mealtally", {}, "v302");
  Lines cal = s.Lines("ANNA.CAL");
  ASSERT_GE(cal.size(), 4u);
  EXPECT_EQ(Lines(cal.begin(), cal.begin() + 4), day) << "the day's block is kept whole";
  EXPECT_EQ(s.Lines("dtlst3.dat").front(), "93/12/20,2");
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 3u);
  EXPECT_EQ(ReadDayRecord(vlt[1]).date, "93/12/20");
  EXPECT_EQ(ReadDayRecord(vlt[1]).sums[daysum::FoodCals], "230");
}

// The counter's exit cut off before each of its writes, renames and
// removals in turn (a kill or a power cut there), then the user goes on:
// v302, R, revise today's weight, save, C, Enter, Esc.  No record is lost,
// none goes in twice, and the revised weight stands whenever the cut came
// after the exit had made today's record; before that, the day's count of
// the cut-off run stands, as it was never recorded.
TEST(History, TheExitsHandOverSurvivesACutAtEveryStep) {
  // Days of January 1993, so that today (12/21/93) is the latest and End
  // in the review table reaches it.
  const Lines history = History(30, DayNumber("01/01/93"));
  const DaySums counted{"0", "230", "0", "0", "0", "0", "0", "0", "0"};
  const std::string todayBefore = BuildDayRecord("93/12/21", "198", {"0", "200"});
  const Lines cal = {"93/12/21,198", Entry(Food("Apple", "200"))};
  std::set<std::string> dates = Dates(history);
  dates.insert("93/12/21");

  int cuts = 0;
  for (long n = 0; n < 100; ++n) {
    SCOPED_TRACE("cut before step " + std::to_string(n));
    Scenario s;
    Lines vlt = history;
    vlt.push_back(todayBefore);
    s.WriteFile("ANNA.VLT", vlt);
    s.WriteFile("ANNA.CAL", cal);
    s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "NONE", "3.02b", "4"});
    // The run adds a pear to today's list, then leaves.
    s.Press("c").Enter().Then([&] {
      ReplaceFileLines("ANNA.T01", {"93/12/21,198", Entry(Food("Apple", "200")), Entry(Food("Pear", "30"))});
      InjectFileFault(n);
    });
    s.Esc();
    s.Run("v302", {}, "v302", 1);
    InjectFileFault(-1);
    const std::string counted198 = BuildDayRecord("93/12/21", "198", counted);
    bool recordMade = false;
    for (const char* f : {"modd.dat", "ANNA.VLT"})
      if (s.Exists(f))
        for (const std::string& line : s.Lines(f)) recordMade |= line == counted198;
    bool cut = s.Exists("modate.dat") || s.Exists("modd.dat") || s.Exists("ANNA.T01") || !recordMade;
    if (!cut) break;
    ++cuts;

    s.machine.started.clear();
    s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });
    s.Press("r").Scan(keys::End);
    ReviseWeight(s, "197");
    s.Esc();
    CountToday(s);
    s.Press("x");
    s.Run("v302");
    Lines after = s.Lines("ANNA.VLT");
    EXPECT_EQ(Dates(after), dates);
    EXPECT_EQ(after.size(), dates.size() + 1) << "one record a day";
    EXPECT_EQ(Lines(after.begin(), after.end() - 1), history) << "the other days stay as they were";
    EXPECT_EQ(after.back(), BuildDayRecord("93/12/21", recordMade ? "197" : "198", counted));
    for (const char* gone : {"modd.dat", "modate.dat", "ANNA.T01"}) EXPECT_FALSE(s.Exists(gone)) << gone;
  }
  EXPECT_GT(cuts, 5);
}

}  // namespace
}  // namespace velt
