// Recipes and meals without the screen: the dish's sums and the item of
// one portion, the recipe file, saving a recipe's item in place (also when
// a write fails part-way), and the items of a meal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "filefault.h"
#include "scenario.h"
#include "velt/dishkit/recipe.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;
using Lines = std::vector<std::string>;

// An item of the given values: QUA 1 of "cup".
std::string Food(const std::string& name, const std::string& cals, const std::string& pro = "0",
                 const std::string& chl = "0", const std::string& sod = "0", const std::string& fib = "0") {
  // The values that can be set are CALS, PRO, CHL, SOD and FIB, the five the portion cases
  // compare. The others are 0 and the two descriptions are empty.
  return JoinItemLine({name, "", "", "1", "cup", cals, pro, "0", "0", chl, sod, "0", fib});
}

// The chart is given by its stem, without an extension. The portion's unit and the saved item are
// left as a new Recipe has them, and the portion cases rely on the unit then being "portion".
Recipe Dish(const std::string& portions, std::vector<Ingredient> ingredients) {
  Recipe r;
  r.name = "Stew";
  r.portions = portions;
  r.chart = "DISHES";
  r.ingredients = std::move(ingredients);
  return r;
}

// One portion's item: the dish summed as the counter sums a day, divided
// by the portions, fitted to the columns; or why there is none.
TEST(RecipePortions, DivisionAndFitting) {
  struct Case {
    const char* what;
    std::vector<Ingredient> ingredients;
    std::string portions;
    // CALS, PRO, CHL, SOD, FIB of one portion, or the problem.
    std::array<std::string, 5> values;
    // Empty when an item is expected. The loop uses this to tell the two kinds of case apart, so a
    // case that should fail has to name its message in full.
    std::string problem;
  };
  // Rounding happens in two places. Per entry: 105 x 1.5 = 157.5 counts as 157, and protein 2.5
  // and 1.9 count as 2 and 1. After the division: 281 / 4 gives 70, while protein 3 / 2 keeps its
  // 1.5. Values with decimals are cut to the column's characters, so 10 / 3 is 3.33 and 7 / 4 in a
  // column of 3 is 1.7. Only the portion has to fit: 18000 calories pass when divided by 3.
  const std::vector<Case> cases = {
      {"calories scaled down, summed, divided down",
       {{"a", Food("A", "105"), "1.5"}, {"b", Food("B", "62"), "2"}}, "4", {"70", "0", "0", "0", "0"}, ""},  // (157 + 124) / 4
      {"protein of each entry fitted and rounded down before it is added",
       {{"a", Food("A", "0", "2.5"), "1"}, {"b", Food("B", "0", "1.9"), "1"}}, "2", {"0", "1.5", "0", "0", "0"}, ""},
      {"a portion value cut to its column of 4", {{"a", Food("A", "0", "10"), "1"}}, "3", {"0", "3.33", "0", "0", "0"}, ""},
      {"a value below 1 keeps its first characters", {{"a", Food("A", "0", "0", "1"), "1"}}, "3",
       {"0", "0", ".333", "0", "0"}, ""},
      {"fibre cut to its column of 3", {{"a", Food("A", "0", "0", "0", "0", "7"), "1"}}, "4", {"0", "0", "0", "0", "1.7"}, ""},
      {"sodium rounded down", {{"a", Food("A", "0", "0", "0", "12345"), "1"}}, "4", {"0", "0", "0", "3086", "0"}, ""},
      {"one portion is the whole dish", {{"a", Food("A", "333", "3"), ".5"}}, "1", {"166", "1", "0", "0", "0"}, ""},
      {"a dish wider than a column whose portion fits", {{"a", Food("A", "9000"), "2"}}, "3",
       {"6000", "0", "0", "0", "0"}, ""},
      {"calories of one portion past their column", {{"a", Food("A", "9999"), "2"}}, "1", {},
       "CALS of one portion, 19998, is wider than its column."},
      {"sodium of one portion past its column", {{"a", Food("A", "0", "0", "0", "9000"), "3"}}, "2", {},
       "SOD of one portion, 13500, is wider than its column."},
      {"protein of one portion of 10000 or more", {{"a", Food("A", "0", "5000"), "4"}}, "2", {},
       "PRO of one portion, 10000, is wider than its column."},
      {"no ingredient", {}, "4", {}, "A recipe needs at least one ingredient."},
      {"0 portions", {{"a", Food("A", "100"), "1"}}, "0", {}, "A dish has at least 1 portion."},
      {"no portions", {{"a", Food("A", "100"), "1"}}, "", {}, "The portions are a whole number from 1 to 99."},
      {"a part of a portion", {{"a", Food("A", "100"), "1"}}, "2.5", {}, "The portions are a whole number from 1 to 99."},
      {"too many portions", {{"a", Food("A", "100"), "1"}}, "100", {}, "A dish has at most 99 portions."},
      {"an exercise", {{"a", JoinItemLine({"Exercise", "walking", "", "1", "hour", "250"}), "1"}}, "1", {},
       "Exercise: An exercise item is no ingredient."},
      {"a factor of 0", {{"a", Food("A", "100"), "0"}}, "1", {}, "A: The factor must be a number above 0."},
  };
  for (const Case& c : cases) {
    std::string problem;
    // PortionItem reports through both ways at once: either an item and an empty problem, or an
    // empty item and the reason. The loop checks the pair, so an item delivered together with a
    // message fails.
    std::string item = PortionItem(Dish(c.portions, c.ingredients), problem);
    EXPECT_EQ(problem, c.problem) << c.what;
    if (!c.problem.empty()) {
      EXPECT_EQ(item, "") << c.what;
      continue;
    }
    ItemFields f = SplitItemLine(item);
    // Splitting and joining again must give the same bytes, which shows that the item is a
    // well-formed line and not merely one whose fields can be read.
    EXPECT_EQ(item, JoinItemLine(f)) << c.what;
    EXPECT_EQ(f[field::Item], "Stew");
    EXPECT_EQ(f[field::Qua], "1") << c.what;
    EXPECT_EQ(f[field::Units], "portion") << c.what;
    std::array<std::string, 5> got = {f[field::Cals], f[field::Pro], f[field::Chl], f[field::Sod], f[field::Fib]};
    EXPECT_EQ(got, c.values) << c.what;
  }
}

