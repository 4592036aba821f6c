// The daily sums: rounding, the exercise weighting, the silent and the
// shown form with the sums window and the no-items window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counterfixture.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/daysums.h"
#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Entry;
using testing::ItemSpec;
using testing::Scenario;
using testing::StartCounterState;
using Lines = std::vector<std::string>;

// Runs ComputeDaySums on small working lists and checks the strings it leaves in the counter
// state. In the silent form (argument 1) a test writes ANNA.T01, makes the call and reads st.sums,
// which stays filled for later use. In the shown form (argument 0) the call waits for a key, so
// key presses and screen checks are queued on the Scenario first, and the sums are empty again
// afterwards. The Scenario must be created before this helper and outlive it, because the state
// works on its machine.
struct Counter {
  Scenario& s;
  CounterState st;
  explicit Counter(Scenario& scenario) : s(scenario), st(scenario.machine) { StartCounterState(st); }
  // The silent sums of a working list with this header and these entries.
  CounterSums Sums(const std::string& header, const Lines& entries) {
    Lines file = {header};
    file.insert(file.end(), entries.begin(), entries.end());
    s.WriteFile("ANNA.T01", file);
    ComputeDaySums(st, 1);
    return st.sums;
  }
};

// The calories of an item with this name are expected in the exercise sum, below zero, and not in
// the food sum.
ItemSpec Exercise(const std::string& cals) { return {.item = "Exercise", .descr1 = "Walking", .cals = cals}; }

// Rounding per entry differs from rounding the total: protein 2.5 twice gives 2 + 2 = 4, not 5,
// and potassium 99.9 twice gives 99 + 99 = 198, not 199.
TEST(DaySums, EachEntryIsRoundedDownBeforeItIsAdded) {
  Scenario s;
  Counter c(s);
  CounterSums sums = c.Sums("93/12/21,150", {Entry({.cals = "75", .pro = "2.5", .crb = "10.9", .fat = ".9",
                                                .chl = "3.5", .sod = "10.5", .pot = "99.9", .fib = "1.5"}),
                                         Entry({.cals = "75", .pro = "2.5", .crb = "10.9", .fat = ".9",
                                                .chl = "3.5", .sod = "10.5", .pot = "99.9", .fib = "1.5"})});
  EXPECT_EQ(sums.Protein, "4");
  EXPECT_EQ(sums.Carbohydrate, "20");
  EXPECT_EQ(sums.Fat, "0");
  EXPECT_EQ(sums.Cholesterol, "6");
  // Sodium, potassium and the two calorie sums carry a leading blank where a minus sign would
  // stand; the other sums have none. Code that stores or compares these strings must allow for it.
  EXPECT_EQ(sums.Sodium, " 20");
  EXPECT_EQ(sums.Potassium, " 198");
  EXPECT_EQ(sums.Fibre, "2");
  EXPECT_EQ(sums.FoodCalories, " 150");
  EXPECT_EQ(sums.ExerciseCalories, " 0");

  // A tiny value (.5 g at factor .0001) adds nothing.
  sums = c.Sums("93/12/21,150", {Entry({.pro = ".5", .fib = ".5"}, ".0001")});
  EXPECT_EQ(sums.Protein, "0");
  EXPECT_EQ(sums.Fibre, "0");
}

// The product is rounded down after scaling: 120 x .29 = 34.8 gives 34. An empty factor counts as
// 0, not as 1.
TEST(DaySums, FoodCaloriesScaleByTheFactor) {
  struct Case {
    const char* factor;
    const char* food;
  } cases[] = {{".5", " 60"}, {"1.5", " 180"}, {"1", " 120"}, {"", " 0"}, {"2.25", " 270"}, {".29", " 34"}};
  for (const Case& k : cases) {
    Scenario s;
    Counter c(s);
    EXPECT_EQ(c.Sums("93/12/21,150", {Entry({.cals = "120"}, k.factor)}).FoodCalories, k.food) << k.factor;
  }
}

