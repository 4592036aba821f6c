// mealtally through the headless machine: the refusal, the start-up with
// its default weight, a leftover working list, the exit's day records and
// the hand-back to v302.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filefault.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/calfiles.h"
#include "velt/headless/nullplatform.h"
#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Entry;
using testing::InjectFileFault;
using testing::ItemSpec;
using testing::Scenario;
using Lines = std::vector<std::string>;

void HandOverFor(Scenario& s, const std::string& today = "12/21/93", const std::string& videoMode = "VGA") {
  s.WriteFile("temp1.dat", {"ANNA", " 11", videoMode, today, "NONE", "3.02b", "4"});
}

DaySums Sums(const std::string& excal, const std::string& cals, const std::string& pro = "",
             const std::string& crb = "", const std::string& fat = "", const std::string& chl = "",
             const std::string& sod = "", const std::string& pot = "", const std::string& fib = "") {
  return {excal, cals, pro, crb, fat, chl, sod, pot, fib};
}

ItemSpec Food(const std::string& cals) {
  return {.item = "Apple", .cals = cals, .pro = "1", .crb = "20", .fat = "0", .chl = "0", .sod = "2", .pot = "150", .fib = "3"};
}
ItemSpec Walk(const std::string& cals) { return {.item = "Exercise", .descr1 = "Walking", .cals = cals}; }

// The weight window offers `weight`, Enter takes it, the food chart menu
// comes up, Esc leaves it: the exit runs and v302 would be started.
void AcceptWeightAndLeave(Scenario& s, const std::string& weight) {
  s.Then([&s, weight] {
     EXPECT_TRUE(s.ScreenHas("[ Enter your weight ANNA? ]")) << s.Dump();
     EXPECT_EQ(s.Text(12, 46, static_cast<int>(weight.size())), weight) << s.Dump();
   })
      .Enter()
      .Then([&s] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); })
      .Esc();
}

TEST(Mealtally, RefusesToRunWithoutTheHandOverFile) {
  Scenario s;
  s.Then([&] {
     EXPECT_TRUE(s.ScreenHas("   This program is called by")) << s.Dump();
     EXPECT_TRUE(s.ScreenHas("VELTRAM Rev 3.0 and will not")) << s.Dump();
     EXPECT_TRUE(s.ScreenHas("[ Press any key to exit ]")) << s.Dump();
   }).Key('x');
  s.Run("mealtally");
  EXPECT_TRUE(s.machine.started.empty()) << "v302 is not started";
  EXPECT_EQ(s.lastExitCode, 0);
  EXPECT_EQ(s.Row(1), std::string(80, ' '));
  EXPECT_EQ(s.Attr(12, 40), 7) << "grey on black";
}

TEST(Mealtally, FirstUseOffers150AndStoresAWeightOnlyDay) {
  Scenario s;
  HandOverFor(s);
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("Please Wait......") == false) << "the progress window is closed\n" << s.Dump();
  });
  AcceptWeightAndLeave(s, "150");
  s.Run("mealtally", {}, "v302");
  ASSERT_EQ(s.machine.started, Lines{"v302.exe"});
  EXPECT_EQ(s.Lines("ANNA.CAL"), Lines{"93/12/21,150"});
  EXPECT_EQ(s.Lines("ANNA.VLT"), (Lines{"V3.0", BuildDayRecord("93/12/21", "150", Sums("", ""))}));
  for (const char* gone : {"ANNA.T01", "modate.dat", "modd.dat", "EDIT"})
    EXPECT_FALSE(s.Exists(gone)) << gone;
  EXPECT_EQ(s.Char(1, 1), 178) << "row 1 is given back to the backdrop";
  EXPECT_EQ(s.Char(1, 80), 178);
  EXPECT_TRUE(s.Exists("temp1.dat")) << "the hand-over file is left alone";
}

TEST(Mealtally, SecondStartOnTheSameDayRecallsItsListAndWeight) {
  Scenario s;
  HandOverFor(s);
  Lines today = {"93/12/21,152", Entry(Food("120"), "2"), Entry(Walk("300"))};
  s.WriteFile("ANNA.CAL", today);
  s.Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "152") << s.Dump(); })
      .Key('+')
      .Enter()
      .Then([&] {
        EXPECT_EQ(s.Lines("ANNA.T01"), today) << "today's block is the working list";
        EXPECT_EQ(s.Lines("modate.dat"), Lines{"93/12/21"});
      })
      .Esc();
  s.Run("mealtally", {}, "v302");
  Lines saved = today;
  saved[0] = "93/12/21,153";
  EXPECT_EQ(s.Lines("ANNA.CAL"), saved);
  // 2 x 120 food calories; 300 exercise calories weighted by 153 lb: -306.
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (Lines{"V3.0", BuildDayRecord("93/12/21", "153", Sums("-306", "240", "2", "40", "0", "0", "4", "300", "6"))}));
}

