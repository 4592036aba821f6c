// The personal data in the revision line, the checks of its entries, the
// energy need and the progress figures, without the screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "energy.h"
#include "files.h"
#include "handover.h"
#include "personal.h"
#include "progress.h"
#include "scenario.h"

namespace velt::testing {
namespace {

std::string Byte(unsigned char b) { return std::string(1, static_cast<char>(b)); }

std::string Rec(const std::string& date, const std::string& weight, const std::string& cals) {
  return Byte(0x01) + date + Byte(0x03) + weight + Byte(0x04) + Byte(0x14) + Byte(0xFE) + "0" + Byte(0x7F) + cals +
         Byte(0x80) + Byte(0x81) + Byte(0x9C) + Byte(0x9D) + Byte(0xE0) + Byte(0xE1) + Byte(0xE2) + Byte(0x02);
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
  EXPECT_FALSE(WritePersonalData("BOB", Anna()));
  EXPECT_EQ(s.ReadRaw("BOB.VLT"), "BOB,M,180\r\n88/01/15,180\r\n");
}

TEST(PersonalFile, AFailedWriteKeepsTheOldFile) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "V3.0\r\n" + Rec("93/12/21", "1", "2") + "\r\n");
  std::string before = s.ReadRaw("ANNA.VLT");
  for (long fault : {0L, 1L}) {
    InjectFileFault(fault);
    EXPECT_THROW(WritePersonalData("ANNA", Anna()), std::exception);
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), before);
  }
}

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
  for (const char* name : {"", "  ", "A,B", "A/B", "A.B", "A\\B"}) EXPECT_FALSE(FirstNameRefusal(name).empty()) << name;
  EXPECT_EQ(FirstNameRefusal("MARY ANN"), "");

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

TEST(Energy, TheWhoEquationsTimesTheActivityFactor) {
  // Woman of 35, 150 lb (68.18 kg): 8.7 x 68.18 + 829 = 1422.2 basal.
  EXPECT_NEAR(BasalEnergy(false, 150 / 2.2, 35), 1422.2, 0.1);
  EXPECT_NEAR(BasalEnergy(true, 100, 25), 15.3 * 100 + 679, 1e-9);
  EXPECT_NEAR(BasalEnergy(true, 100, 60), 13.5 * 100 + 487, 1e-9);
  EXPECT_NEAR(BasalEnergy(false, 50, 15), 12.2 * 50 + 746, 1e-9);

  EnergyFigures f = FiguresFor(Anna());
  ASSERT_TRUE(f.need.has_value());
  EXPECT_NEAR(*f.need, 1422.2 * 1.375, 0.2);
  EXPECT_EQ(*f.suggestedGoal, 1460);  // 500 below the need

  struct Case {
    const char *sex, *weight, *age, *goal, *activity;
    int suggested;
  } cases[] = {
      {"M", "200", "40", "180", "1", 1820},   // 11.6 x 90.9 + 879 = 1933.5; x 1.2 - 500
      {"F", "110", "25", "100", "1", 1200},   // need 1477: the floor of 1200
      {"M", "150", "16", "140", "3", 2860},   // under 18: the need itself (17.5 x 68.2 + 651, x 1.55)
      {"F", "150", "35", "160", "2", 1960},   // nothing to lose: the need
  };
  for (const Case& c : cases) {
    PersonalData d = Anna();
    d.Sex = c.sex;
    d.StartWeight = c.weight;
    d.Age = c.age;
    d.GoalWeight = c.goal;
    d.Activity = c.activity;
    EXPECT_NEAR(FiguresFor(d).suggestedGoal.value_or(0), c.suggested, 10) << c.weight << " " << c.age;
  }

  PersonalData missing = Anna();
  missing.Activity = "";
  EXPECT_FALSE(FiguresFor(missing).need.has_value());
  missing = Anna();
  missing.Sex = "X";
  EXPECT_FALSE(FiguresFor(missing).need.has_value());
}

TEST(Energy, WeeksToTheGoalAtTheChosenCalories) {
  // 20 lb at 3500 calories a pound, 455.6 calories a day below the need.
  std::optional<double> weeks = WeeksToGoal(Anna());
  ASSERT_TRUE(weeks.has_value());
  EXPECT_NEAR(*weeks, 20 * 3500 / (455.6 * 7), 0.05);
  PersonalData more = Anna();
  more.Calories = "2000";  // above the need: never
  EXPECT_FALSE(WeeksToGoal(more).has_value());
  more = Anna();
  more.GoalWeight = "150";
  EXPECT_FALSE(WeeksToGoal(more).has_value());
}

TEST(Progress, FirstAndLatestWeightAndTheCalorieAverages) {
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
  EXPECT_EQ(p.first->date, "93/11/01");
  EXPECT_EQ(p.first->pounds, 160);
  EXPECT_EQ(p.latest->date, "93/12/21");
  EXPECT_EQ(p.latest->pounds, 149.5);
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
  EXPECT_EQ(across.latest->date, "00/02/29");
  EXPECT_EQ(across.last7.days, 2);
  EXPECT_EQ(across.last7.average, (1800 + 1600) / 2.0);

  Progress none = ProgressOf({}, "12/21/93");
  EXPECT_FALSE(none.first.has_value());
  EXPECT_EQ(none.last7.days, 0);
}

}  // namespace
}  // namespace velt::testing