// The expected values follow calories x weight / 150. The weight is first rounded to a whole
// number, with halves going to the even one (150.5 to 150, 151.5 to 152), and then held between
// 110 and 190, so 230 counts as 190 and 95 as 110. An empty or zero weight counts as 150. The
// negative result is rounded down, away from zero: 100 x 152 / 150 = 101.33 gives -102.
TEST(DaySums, ExerciseIsWeightedByTheDaysWeight) {
  struct Case {
    const char* cals;
    const char* weight;
    const char* exercise;
  } cases[] = {
      {"300", "150", "-300"},   {"300", "", "-300"},      {"300", "170", "-340"},   {"300", "190", "-380"},
      {"300", "230", "-380"},   {"300", "110", "-220"},   {"300", "95", "-220"},    {"100", "152", "-102"},
      {"300", "152.4", "-304"}, {"300", "0", "-300"},     {"300", "150.5", "-300"}, {"300", "151.5", "-304"},
      {"300", "152.5", "-304"}, {"300", "149.5", "-300"}, {"300", "148.5", "-296"}, {"300", "189.6", "-380"},
  };
  for (const Case& k : cases) {
    Scenario s;
    Counter c(s);
    CounterSums sums = c.Sums(std::string("93/12/21,") + k.weight, {Entry(Exercise(k.cals))});
    EXPECT_EQ(sums.ExerciseCalories, k.exercise) << k.cals << " at weight '" << k.weight << "'";
    // Food calories must read 0 here, which shows that exercise is kept apart and not also
    // subtracted from the food.
    EXPECT_EQ(sums.FoodCalories, " 0") << k.cals << " at weight '" << k.weight << "'";
  }
}

TEST(DaySums, ExerciseEntriesWithoutPositiveCalories) {
  Scenario s;
  Counter c(s);
  // 0 calories: no sum changes.
  CounterSums sums = c.Sums("93/12/21,170", {Entry({.cals = "100"}), Entry(Exercise("0"))});
  EXPECT_EQ(sums.FoodCalories, " 100");
  EXPECT_EQ(sums.ExerciseCalories, " 0");
  // Stored below 0 in the chart: counts with the food calories, unweighted.
  sums = c.Sums("93/12/21,170", {Entry({.cals = "100"}), Entry(Exercise("-150"))});
  // 100 - 150 = -50. Weighting by 170 would have given -170 and a sum of -70.
  EXPECT_EQ(sums.FoodCalories, "-50");
  EXPECT_EQ(sums.ExerciseCalories, " 0");
  // Only such an entry: nothing was added to the exercise sum.
  sums = c.Sums("93/12/21,170", {Entry(Exercise("0"))});
  EXPECT_EQ(sums.FoodCalories, " 0");
  // Empty differs from " 0": the exercise field stays blank here although the food sum was written
  // as 0.
  EXPECT_EQ(sums.ExerciseCalories, "");
}

TEST(DaySums, SilentFormWithoutEntriesOrWithoutAWorkingList) {
  Scenario s;
  Counter c(s);
  // A stale value is planted so that a call that finds no entries can't pass by simply leaving the
  // fields alone.
  c.st.sums.FoodCalories = " 999";  // left from before: cleared first
  CounterSums sums = c.Sums("93/12/21,150", {});
  for (const std::string* v : {&sums.FoodCalories, &sums.Protein, &sums.Carbohydrate, &sums.Fat,
                               &sums.Cholesterol, &sums.Sodium, &sums.Potassium, &sums.Fibre,
                               &sums.ExerciseCalories})
    EXPECT_EQ(*v, "");
  RemoveFile("ANNA.T01");
  // The same check for a list that doesn't exist: the old 12 must go, not survive the failed read.
  c.st.sums.Protein = "12";
  ComputeDaySums(c.st, 1);
  EXPECT_EQ(c.st.sums.Protein, "");
  EXPECT_EQ(c.st.sums.FoodCalories, "");
}

