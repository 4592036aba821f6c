// Dishes and meals as a user makes them: a recipe built in the food table
// editor from three charts and counted as one item in the calorie counter,
// changed and saved again; a counted day saved as a meal chart and tagged
// again the next day.
#include <gtest/gtest.h>

#include <cmath>

#include "filefault.h"
#include "scenario.h"
#include "velt/charts/search.h"
#include "velt/dishkit/recipe.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;
using Lines = std::vector<std::string>;

std::string Food(const std::string& name, const std::string& descr, const std::string& cals, const std::string& pro,
                 const std::string& fat, const std::string& sod, const std::string& fib) {
  return JoinItemLine({name, descr, "", "1", "cup", cals, pro, "10", fat, "0", sod, "100", fib});
}

const std::string kBroth = Food("Beef broth", "canned", "62", "1", ".5", "782", "0");
const std::string kOnion = Food("Onion", "raw", "45", "1.2", ".1", "3", "1.9");
const std::string kLentils = Food("Lentils", "dry", "230", "18", ".8", "4", "15.6");
const std::string kWalk = JoinItemLine({"Exercise", "walking", "", "1", "hour", "250"});

// A return to v302's main menu; the standard charts of generic.NDX
// (lentils only in a chart the letter menu of the counter does not show),
// and a chart of the user's own.
void WriteCharts(Scenario& s) {
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
  s.WriteFile("generic.NDX",
              {"\x0E" "bev\x0F" "Beverages\x10", "\x0E" "legume\x0F" "Legumes\x10", "\x0E" "exercise\x0F" "Exercise\x10"});
  s.WriteFile("bev.dat", {"Beverages", kBroth});
  s.WriteFile("legume.dat", {"Legumes", kLentils});
  s.WriteFile("exercise.dat", {"Exercise", kWalk});
}

void Tag(Scenario& s, const std::string& factor) { s.Enter().Scan(keys::CtrlEnd).Press(factor).Enter(); }

// The day record the counter must write for entries (item, factor): each
// scaled value rounded down before it is added.
DaySums ExpectedSums(const std::vector<std::pair<std::string, double>>& entries) {
  std::array<double, 9> sum{};
  for (const auto& [line, factor] : entries) {
    ItemFields f = SplitItemLine(line);
    sum[daysum::FoodCals] += std::floor(factor * NumericValue(f[field::Cals]));
    const int fields[] = {field::Pro, field::Crb, field::Fat, field::Chl, field::Sod, field::Pot, field::Fib};
    for (int i = 0; i < 7; ++i) sum[daysum::Protein + i] += std::floor(factor * NumericValue(f[fields[i]]) + 1e-9);
  }
  DaySums out;
  for (int i = 0; i < 9; ++i) out[i] = DecimalText(sum[i]);
  return out;
}

// The items of a chart file named `name`.
std::vector<std::string> ItemsNamed(const Scenario& s, const std::string& chart, const std::string& name) {
  std::vector<std::string> found;
  Lines lines = s.Lines(chart);
  for (size_t i = 1; i < lines.size(); ++i)
    if (SplitItemLine(lines[i])[field::Item] == name) found.push_back(lines[i]);
  return found;
}

