// The personal data in the revision line, the checks of its entries, the
// energy need and the progress figures, without the screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dayrecord.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/onboard/energy.h"
#include "velt/onboard/personal.h"
#include "velt/onboard/progress.h"

namespace velt::testing {
namespace {

// Names just the fields these tests read; the date is year first. An empty weight or calorie text
// stands for a value not recorded that day.
std::string Rec(const std::string& date, const std::string& weight, const std::string& cals) {
  return DayRecordBytes({.date = date, .weight = weight, .excal = "0", .cals = cals});
}

PersonalData Anna() {
  PersonalData d;
  d.FirstName = "ANNA";
  d.Sex = "F";
  d.StartWeight = "150";
  d.StartDate = "93/12/01";
  d.Age = "35";
  d.GoalWeight = "130";
  d.Calories = "1500";
  d.Activity = "2";
  return d;
}

// Parsing and writing must undo each other. A bare V3.0 gives empty values, not an error, and text
// that the form itself would not produce, such as Male for M, passes through unaltered.
TEST(RevisionLine, HoldsTheEightValuesInOrder) {
  EXPECT_EQ(RevisionLineOf(Anna()), "V3.0,ANNA,F,150,93/12/01,35,130,1500,2");
  EXPECT_EQ(ParseRevisionLine("V3.0,ANNA,F,150,93/12/01,35,130,1500,2"), Anna());
  PersonalData none = ParseRevisionLine("V3.0");
  EXPECT_TRUE(none.FirstName.empty() && none.StartWeight.empty() && none.Activity.empty());
  // Values carried over by the translation, and any after the eighth, stay.
  PersonalData old = ParseRevisionLine("V3.0,JOE,Male,180,88/01/15,40,170,2000,3,extra");
  EXPECT_EQ(old.StartWeight, "180");
  EXPECT_EQ(RevisionLineOf(old), "V3.0,JOE,Male,180,88/01/15,40,170,2000,3,extra");
}

TEST(PersonalFile, Line1IsReplacedAndEveryByteAfterItKept) {
  struct Case {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"records", "V3.0\r\n" + Rec("93/12/21", "149.6", "1800") + "\r\n",
       "V3.0,ANNA,F,150,93/12/01,35,130,1500,2\r\n" + Rec("93/12/21", "149.6", "1800") + "\r\n"},
      {"old values", "V3.0,X,M,1,2,3,4,5,6\r\nrest", "V3.0,ANNA,F,150,93/12/01,35,130,1500,2\r\nrest"},
      {"bare LF and a torn last line", "V3.0\n\r\n\n" + Rec("93/12/21", "1", "2"),
       "V3.0,ANNA,F,150,93/12/01,35,130,1500,2\n\r\n\n" + Rec("93/12/21", "1", "2")},
      {"one line without its end", "V3.0", "V3.0,ANNA,F,150,93/12/01,35,130,1500,2\r\n"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.WriteRaw("ANNA.VLT", c.before);
    EXPECT_TRUE(WritePersonalData("ANNA", Anna())) << c.what;
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), c.after) << c.what;
  }
}

TEST(PersonalFile, AMissingFileIsMadeAndAnOldOneLeftAlone) {
  Scenario s;
  PersonalData d;
  EXPECT_EQ(ReadPersonalData("ANNA", d), PersonalFile::Missing);
  EXPECT_TRUE(WritePersonalData("ANNA", Anna()));
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0,ANNA,F,150,93/12/01,35,130,1500,2\r\n");
  EXPECT_EQ(ReadPersonalData("ANNA", d), PersonalFile::Current);
  EXPECT_EQ(d, Anna());

  s.WriteRaw("BOB.VLT", "BOB,M,180\r\n88/01/15,180\r\n");
  EXPECT_EQ(ReadPersonalData("BOB", d), PersonalFile::OldRevision);
  // An old revision is refused by returning false, with the file untouched; a write that fails
  // throws instead, as the next test shows. Callers have to handle both.
  EXPECT_FALSE(WritePersonalData("BOB", Anna()));
  EXPECT_EQ(s.ReadRaw("BOB.VLT"), "BOB,M,180\r\n88/01/15,180\r\n");
}