TEST(RecipePortions, TheWholeDishIsSummedAsTheCounterSumsADay) {
  Recipe r = Dish("4", {{"a", Food("A", "105", "2.5"), "1.5"}, {"b", Food("B", "62", "1.9"), "2"}});
  ValueWarning warning;
  ListSums sums = DishSums(r, warning);
  // The calorie sum may come with leading blanks, so they are trimmed before the comparison. 157 +
  // 124 = 281.
  EXPECT_EQ(TrimLeading(sums.FoodCalories), "281");
  EXPECT_EQ(sums.Protein, "6");  // 3.75 -> 3, 3.8 -> 3
  // The line for the whole dish carries the number of portions as its quantity and the undivided
  // sums, where a portion's item has QUA 1.
  ItemFields dish = SplitItemLine(DishLine(r, sums));
  EXPECT_EQ(dish[field::Qua], "4");
  EXPECT_EQ(dish[field::Cals], "281");
}

TEST(RecipeNames, NamesUnitsAndFactors) {
  RecipeBook book;
  // The book holds one recipe, Stew, against which the names below are compared. Case is ignored
  // there: "stew" is refused as a duplicate.
  book.recipes.push_back(Dish("1", {}));
  struct Case {
    std::string name;
    std::string problem;
  } cases[] = {
      {"Lentil stew", ""},
      {"Stew, lentil", ""},  // the comma is stored as the comma code
      {std::string(20, 'x'), ""},
      {std::string(21, 'x'), "A name takes at most 20 characters."},
      {"", "Please give the dish a name."},
      {"   ", "Please give the dish a name."},
      {"Stew\x01", "The name holds a marker or control byte, which no item line can hold."},
      {"St\xFE" "ew", "The name holds a marker or control byte, which no item line can hold."},
      {"stew", "You have a recipe named Stew already."},
  };
  // The last argument is the place of the recipe being named, which is left out of the comparison.
  // -1 stands for a new recipe, so the whole book counts. With 0 the recipe Stew may go on being
  // called Stew.
  for (const Case& c : cases) EXPECT_EQ(RecipeNameProblem(c.name, book, -1), c.problem) << c.name;
  EXPECT_EQ(RecipeNameProblem("Stew", book, 0), "") << "a recipe keeps its own name";

  EXPECT_EQ(PortionUnitProblem("portion"), "");
  // "bowls, 22" has 9 characters, one more than a unit may have, and its comma counts as one of
  // them.
  EXPECT_EQ(PortionUnitProblem("bowls, 22"), "A unit takes at most 8 characters.");
  EXPECT_EQ(PortionUnitProblem(""), "Please give the portion a unit.");
  EXPECT_EQ(FactorProblem(".5"), "");
  EXPECT_EQ(FactorProblem("123456"), "A factor takes at most 5 characters.");
  EXPECT_EQ(FactorProblem("x"), "The factor must be a number above 0.");

  // A comma-coded name is the item's ITEM and counts as one character.
  Recipe r = Dish("1", {{"a", Food("A", "100"), "1"}});
  // The stored comma is a single byte, so the coded name is still 21 characters long, one over the
  // limit of 20.
  r.name = StoreCommas("Stew, lentil and bean");  // 21 characters
  std::string problem;
  EXPECT_EQ(PortionItem(r, problem), "");
  EXPECT_EQ(problem, "A name takes at most 20 characters.");
  r.name = StoreCommas("Stew, lentil");
  EXPECT_EQ(SplitItemLine(PortionItem(r, problem))[field::Item], "Stew\x15 lentil");
  r.name = "Stew, lentil";  // a plain comma, as a file edited by hand may hold it
  EXPECT_EQ(SplitItemLine(PortionItem(r, problem))[field::Item], "Stew\x15 lentil");
}