TEST(Dishes, ALentilStewOfThreeChartsCountedAsOneItem) {
  Scenario s;
  WriteCharts(s);
  s.WriteFile("ANNA.NDX", {"\x0E" "MINE\x0F" "My foods\x10"});
  s.WriteFile("MINE.ANN", {"Mine", kOnion});

  s.Press("t").Press("k").Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ DISHKIT: RECIPES OF ANNA ]"));
    EXPECT_TRUE(s.RowHas(3, "No recipes yet"));
  });
  s.Press("n").Press("Lentil stew").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ RECIPE: Lentil stew ]"));
    EXPECT_TRUE(s.RowHas(4, "No ingredients yet"));
  });
  // From a standard chart, with the factor 2.
  s.Press("a").Press("a").Then([&] { EXPECT_TRUE(s.RowHas(4, "B  Legumes")); });
  s.Press("a").Then([&] { EXPECT_TRUE(s.RowHas(1, "ADD FROM BEV.DAT: Beverages")); });
  s.Enter().Then([&] { EXPECT_TRUE(s.RowHas(13, "Use it with the factor:")); });
  s.Press("2").Enter().Then([&] { EXPECT_TRUE(s.RowHas(18, "Added to the recipe")); });
  s.Esc().Esc();
  // From the user's own chart, as it is.
  s.Press("a").Press("b").Press("a").Enter().Enter().Esc().Esc();
  // Through the suite's search of every chart, with the factor .5.
  s.Press("a").Press("c").Press("lentil").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "ADD FROM SEARCH: LENTIL"));
    EXPECT_TRUE(s.RowHas(18, "1 item"));
  });
  s.Enter().Press(".5").Enter().Esc();
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(19, "3 ingredients"));
    int row = s.FindRow("Lentils");
    ASSERT_NE(row, 0);
    EXPECT_NE(s.Row(row).find("    .5"), std::string::npos) << s.Row(row);
    // 124 + 45 + 115 calories, one portion so far.
    EXPECT_TRUE(s.RowsHave(21, {"Whole dish       284", "One portion      284"}));
  });
  s.Press("p").Press("0").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(23, "A dish has at least 1 portion."));
  });
  s.Press("p").Press("4").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(22, "One portion       71"));
  });
  // The first save asks for the chart: a new one, "Dishes".
  s.Press("s").Then([&] { EXPECT_TRUE(s.RowHas(4, "+  A new chart")); });
  s.Press("+").Press("Dishes").Enter().Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(23, "Saved: one portion is an item of DISHES.ANN."));
  });
  s.Esc().Then([&] {
    int row = s.FindRow("Lentil stew");
    ASSERT_NE(row, 0) << s.Dump();
    EXPECT_NE(s.Row(row).find("DISHES.ANN"), std::string::npos);
  });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(14, "T  dishKit food table editor")); });

  // The counter: its search finds the dish; tag it with 1.5.
  s.Press("c").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(3, "B  Dishes"));
    std::vector<std::string> found = FindMatches(SearchChartFiles("ANNA"), SearchKey("stew"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(SplitItemLine(found[0])[field::Item], "Lentil stew");
  });
  s.Press("?").Press("stew").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(2, "FOOD TABLE FILE STEW.DAT"));
    int row = s.FindRow("Lentil stew");
    ASSERT_NE(row, 0);
    EXPECT_NE(s.Row(row).find("portion"), std::string::npos);
  });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(3, "B  Dishes")); });  // the result, the search
  s.Press("b").Then([&] { EXPECT_TRUE(s.RowHas(8, "Lentil stew")); });
  Tag(s, "1.5");
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(8, "MAIN MENU")); });

  // Reopen it, make it 5 portions, save again.
  s.Press("t").Press("k").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(2, "Portions: 4"));
    EXPECT_FALSE(s.ScreenHas("no longer match"));
  });
  s.Press("p").Press("5").Enter().Press("s").Then([&] {
    EXPECT_TRUE(s.RowHas(23, "Saved: one portion is an item of DISHES.ANN."));
  });
  s.Esc().Esc().Esc().Press("x");
  EXPECT_EQ(s.Run("v302"), (Lines{"v302", "dishkit", "v302", "mealtally", "v302", "dishkit", "v302"}));

  // The day: 1.5 portions of 4, as the dish's item was then.
  // 284 / 4 = 71; protein 2 + 1 + 9 = 12, 12 / 4 = 3; carbohydrate 20 + 10
  // + 5 = 35 / 4 = 8.75; fat 1 + 0 + 0 = 1 / 4 = .25; sodium 1564 + 3 + 2 =
  // 1569 / 4 = 392; potassium 200 + 100 + 50 = 350 / 4 = 87; fibre 0 + 1 +
  // 7 = 8 / 4 = 2.
  const std::string portionOf4 = JoinItemLine({"Lentil stew", "", "", "1", "portion", "71", "3", "8.75", ".25", "0", "392", "87", "2"});
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 2u);
  DaySums sums = ExpectedSums({{portionOf4, 1.5}});
  EXPECT_EQ(vlt[1], BuildDayRecord("93/12/21", "150", sums));
  EXPECT_EQ(sums[daysum::FoodCals], "106");
  EXPECT_LE(std::fabs(106 - 1.5 * 284 / 4), 1.5) << "within the display rounding";

  // The chart holds one Lentil stew, now of 5 portions.
  std::vector<std::string> stews = ItemsNamed(s, "DISHES.ANN", "Lentil stew");
  ASSERT_EQ(stews.size(), 1u);
  EXPECT_EQ(stews[0], JoinItemLine({"Lentil stew", "", "", "1", "portion", "56", "2.4", "7", ".2", "0", "313", "70",
                                    "1.6"}));
  EXPECT_EQ(s.Lines("DISHES.ANN").size(), 2u);
  EXPECT_EQ(s.Lines("ANNA.NDX"), (Lines{"\x0E" "MINE\x0F" "My foods\x10", "\x0E" "DISHES\x0F" "Dishes\x10"}));
  // The recipe keeps its ingredients as they were taken, with their charts.
  RecipeBook book = LoadRecipeBook("ANNA");
  ASSERT_EQ(book.recipes.size(), 1u);
  EXPECT_EQ(book.recipes[0].portions, "5");
  EXPECT_EQ(book.recipes[0].ingredients,
            (std::vector<Ingredient>{{"bev.dat", kBroth, "2"}, {"MINE.ANN", kOnion, "1"}, {"legume.dat", kLentils, ".5"}}));
}