TEST(Mealtally, ANewDayOffersTheWeightOfTheLatestStoredDay) {
  Scenario s;
  HandOverFor(s, "12/22/93");
  s.WriteFile("ANNA.CAL", {"93/12/19,151", "93/12/21,148.5", Entry(Food("100")), "93/12/20,149"});
  AcceptWeightAndLeave(s, "148.5");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAL"),
            (Lines{"93/12/19,151", "93/12/20,149", "93/12/21,148.5", Entry(Food("100")), "93/12/22,148.5"}));
}

TEST(Mealtally, TheLatestStoredDayIsTheLatestAcrossTheCentury) {
  Scenario s;
  HandOverFor(s, "01/03/00");
  // Sorted as the file keeps it: the year 2000 first.
  s.WriteFile("ANNA.CAL", {"00/01/02,147", "99/12/30,151", "99/12/31,149"});
  AcceptWeightAndLeave(s, "147");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{"00/01/02,147", "00/01/03,147", "99/12/30,151", "99/12/31,149"}));
}

TEST(Mealtally, DefaultWeightWhenNoDayIsStored) {
  struct Case {
    const char* what;
    Lines userFile;
    const char* offered;
  } cases[] = {
      {"the revision line carries a weight", {"V3.0,ANNA,F,163,93/01/05,5,6,7,8"}, "163"},
      {"a bare revision line", {"V3.0"}, "150"},
      {"a revision line without a fourth item", {"V3.0,ANNA,F"}, "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    HandOverFor(s);
    s.WriteFile("ANNA.VLT", c.userFile);
    AcceptWeightAndLeave(s, c.offered);
    s.Run("mealtally", {}, "v302");
    EXPECT_EQ(s.Lines("ANNA.CAL"), Lines{std::string("93/12/21,") + c.offered});
  }
}

TEST(Mealtally, AnOlderFormatCalorieListIsSetAside) {
  Scenario s;
  HandOverFor(s);
  Lines old = {"\"93/11/02\",150", "\"Apple\",1"};
  s.WriteFile("ANNA.CAL", old);
  AcceptWeightAndLeave(s, "150");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAK"), old);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Lines{"93/12/21,150"});
}

TEST(Mealtally, MonochromeDisplayTypesLoadTheMonochromeTables) {
  Scenario s;
  HandOverFor(s, "12/21/93", "VGA Monochrome");
  s.Then([&] {
     // The weight window's step texts in (F0, B2) of the monochrome tables,
     // worked out on a state of its own that needs no machine.
     NullPlatform none;
     CounterState probe(none);
     LoadMonoTables(probe.con);
     EXPECT_EQ(s.Attr(17, 30), PairAttr(probe.con, 0, 2)) << s.Dump();
   }).Enter().Esc();
  s.Run("mealtally", {}, "v302");
}

TEST(Mealtally, ExitStoresEveryListedDayOnceAfterTheTidy) {
  Scenario s;
  HandOverFor(s);
  s.WriteFile("ANNA.CAL", {"93/12/19,150", Entry(Food("100")), "93/12/20,151"});
  s.WriteFile("ANNA.VLT", {"V3.0", BuildDayRecord("93/12/19", "150", Sums("", "900"))});
  // Days a run that never reached its exit had listed, one of them twice,
  // and one without a stored block.
  s.WriteFile("modate.dat", {"93/12/19", "93/12/19", "93/11/30"});
  AcceptWeightAndLeave(s, "151");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.VLT"), (Lines{"V3.0", BuildDayRecord("93/12/19", "150", Sums("0", "100", "1", "20", "0", "0", "2", "150", "3")),
                                        BuildDayRecord("93/12/21", "151", Sums("", ""))}));
}

TEST(Mealtally, ALeftoverWorkingListIsMergedAndItsDayStored) {
  Scenario s;
  HandOverFor(s);
  s.WriteFile("ANNA.CAL", {"93/12/20,149", Entry(Food("50"))});
  // A run on 12/20 was killed after tagging: its working list holds the tags.
  Lines left = {"93/12/20,149", Entry(Food("50")), Entry(Food("120"), ".5")};
  s.WriteFile("ANNA.T01", left);
  AcceptWeightAndLeave(s, "149");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{left[0], left[1], left[2], "93/12/21,149"}));
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (Lines{"V3.0", BuildDayRecord("93/12/20", "149", Sums("0", "110", "1", "30", "0", "0", "3", "225", "4")),
                   BuildDayRecord("93/12/21", "149", Sums("", ""))}));
}

