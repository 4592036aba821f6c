// Recipes and meals of the food table editor, without the screen.
//
// A recipe is a dish built once from items of any chart, each with a
// factor as the counter tags them, and a number of portions.  Saving it
// writes one ordinary item line into one of the user's custom charts: the
// dish's sums, by the counter's own summing and fitting rules, divided by
// the portions, QUA 1 and UNITS "portion" (or the unit the user typed).
// The recipes themselves live in "<name>.RCP", a text file of the user's
// own, so that a recipe can be opened, changed and saved again; its item
// is then rewritten where it stands in the chart.
//
// A meal is a day of the calorie list file, whole or in part, saved as
// items of a custom chart: each entry scaled by its factor, so that tagging
// the items once each repeats the day.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "velt/charts/foodtable.h"
#include "velt/lib/itemline.h"

namespace velt {

inline constexpr const char* kRecipeFileExtension = ".RCP";
inline constexpr const char* kDefaultPortionUnit = "portion";
inline constexpr int kMaxPortions = 99;
inline constexpr int kPortionsWidth = 2;
inline constexpr int kRecipeFactorWidth = 5;  // as wide as the counter's scale factor field
inline constexpr int kMaxIngredients = 60;
inline constexpr int kMaxRecipes = 100;

// An ingredient: the item line exactly as it was taken, the chart file it
// was taken from, and its factor text.
struct Ingredient {
  std::string chart;
  std::string itemLine;
  std::string factor;
  bool operator==(const Ingredient&) const = default;
};

struct Recipe {
  std::string name;                         // ITEM of its item, as stored (commas as the comma code)
  std::string portions;                     // a whole number 1 ... 99, as typed
  std::string units = kDefaultPortionUnit;  // UNITS of its item, as stored
  std::string chart;                        // stem of the custom chart its item goes into
  std::string savedItem;                    // the item line its last save wrote; empty before
  std::vector<Ingredient> ingredients;
  bool operator==(const Recipe&) const = default;
};

struct RecipeBook {
  std::string fileName;
  std::vector<Recipe> recipes;
  std::vector<std::string> otherLines;  // lines that belong to no recipe, kept as they stand
};

// "<name>.RCP".
std::string RecipeFileName(const std::string& userName);

// Reads the user's recipes (a missing file gives an empty book).  A recipe
// the file breaks off in (no "end" before the file ends or the next recipe
// starts) is taken as far as it goes; lines of no kind the file holds are
// kept, to be written after the recipes.
RecipeBook LoadRecipeBook(const std::string& userName);
// The lines of the file: the header, each recipe, then the other lines.
std::vector<std::string> RecipeBookLines(const RecipeBook& book);
// Writes the book in one step.
void SaveRecipeBook(const RecipeBook& book);

// Text in the recipe file: every byte that is not a printable character,
// and "\", as "\" and two hex digits (markers stay visible: \01, \15).
// With `blanks` a blank is written so too, for the words of a line.
std::string EscapedText(std::string_view text, bool blanks = false);
std::string UnescapedText(std::string_view text);

// Why a typed name, unit, portion count or factor cannot be used ("" when
// it can).  A name is stored with commas as the comma code and must then
// fit the ITEM column; no marker or other control byte; no other recipe
// of the book (but `self`) has it.
std::string RecipeNameProblem(const std::string& typed, const RecipeBook& book, int self);
std::string PortionUnitProblem(const std::string& typed);
std::string PortionsProblem(const std::string& typed);
std::string FactorProblem(const std::string& typed);
// Why an item cannot be an ingredient: an exercise item burns, it feeds no dish.
std::string IngredientProblem(const std::string& itemLine);

// The whole dish by the counter's summing rules: every ingredient an entry
// of the day's list.
ListSums DishSums(const Recipe& recipe, ValueWarning& warning);
// The item line of the whole dish: name, QUA the portions, the unit, the
// dish's sums as its values.
std::string DishLine(const Recipe& recipe, const ListSums& sums);
// The item of one portion: the dish line divided by the portions, QUA 1.
// Empty, with the reason in `problem`, when the recipe has no name, no
// ingredient or no valid portion count, or a value of one portion does not
// fit its column (the counter's value warning).
std::string PortionItem(const Recipe& recipe, std::string& problem);

// The ingredients (indexes) whose item line no longer stands in their
// chart: the chart is gone, or no line of it is the line as it was taken.
std::vector<int> StaleIngredients(const Recipe& recipe);

// Saves recipe `index` of the book (index == size: a new one) with its
// item in the custom chart recipe.chart (file stem + "." + extension;
// `chartTitle` heads a chart file that is not there yet).  The item takes
// the place of the one the recipe saved last, or of an item of the same
// name and unit when that one is gone, or goes after the last item.  The
// chart is written first, then the recipe file; when the recipe file
// cannot be written the chart is put back as it was and the error goes on.
// Returns "" when saved, else the reason nothing was written.
std::string SaveRecipe(RecipeBook& book, size_t index, Recipe recipe, const std::string& extension,
                       const std::string& chartTitle);

// ---- meals -------------------------------------------------------------------

struct CountedDay {
  std::string date;    // yy/mm/dd, as the day header holds it
  std::string weight;
  std::vector<ListEntry> entries;
};

// The days of the user's calorie list file in file order, the later block
// of a date taking the place of an earlier one; empty when there is none.
std::vector<CountedDay> CountedDays(const std::string& userName);

// The items of a meal: each chosen entry scaled by its factor, texts cut
// to their columns.  Empty, with the reason in `problem`, when an entry is
// an exercise, has no factor above 0, or does not fit its columns scaled.
std::vector<std::string> MealItems(const std::vector<ListEntry>& chosen, std::string& problem);

// Appends the items to the chart file (made with `chartTitle` in its
// header when it is not there).  Returns "" when written, else the reason
// nothing was.
std::string SaveMeal(const std::string& chartFile, const std::string& chartTitle,
                     const std::vector<std::string>& items);

}  // namespace velt