// A recipe whose charts changed still opens, keeps its ingredients and
// marks the ones that no longer match.
TEST(Dishes, ARecipeWhoseChartsChangedStillOpens) {
  Scenario s;
  WriteCharts(s);
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "6"});
  s.WriteFile("ANNA.NDX", {"\x0E" "DISHES\x0F" "Dishes\x10"});
  s.WriteFile("DISHES.ANN", {"Dishes"});
  RecipeBook book = LoadRecipeBook("ANNA");
  Recipe r;
  r.name = "Soup";
  r.portions = "2";
  r.chart = "DISHES";
  r.ingredients = {{"bev.dat", kBroth, "2"}, {"GONE.ANN", kOnion, "1"}, {"legume.dat", kLentils, "1"}};
  ASSERT_EQ(SaveRecipe(book, 0, r, "ANN", "Dishes"), "");
  s.WriteFile("bev.dat", {"Beverages", Food("Beef broth", "canned", "70", "1", ".5", "782", "0")});

  s.Press("k").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "2 ingredient(s), marked !, no longer match their chart;"));
  });
  s.Press(" ").Then([&] {
    EXPECT_EQ(s.Text(s.FindRow("Beef broth"), 2, 1), "!") << s.Dump();
    EXPECT_EQ(s.Text(s.FindRow("Onion"), 2, 1), "!");
    EXPECT_EQ(s.Text(s.FindRow("Lentils"), 2, 1), " ");
    EXPECT_TRUE(s.RowHas(19, "! 2 no longer match their charts"));
  });
  // Taking out the ingredient of the chart that is gone and saving.
  s.Scan(keys::Down).Scan(keys::Del).Press("s").Then([&] {
    EXPECT_TRUE(s.RowHas(19, "! 1 no longer matches its chart"));
    EXPECT_TRUE(s.RowHas(23, "Saved"));
  });
  s.Esc().Esc().Esc();
  s.Run("dishkit", {}, "v302");
  Lines chart = s.Lines("DISHES.ANN");
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_EQ(SplitItemLine(chart[1])[field::Cals], "177");  // (124 + 230) / 2: the broth as it was taken
}