TEST(Mealtally, ALeftoverWorkingListOfTodayIsOfferedAgain) {
  Scenario s;
  HandOverFor(s);
  Lines left = {"93/12/21,147", Entry(Food("80"))};
  s.WriteFile("ANNA.T01", left);
  s.Then([&] { EXPECT_EQ(s.Lines("ANNA.T01"), left); });
  AcceptWeightAndLeave(s, "147");
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAL"), left);
}

TEST(Mealtally, AnOldRevisionUserFileIsTranslatedBeforeTheRecordsGoIn) {
  Scenario s;
  HandOverFor(s);
  Lines rev1 = {"ANNA,F,30,01/05/93,5,6,7,8,9", "12/01/93,155"};
  s.WriteFile("ANNA.VLT", rev1);
  s.Enter()
      .Esc()
      .Then([&] { EXPECT_TRUE(s.ScreenHas("[ OLD VELTRAM ANNA.VLT FILE ? ]")) << s.Dump(); })
      .Esc();  // "Do Nothing / Return"
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.VLT"), rev1) << "an old file is never appended to";
  EXPECT_EQ(s.Lines("modd.dat"), (Lines{BuildDayRecord("93/12/21", "150", Sums("", ""))})) << "the record waits";

  // The next run converts it: the waiting record and the new one go in.
  s.Enter().Esc().Scan(80).Enter();
  s.Run("mealtally", {}, "v302");
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 3u);
  EXPECT_EQ(vlt[0].substr(0, 5), "V3.0,");
  EXPECT_EQ(vlt[2], BuildDayRecord("93/12/21", "150", Sums("", "")));
  EXPECT_FALSE(s.Exists("modd.dat"));
}

// A failure at any write of the exit goes to the error screen and back to
// v302; the tags already in the working list are there at the next start
// and reach both files at its exit.
TEST(Mealtally, AFailedExitLosesNoTaggedItem) {
  Lines tagged = {"93/12/21,150", Entry(Food("100")), Entry(Walk("300"))};
  const std::string record = BuildDayRecord("93/12/21", "150", Sums("-300", "100", "1", "20", "0", "0", "2", "150", "3"));
  int faults = 0;
  for (long n = 0; n < 200; ++n) {
    SCOPED_TRACE("fault at write " + std::to_string(n));
    Scenario s;
    HandOverFor(s);
    s.WriteFile("ANNA.VLT", {"V3.0"});
    s.Enter()
        .Then([&] {
          // What the food charts leave in the working list when a chart is left.
          ReplaceFileLines("ANNA.T01", tagged);
          InjectFileFault(n);
        })
        .Esc();
    s.Run("mealtally", {}, "v302");
    InjectFileFault(-1);
    bool failed = s.Lines("ANNA.VLT") != Lines{"V3.0", record};
    if (!failed) break;
    ++faults;
    s.machine.started.clear();
    s.Enter().Esc();
    s.Run("mealtally", {}, "v302");
    EXPECT_EQ(s.Lines("ANNA.CAL"), tagged);
    EXPECT_EQ(s.Lines("ANNA.VLT"), (Lines{"V3.0", record}));
  }
  EXPECT_GT(faults, 3);
}

// A failure at any write of the start-up's merge of a leftover working
// list loses none of its tags: the next start merges what is left.
TEST(Mealtally, AFailedMergeOfALeftoverWorkingListLosesNoTag) {
  Lines older = {"93/12/20,149", Entry(Food("50"))};
  Lines left = {"93/12/20,149", Entry(Food("50")), Entry(Food("120"), ".5")};
  int faults = 0;
  for (long n = 0; n < 100; ++n) {
    SCOPED_TRACE("fault at write " + std::to_string(n));
    Scenario s;
    HandOverFor(s);
    s.WriteFile("ANNA.CAL", older);
    s.WriteFile("ANNA.T01", left);
    InjectFileFault(n);
    s.Then([] { InjectFileFault(-1); }).Enter().Esc();  // reached only when the start-up got through
    s.Run("mealtally", {}, "v302");
    InjectFileFault(-1);
    if (s.Exists("ANNA.VLT")) break;
    ++faults;
    s.machine.started.clear();
    s.Enter().Esc();
    s.Run("mealtally", {}, "v302");
    EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{left[0], left[1], left[2], "93/12/21,149"}));
    Lines vlt = s.Lines("ANNA.VLT");
    ASSERT_EQ(vlt.size(), 3u);
    EXPECT_EQ(ReadDayRecord(vlt[1]).date, "93/12/20");
    EXPECT_EQ(ReadDayRecord(vlt[1]).sums[daysum::FoodCals], "110");
  }
  EXPECT_GT(faults, 2);
}

}  // namespace
}  // namespace velt