TEST(PersonalFile, AFailedWriteKeepsTheOldFile) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "V3.0\r\n" + Rec("93/12/21", "1", "2") + "\r\n");
  std::string before = s.ReadRaw("ANNA.VLT");
  // Two fault numbers are tried, and after either one the old file must still be there byte for
  // byte, never half written.
  for (long fault : {0L, 1L}) {
    InjectFileFault(fault);
    EXPECT_THROW(WritePersonalData("ANNA", Anna()), std::exception);
    // Minus one turns the fault off, so it cannot reach into the next round or the next test.
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), before);
  }
}

// The checks return the message to show, and an empty string means the entry is accepted. 02/29/00
// passes because 00 is read as 2000, a leap year; 1900 was not one.
TEST(EntryChecks, RefuseWhatCannotBeStored) {
  struct Case {
    std::string (*check)(const std::string&);
    const char* entry;
    bool accepted;
  } cases[] = {
      {CheckDateEntry, "12/01/93", true},    {CheckDateEntry, "02/29/92", true},
      {CheckDateEntry, "02/30/93", false},   {CheckDateEntry, "13/01/93", false},
      {CheckDateEntry, "1/2/93", false},     {CheckDateEntry, "ab/cd/ef", false},
      {CheckDateEntry, "02/29/00", true},    {CheckDateEntry, "13/45/26", false},
      {CheckAgeEntry, "35", true},           {CheckAgeEntry, "0", false},
      {CheckAgeEntry, "121", false},         {CheckAgeEntry, "3x", false},
      {CheckAgeEntry, "-5", false},          {CheckCaloriesEntry, "1500", true},
      {CheckCaloriesEntry, "799", false},    {CheckCaloriesEntry, "15.5", false},
      {CheckCaloriesEntry, "1,500", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(c.entry).empty(), c.accepted) << c.entry;
  // The name is both a value in a comma-separated line and the stem of a file name, so commas,
  // dots and both slashes are refused, and so is a blank name. A space inside a name is allowed.
  for (const char* name : {"", "  ", "A,B", "A/B", "A.B", "A\\B"}) EXPECT_FALSE(FirstNameRefusal(name).empty()) << name;
  EXPECT_EQ(FirstNameRefusal("MARY ANN"), "");

  // The limits are 50 to 1000 pounds whichever unit is typed: 23 kg is 50.6 lb and passes, 22 kg
  // is 48.4 lb and 455 kg is 1001 lb, so both are refused. The entry 15O ends in a letter.
  struct Weight {
    const char* entry;
    bool kilograms, accepted;
  } weights[] = {{"150", false, true},   {"149.5", false, true}, {"abc", false, false}, {"15O", false, false},
                 {"1.2.3", false, false}, {"", false, false},     {"40", false, false},  {"1001", false, false},
                 {"68", true, true},     {"23", true, true},     {"22", true, false},   {"455", true, false},
                 {"68,5", true, false}};
  for (const Weight& w : weights) EXPECT_EQ(CheckWeightEntry(w.entry, w.kilograms).empty(), w.accepted) << w.entry;
}

TEST(EntryChecks, WeightsAreStoredInPounds) {
  EXPECT_EQ(StoredPounds("150", false), "150");
  EXPECT_EQ(StoredPounds("149.65", false), "149.7");
  EXPECT_EQ(StoredPounds("68.0", true), "149.6");
  EXPECT_EQ(ShownWeight("149.6", true), "68.0");
  EXPECT_EQ(ShownWeight("150", true), "68.2");
  EXPECT_EQ(ShownWeight("", true), "");
}

TEST(Energy, BasalRateByTheFaoWhoUnu2001Equations) {
  // Each band from its first year to the year before the next band; the
  // expected rates are the report's equations worked out by hand.
  struct Case {
    bool male;
    // Ages sit on both sides of each band's edge: a boy of 9 still uses 22.706 x 30 + 504.3 =
    // 1185.48, and at 10 the next equation takes over.
    double age, kilograms, basal;
  } cases[] = {
      {true, 2, 12, 683.744},    // 59.512 W - 30.4
      {true, 3, 15, 844.890},    // 22.706 W + 504.3
      {true, 9, 30, 1185.480},
      {true, 10, 35, 1277.210},  // 17.686 W + 658.2
      {true, 17, 60, 1719.360},
      {true, 18, 70, 1746.190},  // 15.057 W + 692.2
      {true, 29, 80, 1896.760},
      {true, 30, 75, 1733.500},  // 11.472 W + 873.1
      {true, 35, 90, 1905.580},
      {true, 59, 90, 1905.580},
      {true, 60, 80, 1524.580},  // 11.711 W + 587.7
      {true, 85, 70, 1407.470},
      {false, 1, 9, 493.753},    // 58.317 W - 31.1
      {false, 3, 14, 770.310},   // 20.315 W + 485.9
      {false, 10, 32, 1120.888}, // 13.384 W + 692.6
      {false, 18, 60, 1375.680}, // 14.818 W + 486.6
      {false, 30, 68, 1398.168}, // 8.126 W + 845.6
      {false, 60, 65, 1248.830}, // 9.082 W + 658.5
  };
  // The table gives the age before the weight, but BasalEnergy takes the weight first; swapped,
  // both would still compile.
  for (const Case& c : cases)
    EXPECT_NEAR(BasalEnergy(c.male, c.kilograms, c.age), c.basal, 1e-6) << (c.male ? "man " : "woman ") << c.age;
}

TEST(Energy, NeedIsTheBasalRateTimesTheActivityLevelAndTheGoalFollows) {
  // Weights as stored, in pounds (2.2 to the kilogram).
  struct Case {
    // Together the rows use all five activity levels, with factors 1.40, 1.55, 1.70, 1.85 and
    // 2.20. The suggestion is the need less 500, rounded, but not below 1200 for women or 1500 for
    // men.
    const char *sex, *pounds, *age, *goal, *activity;
    double need;
    int suggested;
  } cases[] = {
      // 11.472 x 90 + 873.1 = 1905.58, x 1.55 = 2953.65; 500 below it.
      {"M", "198", "35", "180", "2", 2953.65, 2454},
      // 14.818 x 45 + 486.6, x 1.40 = 1614.77; 1114.77 is under the floor of 1200.
      {"F", "99", "25", "90", "1", 1614.77, 1200},
      // 11.711 x 50 + 587.7, x 1.40 = 1642.55; the men's floor of 1500.
      {"M", "110", "65", "100", "1", 1642.55, 1500},
      // Under 18 the need itself: 17.686 x 70 + 658.2, x 1.70.
      {"M", "154", "16", "140", "3", 3223.57, 3224},
      // Nothing to lose: the need itself (8.126 x 68.18 + 845.6, x 1.55).
      {"F", "150", "35", "160", "2", 2169.45, 2169},
      // 8.126 x 60 + 845.6, x 1.85.
      {"F", "132", "45", "120", "4", 2466.35, 1966},
      // 15.057 x 80 + 692.2, x 2.20.
      {"M", "176", "25", "160", "5", 4172.87, 3673},
  };
  for (const Case& c : cases) {
    PersonalData d = Anna();
    d.Sex = c.sex;
    d.StartWeight = c.pounds;
    d.Age = c.age;
    d.GoalWeight = c.goal;
    d.Activity = c.activity;
    EnergyFigures f = FiguresFor(d);
    ASSERT_TRUE(f.need.has_value()) << c.pounds << " " << c.age;
    EXPECT_NEAR(*f.need, c.need, 0.01) << c.pounds << " " << c.age;
    // With value_or, a missing suggestion compares as 0 and fails the row with its message.
    EXPECT_EQ(f.suggestedGoal.value_or(0), c.suggested) << c.pounds << " " << c.age;
  }
  EXPECT_EQ(ActivityText(2), "2  lightly active (PAL 1.55)");
  EXPECT_EQ(ActivityText(5), "5  vigorous (PAL 2.20)");

  // Without a usable sex or activity level there is no need at all, rather than one based on a
  // default. Levels end at 5, so 6 counts as unusable.
  PersonalData missing = Anna();
  missing.Activity = "";
  EXPECT_FALSE(FiguresFor(missing).need.has_value());
  missing.Activity = "6";
  EXPECT_FALSE(FiguresFor(missing).need.has_value());
  // Starts again from a full set, so that the sex is the only thing wrong.
  missing = Anna();
  missing.Sex = "X";
  EXPECT_FALSE(FiguresFor(missing).need.has_value());
}

// The 20 lb are 70000 calories; at 669.45 x 7 = 4686 a week that makes about 14.9 weeks. There is
// no answer when the calories are above the need or the goal is no lower than the starting weight,
// where the division would give a negative or pointless figure.
TEST(Energy, WeeksToTheGoalAtTheChosenCalories) {
  // Anna's need is 2169.45 (8.126 x 68.18 + 845.6, x 1.55); at 1500 a day
  // 20 lb at 3500 calories a pound take 669.45 calories a day below it.
  std::optional<double> weeks = WeeksToGoal(Anna());
  ASSERT_TRUE(weeks.has_value());
  EXPECT_NEAR(*weeks, 20 * 3500 / (669.45 * 7), 0.01);
  PersonalData more = Anna();
  more.Calories = "2200";  // above the need: never
  EXPECT_FALSE(WeeksToGoal(more).has_value());
  more = Anna();
  more.GoalWeight = "150";
  EXPECT_FALSE(WeeksToGoal(more).has_value());
}

TEST(Progress, FirstAndLatestWeightAndTheCalorieAverages) {
  // The records are deliberately out of date order, with 12/15 given twice, so the result cannot
  // depend on their position except to settle which record of a day counts.
  std::vector<std::string> records = {
      Rec("93/11/01", "160", "2500"),  // outside both spans
      Rec("93/11/25", "", "2100"),     // no weight
      Rec("93/12/15", "152", "1700"),
      Rec("93/12/20", "150", ""),      // no calories
      Rec("93/12/21", "149.5", "1500"),
      Rec("93/12/15", "151", "1900"),  // the later record of a date wins
      Rec("93/13/01", "1", "9999"),    // no such day
  };
  Progress p = ProgressOf(records, "12/21/93");
  ASSERT_TRUE(p.first && p.latest);
  // The first and latest weights are looked for in all valid records, not just in the 30 days.
  EXPECT_EQ(p.first->date, "93/11/01");
  EXPECT_EQ(p.first->pounds, 160);
  EXPECT_EQ(p.latest->date, "93/12/21");
  EXPECT_EQ(p.latest->pounds, 149.5);
  // The 7 days include today and so begin on 12/15. Days without calories are left out of the
  // divisor: 12/20 is not counted, and the average is 3400 / 2.
  EXPECT_EQ(p.last7.days, 2);
  EXPECT_EQ(p.last7.average, (1900 + 1500) / 2.0);
  EXPECT_EQ(p.last30.days, 3);
  EXPECT_EQ(p.last30.average, (2100 + 1900 + 1500) / 3.0);

  // Stored in the byte order of the dates (2000 before 1999), read in time
  // order.
  Progress across = ProgressOf({Rec("00/01/02", "148", "1600"), Rec("00/02/29", "147", ""),
                                Rec("99/12/25", "152", "2000"), Rec("99/12/31", "150", "1800")},
                               "01/02/00");
  ASSERT_TRUE(across.first && across.latest);
  EXPECT_EQ(across.first->date, "99/12/25");
  // This date is after the given day 01/02/00, so the latest weight is not limited to that day.
  EXPECT_EQ(across.latest->date, "00/02/29");
  EXPECT_EQ(across.last7.days, 2);
  EXPECT_EQ(across.last7.average, (1800 + 1600) / 2.0);

  Progress none = ProgressOf({}, "12/21/93");
  EXPECT_FALSE(none.first.has_value());
  EXPECT_EQ(none.last7.days, 0);
}

}  // namespace
}  // namespace velt::testing