TEST(DaySums, EntriesEndAtTheNextDayHeader) {
  Scenario s;
  Counter c(s);
  // The 500 calories stand behind the second header. A sum of 600 would mean that reading ran on
  // into the next day.
  CounterSums sums = c.Sums("93/12/21,150", {Entry({.cals = "100"}), "93/12/22,150", Entry({.cals = "500"})});
  EXPECT_EQ(sums.FoodCalories, " 100");
}

TEST(DaySums, ALargeSumIsKeptWholeAndRaisesTheValueWarning) {
  Scenario s;
  Counter c(s);
  CounterSums sums = c.Sums("93/12/21,150", {Entry({.pro = "12345"})});
  EXPECT_EQ(sums.Protein, "12345");
  EXPECT_TRUE(c.st.valueWarning.raised);

  // The flag is reset by hand before each new list, so that a warning left from the previous one
  // can't decide the next check.
  c.st.valueWarning.raised = false;
  // The warning has to look at the running sum as well as at single entries: 6000 + 6000 = 12000
  // raises it.
  sums = c.Sums("93/12/21,150", {Entry({.pro = "6000"}), Entry({.pro = "6000"})});  // each fits, the sum not
  EXPECT_EQ(sums.Protein, "12000");
  EXPECT_TRUE(c.st.valueWarning.raised);

  c.st.valueWarning.raised = false;
  sums = c.Sums("93/12/21,150", {Entry({.pro = "12.75", .fib = "1.25"})});
  EXPECT_EQ(sums.Protein, "12");
  EXPECT_EQ(sums.Fibre, "1");
  EXPECT_FALSE(c.st.valueWarning.raised);
}

// The exit turns the silent sums into the day's record of the user data
// file, so the counter's run state and the user data file meet in one
// source file there.
TEST(DaySums, TheSilentSumsMakeTheDaysRecord) {
  Scenario s;
  Counter c(s);
  c.Sums("93/12/21,152.4", {Entry({.cals = "1850", .pro = "61.5", .sod = "2400", .fib = "22"}),
                            Entry(Exercise("300"))});
  const CounterSums& sums = c.st.sums;
  // The order is fixed by position: exercise comes before food, matching the daysum indexes used
  // to read the record back below.
  DaySums values = {sums.ExerciseCalories, sums.FoodCalories, sums.Protein, sums.Carbohydrate, sums.Fat,
                    sums.Cholesterol, sums.Sodium, sums.Potassium, sums.Fibre};
  // The leading blank is removed here because the record is expected to hold "1850", not " 1850".
  for (std::string& v : values) v = TrimLeading(v);
  DayRecord r = ReadDayRecord(BuildDayRecord("93/12/21", "152.4", values));
  // The weight 152.4 is rounded to 152 for the sum, 300 x 152 / 150 = 304, while the record itself
  // is given 152.4 unrounded.
  EXPECT_EQ(r.sums[daysum::ExerciseCals], "-304");
  EXPECT_EQ(r.sums[daysum::FoodCals], "1850");
  EXPECT_EQ(r.sums[daysum::Protein], "61");
  EXPECT_EQ(r.sums[daysum::Sodium], "2400");
  EXPECT_EQ(r.sums[daysum::Fibre], "22");
}

// ---- the shown form ---------------------------------------------------------------