// The save from the recipe screen with each write and rename failing in
// turn: the error screen, then v302; the chart and the recipe file are
// both as they were, or both as saved.
TEST(Dishes, AFailedSaveEndsOnTheErrorScreenWithNothingWrittenHalf) {
  long faults = 0;
  for (long fault = 0;; ++fault) {
    Scenario s;
    WriteCharts(s);
    s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "6"});
    s.WriteFile("ANNA.NDX", {"\x0E" "DISHES\x0F" "Dishes\x10"});
    s.WriteFile("DISHES.ANN", {"Dishes", kOnion});
    RecipeBook book = LoadRecipeBook("ANNA");
    Recipe r;
    r.name = "Soup";
    r.portions = "2";
    r.chart = "DISHES";
    r.ingredients = {{"bev.dat", kBroth, "2"}};
    ASSERT_EQ(SaveRecipe(book, 0, r, "ANN", "Dishes"), "");
    const Lines chartBefore = s.Lines("DISHES.ANN"), bookBefore = s.Lines("ANNA.RCP");

    bool failed = false;
    s.Press("k").Enter().Press("p").Press("4").Enter().Then([fault] { InjectFileFault(fault); }).Press("s");
    s.Then([&] {
      failed = s.RowHas(1, "Error #");  // the error screen
      EXPECT_TRUE(failed || s.RowHas(23, "Saved")) << s.Dump();
    });
    s.Press(" ").Esc().Esc().Esc();
    s.Run("dishkit", {}, "v302");
    InjectFileFault(-1);
    EXPECT_EQ(s.machine.started, Lines{"v302.exe"});
    Lines chart = s.Lines("DISHES.ANN"), rcp = s.Lines("ANNA.RCP");
    if (failed) {
      EXPECT_EQ(chart, chartBefore) << "fault " << fault;
      EXPECT_EQ(rcp, bookBefore) << "fault " << fault;
      ++faults;
      continue;
    }
    ASSERT_EQ(chart.size(), 3u);
    EXPECT_EQ(SplitItemLine(chart[2])[field::Cals], "31");  // 124 / 4, in the place of 62
    EXPECT_EQ(LoadRecipeBook("ANNA").recipes[0].portions, "4");
    break;
  }
  EXPECT_GE(faults, 4) << "each file is written and renamed";
}

TEST(Dishes, BadInputIsToldAndNothingIsWritten) {
  Scenario s;
  WriteCharts(s);
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "6"});
  s.Press("k").Press("n").Press("Stew").Enter();
  s.Press("s").Then([&] {
    EXPECT_TRUE(s.RowHas(11, "A recipe needs at least one ingredient."));
    EXPECT_TRUE(s.RowHas(12, "Nothing was saved."));
  });
  s.Press(" ").Press("a").Press("a").Press("c").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "An exercise item is no ingredient."));
  });
  s.Press(" ").Esc().Esc();
  s.Press("a").Press("a").Press("a").Enter().Press("0").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "The factor must be a number above 0."));
  });
  s.Press(" ").Enter().Press("9999").Enter().Esc().Esc();  // 62 x 9999
  s.Press("s").Then([&] {
    EXPECT_TRUE(s.RowHas(11, "CALS of one portion, 619938, is wider than its column."));
  });
  s.Press(" ").Esc().Then([&] { EXPECT_TRUE(s.RowHas(9, "Leave without saving the changes?")); });
  s.Press("y").Esc().Esc();
  s.Run("dishkit", {}, "v302");
  EXPECT_FALSE(s.Exists("ANNA.RCP"));
  EXPECT_FALSE(s.Exists("ANNA.NDX"));
}