TEST(RecipeFile, ReadableTextThatReadsBackTheSame) {
  Scenario s;
  // The name is given in mixed case and the file name comes out in upper case, so "Anna" here and
  // "ANNA" further down reach the same file. Without a file the book is empty and no error is
  // raised.
  RecipeBook book = LoadRecipeBook("Anna");
  EXPECT_EQ(book.fileName, "ANNA.RCP");
  EXPECT_TRUE(book.recipes.empty());
  // Awkward content on purpose: a comma code and a backslash inside items, and a source file with
  // a blank in its name. Each could be misread in a text format that separates by blanks and
  // escapes with backslashes.
  Recipe r = Dish("4", {{"bev.dat", Food("Broth\x15 beef", "62"), "2"}, {"MY FOOD.ANN", Food("A\\B", "1"), ".5"}});
  r.name = "Stew\x15 lentil";
  r.savedItem = Food("Stew\x15 lentil", "12");
  // The second recipe has neither ingredients nor a saved item, so a recipe that cannot yet be
  // saved into a chart still has to survive in the book.
  book.recipes = {r, Dish("1", {})};
  book.otherLines = {"a note of my own"};
  SaveRecipeBook(book);

  std::string bytes = s.ReadRaw("ANNA.RCP");
  // Besides line ends only printable ASCII may occur. The marker bytes of the items are therefore
  // written as a backslash and two hex digits.
  for (char c : bytes)
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << "byte " << int(static_cast<unsigned char>(c));
  Lines lines = s.Lines("ANNA.RCP");
  EXPECT_EQ(lines[1], "recipe Stew\\15 lentil");
  // An escape takes exactly two digits, so \141 reads as byte 14 followed by the quantity 1, and
  // \800 as byte 80 followed by 0. The empty descriptions leave \03 and \04 side by side.
  EXPECT_EQ(lines[6], "ingredient bev.dat 2 \\01Broth\\15 beef\\03\\04\\141\\FEcup\\7F62\\800\\810\\9C0\\9D0\\E00\\E10\\E20\\02");
  EXPECT_EQ(lines.back(), "a note of my own");
  // Masking with perms::all leaves the nine access bits and the special bits. The file must be
  // readable and writable for its owner and closed to everyone else.
  EXPECT_EQ(std::filesystem::status("ANNA.RCP").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  RecipeBook again = LoadRecipeBook("ANNA");
  ASSERT_EQ(again.recipes.size(), 2u);
  EXPECT_EQ(again.recipes[0], r);
  EXPECT_EQ(again.recipes[1], book.recipes[1]);
  EXPECT_EQ(again.otherLines, book.otherLines);

  // A recipe the file breaks off in is taken as far as it goes; a line of
  // no kind the file writes is kept, after the recipes.
  Lines cut = lines;
  cut.erase(cut.begin() + 7, cut.end());  // through its first ingredient, no "end"
  cut.insert(cut.begin() + 3, "colour blue");
  s.WriteFile("ANNA.RCP", cut);
  RecipeBook broken = LoadRecipeBook("ANNA");
  ASSERT_EQ(broken.recipes.size(), 1u);
  EXPECT_EQ(broken.recipes[0].ingredients, std::vector<Ingredient>{r.ingredients[0]});
  EXPECT_EQ(broken.otherLines, Lines{"colour blue"});
}

// A chart with an item before and after the dish's place.
struct SavedDish {
  Scenario s;
  RecipeBook book;
  Lines chartBefore, bookBefore;
  // Saves a first version of the dish and adds Tea behind it, giving the title at 0, Bread at 1,
  // Stew at 2 and Tea at 3. The neighbours on both sides let a test notice an item that moved, was
  // doubled or was overwritten.
  SavedDish() {
    s.WriteFile("bev.dat", {"Beverages", Food("Broth", "62", "1")});
    s.WriteFile("DISHES.ANN", {"VELTRAM custom food chart - Dishes", Food("Bread", "80")});
    book = LoadRecipeBook("ANNA");
    // Place 0 of an empty book is one past its end, which makes this the saving of a new recipe.
    // An empty string as the result means it was saved.
    EXPECT_EQ(SaveRecipe(book, 0, Dish("4", {{"bev.dat", Food("Broth", "62", "1"), "2"}}), "ANN", "Dishes"), "");
    Lines chart = s.Lines("DISHES.ANN");
    chart.push_back(Food("Tea", "2"));
    s.WriteFile("DISHES.ANN", chart);
    // Copies of both files taken after the set-up is complete, the state a refused or failed save
    // has to leave behind.
    chartBefore = chart;
    bookBefore = s.Lines("ANNA.RCP");
  }
};

TEST(RecipeSave, TheItemIsRewrittenInPlace) {
  SavedDish d;
  ASSERT_EQ(d.chartBefore.size(), 4u);
  EXPECT_EQ(SplitItemLine(d.chartBefore[2])[field::Cals], "31");  // 124 / 4
  // The recipe remembers the exact line it put into the chart. The next save finds the item by
  // that line and can replace it where it stands.
  EXPECT_EQ(d.book.recipes[0].savedItem, d.chartBefore[2]);

  Recipe r = d.book.recipes[0];
  r.portions = "5";
  EXPECT_EQ(SaveRecipe(d.book, 0, r, "ANN", "Dishes"), "");
  Lines chart = d.s.Lines("DISHES.ANN");
  ASSERT_EQ(chart.size(), 4u);
  EXPECT_EQ(chart[1], d.chartBefore[1]);
  EXPECT_EQ(SplitItemLine(chart[2])[field::Cals], "24");  // 124 / 5
  EXPECT_EQ(chart[3], d.chartBefore[3]);
  // The remembered line has to follow in the recipe file as well. Had it stayed at the old one, a
  // later save would no longer find the item by it.
  EXPECT_EQ(LoadRecipeBook("ANNA").recipes[0].savedItem, chart[2]);

  // Its item edited by hand: the item of the dish's name and unit is the one.
  chart[2] = JoinItemLine({"Stew", "hot", "", "1", "portion", "99"});
  // The line in the chart now differs from savedItem, so the match falls back on the name Stew and
  // the unit portion. The save must replace this line, 99 calories giving way to 124 / 2 = 62, and
  // not add a second Stew.
  d.s.WriteFile("DISHES.ANN", chart);
  r = d.book.recipes[0];
  r.portions = "2";
  EXPECT_EQ(SaveRecipe(d.book, 0, r, "ANN", "Dishes"), "");
  chart = d.s.Lines("DISHES.ANN");
  ASSERT_EQ(chart.size(), 4u);
  EXPECT_EQ(SplitItemLine(chart[2])[field::Cals], "62");

  // Its item removed from the chart: it goes after the last item.
  chart.erase(chart.begin() + 2);
  d.s.WriteFile("DISHES.ANN", chart);
  // With neither the remembered line nor the name and unit in the chart, the item is added at the
  // end. It lands at index 3, after Tea, and no longer at its old place.
  EXPECT_EQ(SaveRecipe(d.book, 0, d.book.recipes[0], "ANN", "Dishes"), "");
  chart = d.s.Lines("DISHES.ANN");
  ASSERT_EQ(chart.size(), 4u);
  EXPECT_EQ(SplitItemLine(chart[3])[field::Item], "Stew");
}

TEST(RecipeSave, RefusedSavesWriteNothing) {
  SavedDish d;
  // Each change is applied to a fresh copy of the saved recipe, so the cases do not build on one
  // another. The factor of 1000 gives 62000 calories, and 62000 / 4 = 15500 does not fit the four
  // characters of CALS.
  struct Case {
    const char* what;
    std::function<void(Recipe&)> change;
    std::string problem;
  } cases[] = {
      {"no ingredients", [](Recipe& r) { r.ingredients.clear(); }, "A recipe needs at least one ingredient."},
      {"0 portions", [](Recipe& r) { r.portions = "0"; }, "A dish has at least 1 portion."},
      {"a value past its column", [](Recipe& r) { r.ingredients[0].factor = "1000"; },
       "CALS of one portion, 15500, is wider than its column."},
      {"a marker byte in the name", [](Recipe& r) { r.name = "St\x02" "ew"; },
       "The name holds a marker or control byte, which no item line can hold."},
      {"no chart", [](Recipe& r) { r.chart = ""; }, "Please choose the chart the dish goes into."},
      {"a chart name that is no file stem", [](Recipe& r) { r.chart = "../X"; },
       "Please choose the chart the dish goes into."},
  };
  for (const Case& c : cases) {
    Recipe r = d.book.recipes[0];
    c.change(r);
    EXPECT_EQ(SaveRecipe(d.book, 0, r, "ANN", "Dishes"), c.problem) << c.what;
    // Both files are compared after every case: a problem has to be found before the first write,
    // whichever of the two would have been written first.
    EXPECT_EQ(d.s.Lines("DISHES.ANN"), d.chartBefore) << c.what;
    EXPECT_EQ(d.s.Lines("ANNA.RCP"), d.bookBefore) << c.what;
  }
  // A second recipe of the same name, and one more item in a full chart.
  EXPECT_EQ(SaveRecipe(d.book, 1, d.book.recipes[0], "ANN", "Dishes"), "You have a recipe named Stew already.");
  // A chart filled to its limit of 300 items. Replacing an item in it would still fit, adding one
  // does not.
  Lines full = {"Full"};
  for (int i = 0; i < 300; ++i) full.push_back(Food("F" + std::to_string(i), "1"));
  d.s.WriteFile("FULL.ANN", full);
  Recipe other = d.book.recipes[0];
  other.name = "Soup";
  other.chart = "FULL";
  // Without this the recipe would still carry Stew's line as its own item. Cleared, and with a
  // name no item in the chart has, the save can only be an addition.
  other.savedItem.clear();
  EXPECT_EQ(SaveRecipe(d.book, 1, other, "ANN", "Full"), "FULL.ANN holds 300 items; a chart holds no more.");
  EXPECT_EQ(d.s.Lines("FULL.ANN"), full);
  EXPECT_EQ(d.s.Lines("ANNA.RCP"), d.bookBefore);
}

// Every write and rename of a save fails in turn: the chart and the recipe
// file are both as they were, or both as saved, never one without the other.
TEST(RecipeSave, FaultSweep) {
  // There is no upper bound: the fault moves one file operation further in each round, and the
  // loop ends with the first round in which the save gets through. That last round checks the
  // undisturbed save too.
  for (long fault = 0;; ++fault) {
    // Built anew in each round and before the fault is set, because its constructor writes files
    // itself and would otherwise use up the fault.
    SavedDish d;
    Recipe r = d.book.recipes[0];
    r.portions = "5";
    RecipeBook book = d.book;
    InjectFileFault(fault);
    bool failed = false;
    try {
      // A failing disk is reported by a thrown VeltError, a refused recipe by a returned message.
      // Any message here is a test failure and not one of the expected faults.
      EXPECT_EQ(SaveRecipe(book, 0, r, "ANN", "Dishes"), "");
    } catch (const VeltError&) {
      failed = true;
    }
    // Disarmed before anything else happens, so that the reads below and the second save run
    // undisturbed.
    InjectFileFault(-1);
    Lines chart = d.s.Lines("DISHES.ANN"), rcp = d.s.Lines("ANNA.RCP");
    if (failed) {
      EXPECT_EQ(chart, d.chartBefore) << "fault " << fault;
      EXPECT_EQ(rcp, d.bookBefore) << "fault " << fault;
      // The book in memory has to stay at 4 portions as well. Otherwise the program would show a
      // recipe that neither file holds.
      EXPECT_EQ(book.recipes[0].portions, "4") << "fault " << fault;
      // Saving again once the disk has room writes the one item.
      EXPECT_EQ(SaveRecipe(book, 0, r, "ANN", "Dishes"), "");
      chart = d.s.Lines("DISHES.ANN");
      rcp = d.s.Lines("ANNA.RCP");
    }
    // Four lines again, also when the dish was saved a second time after a failure: the retry
    // replaces the item and does not add another. 124 / 5 rounded down is 24.
    ASSERT_EQ(chart.size(), 4u) << "fault " << fault;
    EXPECT_EQ(SplitItemLine(chart[2])[field::Cals], "24") << "fault " << fault;
    EXPECT_EQ(LoadRecipeBook("ANNA").recipes[0].savedItem, chart[2]) << "fault " << fault;
    // Whatever helper files a save uses must be gone, both after a success and after a failure
    // followed by a retry.
    for (const std::string& name : ListFiles())
      EXPECT_TRUE(name == "bev.dat" || name == "DISHES.ANN" || name == "ANNA.RCP") << "left behind: " << name;
    if (!failed) break;
  }
}

TEST(RecipeStale, IngredientsThatNoLongerMatchTheirChart) {
  Scenario s;
  s.WriteFile("bev.dat", {"Beverages", Food("Broth", "62"), Food("Tea", "2")});
  s.WriteFile("MINE.ANN", {"Mine", Food("Onion", "45")});
  Recipe r = Dish("1", {{"bev.dat", Food("Broth", "62"), "1"},
                        {"MINE.ANN", Food("Onion", "45"), "1"},
                        {"bev.dat", Food("Tea", "2"), "1"},
                        {"GONE.ANN", Food("Leek", "30"), "1"}});
  // The result lists places in the ingredient list, counted from 0. GONE.ANN was never written, so
  // Leek at place 3 is stale from the start.
  EXPECT_EQ(StaleIngredients(r), std::vector<int>{3});
  s.WriteFile("bev.dat", {"Beverages", Food("Broth", "65"), Food("Tea", "2")});
  RemoveFile("MINE.ANN");
  // Place 0 is stale because Broth now has 65 calories, place 1 because its chart is gone. Tea
  // comes from the same rewritten bev.dat but its line is unchanged, so place 2 is not reported.
  EXPECT_EQ(StaleIngredients(r), (std::vector<int>{0, 1, 3}));
  // The recipe keeps each line as it was taken and still makes its item.
  std::string problem;
  // 62 + 45 + 2 + 30 = 139: the sum uses the 62 the recipe took and not the 65 now in the chart,
  // and it needs none of the charts to exist.
  EXPECT_EQ(SplitItemLine(PortionItem(r, problem))[field::Cals], "139");
}

TEST(Meals, TheDaysOfTheCalorieListAndTheItemsOfAMeal) {
  Scenario s;
  EXPECT_TRUE(CountedDays("ANNA").empty());
  const std::string toast = Food("Toast", "75", "2.5"), egg = Food("Egg", "77", "6.5", "212");
  const std::string walk = JoinItemLine({"Exercise", "walking", "", "1", "hour", "250"});
  // A date and a weight open a block, and the entries up to the next such line belong to it.
  // 93/12/20 occurs twice, the second time after a later date.
  s.WriteFile("ANNA.CAL", {"93/12/20,150", JoinListEntry(toast, "2"), JoinListEntry(walk, "1"),
                           "93/12/21,151", JoinListEntry(egg, "1.5"), "93/12/20,152", JoinListEntry(egg, "1")});
  std::vector<CountedDay> days = CountedDays("ANNA");
  // Two days from three blocks: the newest date comes first, and of a repeated date the last block
  // counts. Its weight is 152 and its one entry is the egg; toast and the walk are dropped with
  // the earlier block.
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].date, "93/12/21");
  EXPECT_EQ(days[1].date, "93/12/20");  // the later block of the date
  EXPECT_EQ(days[1].weight, "152");
  ASSERT_EQ(days[1].entries.size(), 1u);

  std::string problem;
  // The factor is worked into the item: toast becomes QUA 2 with 150 calories. For the egg, 77 x
  // 1.5 = 115.5 is cut to 115, while protein keeps its decimals at 9.75 and cholesterol is 318.
  std::vector<std::string> items = MealItems({{toast, "2"}, {egg, "1.5"}}, problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(items.size(), 2u);
  ItemFields t = SplitItemLine(items[0]), e = SplitItemLine(items[1]);
  EXPECT_EQ(t[field::Qua], "2");
  EXPECT_EQ(t[field::Cals], "150");
  EXPECT_EQ(e[field::Cals], "115");
  EXPECT_EQ(e[field::Pro], "9.75");
  EXPECT_EQ(e[field::Chl], "318");
  // Each item tagged once adds what its entry added.
  ValueWarning w1, w2;
  // The same food counted in two ways, as the original entries and as the meal's items with factor
  // 1. For protein both ways give 5 + 9 = 14, because the egg's 9.75 is rounded down in either.
  ListSums day = SumListEntries({{toast, "2"}, {egg, "1.5"}}, kBaseWeight, w1);
  ListSums meal = SumListEntries({{items[0], "1"}, {items[1], "1"}}, kBaseWeight, w2);
  EXPECT_EQ(meal.FoodCalories, day.FoodCalories);
  EXPECT_EQ(meal.Protein, day.Protein);
  EXPECT_EQ(meal.Cholesterol, day.Cholesterol);

  // One unsuitable entry refuses the meal as a whole; the toast is not returned on its own. The
  // same problem string is reused below, so each call has to set it afresh.
  EXPECT_TRUE(MealItems({{toast, "2"}, {walk, "1"}}, problem).empty());
  EXPECT_EQ(problem, "An exercise entry is no part of a meal.");
  EXPECT_TRUE(MealItems({}, problem).empty());
  EXPECT_EQ(problem, "Please mark at least one entry for the meal.");
  EXPECT_TRUE(MealItems({{Food("Big", "9999"), "2"}}, problem).empty());
  EXPECT_EQ(problem, "Big: A scaled value does not fit its column.");

  // BREAKFAS.ANN does not exist yet, so saving creates it with a title line made from the second
  // argument and then the items in their order.
  EXPECT_EQ(SaveMeal("BREAKFAS.ANN", "Breakfast", items), "");
  EXPECT_EQ(s.Lines("BREAKFAS.ANN"), (Lines{"VELTRAM custom food chart - Breakfast", items[0], items[1]}));
  Lines full = {"Full"};
  for (int i = 0; i < 299; ++i) full.push_back(Food("F", "1"));
  s.WriteFile("FULL.ANN", full);
  // 299 items leave room for 1, and the meal has 2. It is not stored in part: the chart must be
  // the same as before.
  EXPECT_EQ(SaveMeal("FULL.ANN", "Full", items), "FULL.ANN has room for 1 more item(s) only.");
  EXPECT_EQ(s.Lines("FULL.ANN"), full);
}

}  // namespace
}  // namespace velt