TEST(DaySumsWindow, ShowsTheSumsAndTheNetCaloriesThenClearsThem) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.T01", {"93/12/21,152.4", Entry({.cals = "1850", .pro = "61.5", .crb = "210", .fat = "55",
                                                    .chl = "230", .sod = "2400", .pot = "3100", .fib = "22"}),
                           Entry(Exercise("300"))});
  const int attr = PairAttr(c.st.con, 7, 1);
  // These checks run while the window is open and before the blank closes it; after the call the
  // screen and the sums are already cleared.
  s.Then([&] {
     EXPECT_EQ(s.Text(5, 21, 32), "Sum of Daily Values for 12/21/93") << s.Dump();
     struct Row {
       int row;
       const char* label;
       const char* value;
       const char* unit;
     } rows[] = {
         {7, "Sum of food calories is", " 1850", "cals"}, {8, "Sum or protein is", "61", "gm"},
         {9, "Sum of carbohydrates is", "210", "gm"},      {10, "Sum of fat grams is", "55", "gm"},
         {11, "Sum of cholesterol is", "230", "mg"},       {12, "Sum of sodium is", " 2400", "mg"},
         {13, "Sum of potassium is", " 3100", "mg"},       {14, "Sum of dietary fiber is", "22", "gm"},
         {15, "Sum of exercise calories is", "-304", "cals"}, {16, "Net daily calories is", " 1546", "cals"},
     };
     // Each row is compared in three columns: label at 19, value at 47, unit at 54. Net calories
     // are the food sum plus the negative exercise sum, 1850 - 304 = 1546.
     for (const Row& r : rows) {
       std::string label = r.label, value = r.value, unit = r.unit;
       EXPECT_EQ(s.Text(r.row, 19, static_cast<int>(label.size())), label) << s.Dump();
       EXPECT_EQ(s.Text(r.row, 47, static_cast<int>(value.size())), value) << r.label << "\n" << s.Dump();
       EXPECT_EQ(s.Text(r.row, 54, static_cast<int>(unit.size())), unit) << r.label << "\n" << s.Dump();
     }
     EXPECT_EQ(s.Text(18, 27, 21), "[ Press any key.... ]") << s.Dump();
     EXPECT_EQ(s.Attr(7, 19), attr);
     EXPECT_EQ(s.Attr(17, 59), attr);  // the window's last inside cell
   }).Key(' ');
  ComputeDaySums(c.st, 0);
  // An empty script proves that the window took the one key queued for it.
  EXPECT_TRUE(s.machine.ScriptEmpty());
  EXPECT_EQ(s.FindRow("Sum of Daily Values"), 0) << "the window is closed\n" << s.Dump();
  EXPECT_EQ(c.st.sums.FoodCalories, "");
  EXPECT_EQ(c.st.sums.ExerciseCalories, "");
}

// A day with only its header still gets the sums window. The values are blank rather than 0, but
// the net is calculated from them and reads 0.
TEST(DaySumsWindow, AHeaderOnlyListShowsEmptyValuesAndANetOfZero) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.T01", {"93/12/21,150"});
  s.Then([&] {
     EXPECT_EQ(s.Text(7, 47, 7), "       ") << s.Dump();
     EXPECT_EQ(s.Text(15, 47, 7), "       ") << s.Dump();
     EXPECT_EQ(s.Text(16, 47, 2), " 0") << s.Dump();
   }).Key(' ');
  ComputeDaySums(c.st, 0);
  EXPECT_TRUE(s.machine.ScriptEmpty());
}

// The shown form needs a working list whose header carries the counter's date; a list of 93/12/20
// gets the same message as no list.
TEST(DaySumsWindow, NoItemsWithoutAWorkingListOrForAnotherDay) {
  for (bool otherDay : {false, true}) {
    Scenario s;
    Counter c(s);
    if (otherDay) s.WriteFile("ANNA.T01", {"93/12/20,150", Entry({.cals = "100"})});
    const int attr = PairAttr(c.st.con, 7, 1);
    s.Then([&] {
       EXPECT_EQ(s.Text(12, 33, 38), "No items have been selected for today.") << s.Dump();
       EXPECT_EQ(s.Text(14, 41, 21), "[ Press any key.... ]") << s.Dump();
       EXPECT_EQ(s.Attr(12, 33), attr);
       EXPECT_EQ(s.FindRow("Sum of Daily Values"), 0) << s.Dump();
     }).Key(' ');
    ComputeDaySums(c.st, 0);
    EXPECT_TRUE(s.machine.ScriptEmpty()) << otherDay;
    EXPECT_EQ(s.FindRow("No items"), 0) << s.Dump();
    // The silent form sums a working list of any day.
    if (otherDay) {
      ComputeDaySums(c.st, 1);
      EXPECT_EQ(c.st.sums.FoodCalories, " 100");
    }
  }
}

}  // namespace
}  // namespace velt