TEST(Meals, YesterdaysListSavedAsBreakfastAndTaggedAgain) {
  Scenario s;
  WriteCharts(s);
  const std::string toast = Food("Toast", "white", "75", "2.5", "1", "150", ".7");
  const std::string egg = Food("Egg", "boiled", "77", "6.5", "5.3", "62", "0");
  s.WriteFile("ANNA.CAL", {"93/12/20,150", JoinListEntry(toast, "2"), JoinListEntry(egg, "1.5"),
                           JoinListEntry(kWalk, "1")});

  s.Press("t").Press("m").Then([&] { EXPECT_TRUE(s.RowHas(3, "A  12/20/93   3 entries")); });
  s.Press("a").Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ MEAL FROM THE LIST OF 12/20/93 ]"));
    EXPECT_TRUE(s.RowHas(18, "2 of 3 entries marked"));
    EXPECT_EQ(s.Char(s.FindRow("Toast"), 2), 0x10);
    EXPECT_EQ(s.Char(s.FindRow("walking"), 2), ' ');
  });
  // The exercise cannot be marked.
  s.Scan(keys::End).Press(" ").Then([&] { EXPECT_TRUE(s.RowHas(11, "An exercise entry is no part of a meal.")); });
  s.Press(" ").Enter().Then([&] { EXPECT_TRUE(s.RowHas(3, "+  A new chart")); });
  s.Press("+").Press("Breakfast").Enter().Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "2 items saved into BREAKFAS.ANN: Breakfast."));
  });
  s.Press(" ").Esc();
  // The next day: tag each item of the meal once.
  s.Press("c").Enter().Then([&] { EXPECT_TRUE(s.RowHas(2, "A  Breakfast")); });
  s.Press("a");
  Tag(s, "1");
  s.Scan(keys::Down);
  Tag(s, "1");
  s.Esc().Esc().Press("x");
  s.Run("v302");

  Lines chart = s.Lines("BREAKFAS.ANN");
  ASSERT_EQ(chart.size(), 3u);
  EXPECT_EQ(SplitItemLine(chart[1])[field::Qua], "2");
  EXPECT_EQ(SplitItemLine(chart[2])[field::Cals], "115");
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 2u);
  EXPECT_EQ(vlt[1], BuildDayRecord("93/12/21", "150", ExpectedSums({{toast, 2}, {egg, 1.5}})));
}

// With an index of 20 charts the chart list of a save, its "+" item and
// its frame still end on row 25; the 20th chart can be chosen.
TEST(Meals, TheChartListOfAFullIndexFitsTheScreen) {
  Scenario s;
  WriteCharts(s);
  Lines index;
  for (char c = 'A'; c < 'A' + 20; ++c) index.push_back("\x0E" "MEAL" + std::string(1, c) + "\x0F" "Meals " + c + "\x10");
  s.WriteFile("ANNA.NDX", index);
  s.WriteFile("ANNA.CAL", {"93/12/20,150", JoinListEntry(kOnion, "2")});

  s.Press("t").Press("m").Press("a").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ SAVE THE MEAL INTO ]"));
    EXPECT_EQ(s.FindRow("T  Meals T"), 22) << s.Dump();
    EXPECT_EQ(s.FindRow("+  A new chart"), 23);
    EXPECT_EQ(s.Text(24, 19, 44), std::string(44, ' '));
    EXPECT_EQ(s.FindRow("[ <ESC> back ]"), 25);
    EXPECT_EQ(s.Char(25, 18), 0xC8) << "the frame's lower corner";
  });
  s.Press("t").Then([&] { EXPECT_TRUE(s.RowHas(11, "1 item saved into MEALT.ANN: Meals T.")); });
  s.Press(" ").Esc().Press("x");
  s.Run("v302");
  EXPECT_EQ(s.Lines("MEALT.ANN").size(), 2u);
}

}  // namespace
}  // namespace velt
