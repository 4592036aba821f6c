/*
 * Keeps a user's recipes in a text file and turns a dish into an item line of a chart. Texts are
 * escaped on the way out and unescaped on the way in, and lines of an unknown kind are carried
 * along. SaveRecipe has PortionItem check the dish, sum its ingredients and divide by the
 * portions; it then writes the chart and after it the book. The functions that check a rule return
 * an empty string when it is kept and a message otherwise. Counted days are read here as well, and
 * their entries can be copied into a chart as a meal.
 */
#include "velt/dishkit/recipe.h"

#include <algorithm>

#include "velt/charts/customcharts.h"
#include "velt/daylists/daylines.h"
#include "velt/dishkit/chartfile.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

constexpr const char* kBookHeader = "VELTRAM recipes";
constexpr int kNameWidth = 20;   // the ITEM column
constexpr int kUnitsWidth = 8;   // the UNITS column

bool IsPlain(unsigned char b) { return b >= 32 && b < 127; }

// The first word of a line and the rest after one blank.
std::pair<std::string, std::string> Word(const std::string& line) {
  size_t blank = line.find(' ');
  // A line without a blank is all word: a bare "end" gives "end" and an empty rest.
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

std::string Hex(unsigned char b) {
  // High half first: 92 is 5 * 16 + 12 and gives "5C".
  const char* digits = "0123456789ABCDEF";
  return std::string{digits[b >> 4], digits[b & 15]};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Meant for text that has been through StoreCommas, so the comma code is let through. Everything
// else outside 32 to 126 counts, bytes above 126 included.
bool HoldsControlByte(const std::string& stored) {
  for (char c : stored)
    if (c != kCommaCode && !IsPlain(static_cast<unsigned char>(c))) return true;
  return false;
}

}  // namespace

std::string RecipeFileName(const std::string& userName) { return PerUserFileName(userName, kRecipeFileExtension); }

std::string EscapedText(std::string_view text, bool blanks) {
  std::string out;
  for (char c : text) {
    // The backslash is escaped as well, as \5C, since otherwise a name holding a backslash and two
    // hex digits would come back as one byte. With blanks set, a blank becomes \20, so the text
    // stays one word in its line.
    auto b = static_cast<unsigned char>(c);
    if (IsPlain(b) && c != '\\' && !(blanks && c == ' ')) out += c;
    else out += "\\" + Hex(b);
  }
  return out;
}

std::string UnescapedText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash counts as an escape only with two hex digits after it; \5C gives 5 * 16 + 12 =
    // 92. Anything else, such as a backslash at the end, is kept as it stands.
    if (text[i] == '\\' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// ---- the recipe file -----------------------------------------------------------

// recipe <name>
// portions <n>
// units <unit>
// chart <stem>
// item <the item line saved last>
// ingredient <chart file> <factor> <item line as taken>     (one per ingredient)
// end
RecipeBook LoadRecipeBook(const std::string& userName) {
  RecipeBook book;
  book.fileName = RecipeFileName(userName);
  std::string name = book.fileName;
  if (!FileExists(name)) return book;
  std::vector<std::string> lines = ReadLines(name);
  // Points into book.recipes, where adding a recipe can move the others. That is why a recipe is
  // added only while open is null, and close resets it first.
  Recipe* open = nullptr;
  std::vector<std::string> strayLines;  // lines of no kind the book writes, inside the recipe being read
  // A recipe that breaks off (the file ends, or the next recipe starts,
  // before its "end") is taken as far as it goes.
  auto close = [&] {
    book.otherLines.insert(book.otherLines.end(), strayLines.begin(), strayLines.end());
    strayLines.clear();
    open = nullptr;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The header is skipped on the first line only; SaveRecipeBook writes a new one. The same text
    // further down is treated like any other line.
    if (i == 0 && line == kBookHeader) continue;
    auto [word, rest] = Word(line);
    if (open && word == "recipe") close();
    if (!open) {
      if (word == "recipe") {
        book.recipes.emplace_back();
        open = &book.recipes.back();
        open->name = UnescapedText(rest);
        // Drops whatever unit a new Recipe starts with, so that a recipe without a units line
        // reads as having none.
        open->units.clear();
      } else {
        book.otherLines.push_back(line);
      }
      continue;
    }
    if (word == "portions") open->portions = UnescapedText(rest);
    else if (word == "units") open->units = UnescapedText(rest);
    else if (word == "chart") open->chart = UnescapedText(rest);
    else if (word == "item") open->savedItem = UnescapedText(rest);
    else if (word == "ingredient") {
      // Chart and factor were written with their blanks escaped, so the first two blanks end them
      // and the rest is the item line, blanks included. The file has the factor before the item
      // line, but Ingredient takes it last.
      auto [chart, more] = Word(rest);
      auto [factor, item] = Word(more);
      open->ingredients.push_back({UnescapedText(chart), UnescapedText(item), UnescapedText(factor)});
    } else if (word == "end") {
      close();
    } else {
      strayLines.push_back(line);
    }
  }
  if (open) close();
  return book;
}

std::vector<std::string> RecipeBookLines(const RecipeBook& book) {
  std::vector<std::string> lines = {kBookHeader};
  for (const Recipe& r : book.recipes) {
    lines.push_back("recipe " + EscapedText(r.name));
    lines.push_back("portions " + EscapedText(r.portions));
    lines.push_back("units " + EscapedText(r.units));
    lines.push_back("chart " + EscapedText(r.chart));
    lines.push_back("item " + EscapedText(r.savedItem));
    for (const Ingredient& g : r.ingredients)
      lines.push_back("ingredient " + EscapedText(g.chart, true) + " " + EscapedText(g.factor, true) + " " +
                      EscapedText(g.itemLine));
    lines.push_back("end");
  }
  // Lines the loader did not know go to the end of the file, even if they stood inside a recipe
  // before.
  lines.insert(lines.end(), book.otherLines.begin(), book.otherLines.end());
  return lines;
}

void SaveRecipeBook(const RecipeBook& book) { ReplaceFileLines(book.fileName, RecipeBookLines(book)); }

// ---- the rules of a recipe ---------------------------------------------------------

std::string RecipeNameProblem(const std::string& typed, const RecipeBook& book, int self) {
  // The checks run on the stored form, because that is the text which has to fit the column.
  std::string stored = StoreCommas(typed);
  if (TrimLeading(stored).empty()) return "Please give the dish a name.";
  if (HoldsControlByte(stored)) return "The name holds a marker or control byte, which no item line can hold.";
  if (static_cast<int>(stored.size()) > kNameWidth) return "A name takes at most 20 characters.";
  // self is the recipe's own position, which is skipped so that it may keep its name. For a new
  // recipe, -1 or the size of the book matches none. Case is ignored, so "Stew" and "STEW" clash.
  for (size_t i = 0; i < book.recipes.size(); ++i)
    if (static_cast<int>(i) != self && UpperCase(book.recipes[i].name) == UpperCase(stored))
      return "You have a recipe named " + ShowCommas(book.recipes[i].name) + " already.";
  return "";
}

std::string PortionUnitProblem(const std::string& typed) {
  std::string stored = StoreCommas(typed);
  if (TrimLeading(stored).empty()) return "Please give the portion a unit.";
  if (HoldsControlByte(stored)) return "The unit holds a marker or control byte, which no item line can hold.";
  if (static_cast<int>(stored.size()) > kUnitsWidth) return "A unit takes at most 8 characters.";
  return "";
}

std::string PortionsProblem(const std::string& typed) {
  // The digits are tested first, so "2.5" and "-1" stop here and only the range is left to check.
  if (!IsAllDigits(typed))
    return "The portions are a whole number from 1 to 99.";
  double n = NumericValue(typed);
  if (n < 1) return "A dish has at least 1 portion.";
  if (n > kMaxPortions) return "A dish has at most 99 portions.";
  return "";
}

std::string FactorProblem(const std::string& typed) {
  if (!IsSignedDecimal(typed) || NumericValue(typed) <= 0) return "The factor must be a number above 0.";
  if (static_cast<int>(typed.size()) > kRecipeFactorWidth) return "A factor takes at most 5 characters.";
  return "";
}

std::string IngredientProblem(const std::string& itemLine) {
  // An exercise entry is known by its ITEM field alone; the rest of the line is not looked at.
  if (SplitItemLine(itemLine)[field::Item] == kExerciseItem) return "An exercise item is no ingredient.";
  return "";
}

ListSums DishSums(const Recipe& recipe, ValueWarning& warning) {
  // Each ingredient becomes a list entry of item line and factor, so a dish is added up by the
  // same routine that sums lists.
  std::vector<ListEntry> entries;
  for (const Ingredient& g : recipe.ingredients) entries.push_back({g.itemLine, g.factor});
  return SumListEntries(entries, kBaseWeight, warning);
}

std::string DishLine(const Recipe& recipe, const ListSums& sums) {
  ItemFields f;
  f[field::Item] = recipe.name;
  // The line stands for the whole dish, so its quantity is the number of portions. PortionItem
  // divides the values and then sets the quantity to 1: 800 calories in 4 portions become one item
  // of 200.
  f[field::Qua] = recipe.portions;
  f[field::Units] = recipe.units;
  f[field::Cals] = TrimLeading(sums.FoodCalories);
  f[field::Pro] = sums.Protein;
  f[field::Crb] = sums.Carbohydrate;
  f[field::Fat] = sums.Fat;
  f[field::Chl] = sums.Cholesterol;
  f[field::Sod] = TrimLeading(sums.Sodium);
  f[field::Pot] = TrimLeading(sums.Potassium);
  f[field::Fib] = sums.Fibre;
  return JoinItemLine(f);
}

std::string PortionItem(const Recipe& recipe, std::string& problem) {
  problem.clear();
  // The empty book limits this to the form of the name; whether another recipe has it is checked
  // in SaveRecipe. ShowCommas undoes the stored form, because the check takes typed text and
  // stores it again.
  RecipeBook none;
  if (std::string p = RecipeNameProblem(ShowCommas(recipe.name), none, -1); !p.empty()) problem = p;
  else if (std::string u = PortionUnitProblem(ShowCommas(recipe.units)); !u.empty()) problem = u;
  else if (recipe.ingredients.empty()) problem = "A recipe needs at least one ingredient.";
  else if (std::string n = PortionsProblem(recipe.portions); !n.empty()) problem = n;
  if (!problem.empty()) return "";
  // The ingredients are checked again although the screen checked them when they were added: a
  // recipe can also come from a file edited by hand.
  for (const Ingredient& g : recipe.ingredients) {
    std::string p = IngredientProblem(g.itemLine);
    if (p.empty()) p = FactorProblem(g.factor);
    if (!p.empty()) {
      problem = ShowCommas(SplitItemLine(g.itemLine)[field::Item]) + ": " + p;
      return "";
    }
  }
  // The whole dish may be wider than a column; one portion must fit.
  // A name or unit read from a file edited by hand may hold a plain comma.
  Recipe stored = recipe;
  stored.name = StoreCommas(recipe.name);
  stored.units = StoreCommas(recipe.units);
  ValueWarning dishWarning, portionWarning;
  std::string line =
      DivideItemLine(DishLine(stored, DishSums(recipe, dishWarning)), NumericValue(recipe.portions), portionWarning);
  ItemFields f = SplitItemLine(line);
  // Only the warning for one portion counts. The loop looks for the first value wider than its
  // column, to name it in the message; the general text serves when no width explains the warning.
  if (portionWarning.raised) {
    for (int k = field::Cals; k < kItemFields; ++k)
      if (static_cast<int>(f[static_cast<size_t>(k)].size()) > ItemFieldShapes()[static_cast<size_t>(k)].width) {
        problem = std::string(ItemFieldShapes()[static_cast<size_t>(k)].heading) + " of one portion, " +
                  f[static_cast<size_t>(k)] + ", is wider than its column.";
        return "";
      }
    problem = "A value of one portion does not fit its column.";
    return "";
  }
  f[field::Qua] = "1";
  return JoinItemLine(f);
}

std::vector<int> StaleIngredients(const Recipe& recipe) {
  std::vector<int> stale;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> charts;  // each chart read once
  for (size_t i = 0; i < recipe.ingredients.size(); ++i) {
    const Ingredient& g = recipe.ingredients[i];
    auto it = std::find(names.begin(), names.end(), g.chart);
    if (it == names.end()) {
      std::string file = g.chart;
      names.push_back(g.chart);
      // A chart that is not there, or whose name is not a plain file name, is kept as an empty
      // list, so all ingredients taken from it count as stale.
      charts.push_back(IsPlainFileName(file) && FileExists(file) ? ReadChart(file) : std::vector<std::string>{});
      // push_back may have moved the names, which makes the old iterator useless. names and charts
      // grow together, so a position in one is good for the other.
      it = names.end() - 1;
    }
    const std::vector<std::string>& items = charts[static_cast<size_t>(it - names.begin())];
    // The whole line is compared, so a change to a single value in the chart is enough to make the
    // ingredient stale.
    if (std::find(items.begin(), items.end(), g.itemLine) == items.end()) stale.push_back(static_cast<int>(i));
  }
  return stale;
}

std::string SaveRecipe(RecipeBook& book, size_t index, Recipe recipe, const std::string& extension,
                       const std::string& chartTitle) {
  // Returns an empty string once all is saved. recipe is the function's own copy, and book is
  // assigned last, so after a refusal or an exception the caller's book is unchanged.
  std::string problem;
  std::string item = PortionItem(recipe, problem);
  if (item.empty()) return problem;
  if (recipe.chart.empty() || !IsIndexStem(recipe.chart)) return "Please choose the chart the dish goes into.";
  if (index > book.recipes.size()) return "No such recipe.";
  if (index == book.recipes.size() && book.recipes.size() >= static_cast<size_t>(kMaxRecipes))
    return "You keep 100 recipes already.";
  // PortionItem left out the comparison with other recipes; here the book is known. index may
  // equal the number of recipes, which means a new one.
  if (std::string p = RecipeNameProblem(ShowCommas(recipe.name), book, static_cast<int>(index)); !p.empty()) return p;

  std::string file = CustomChartFile(recipe.chart, extension);
  const ChartFile before = LoadChartFile(file);
  if (before.found && !IsFoodChartFile(file)) return UpperCase(file) + " is no food chart.";
  // Saving rewrites the whole chart file, so a chart that was not read whole is refused before
  // anything is changed.
  if (NeedsConfirmBeforeSave(before))
    return UpperCase(file) + " does not read whole; please look at it in the chart editor first.";
  ChartFile chart = before;
  if (!chart.found) chart.header = NewChartHeader(ShowCommas(chartTitle));

  auto place = chart.items.end();
  if (!recipe.savedItem.empty()) place = std::find(chart.items.begin(), chart.items.end(), recipe.savedItem);
  if (place == chart.items.end()) {
    // Its item was changed by hand, or a save was cut short after the
    // chart: the item of the dish's name and unit is the one.
    place = std::find_if(chart.items.begin(), chart.items.end(), [&](const std::string& l) {
      ItemFields f = SplitItemLine(l);
      // On a first save savedItem is empty and nothing matches, so the dish is added as a new item
      // even if the chart has one of the same name and unit.
      return f[field::Item] == recipe.name && f[field::Units] == recipe.units && !recipe.savedItem.empty();
    });
  }
  if (place == chart.items.end()) {
    // The limit matters only when an item is added; a full chart can still have the dish's item
    // replaced.
    if (chart.items.size() >= static_cast<size_t>(kMaxChartItems))
      return UpperCase(file) + " holds 300 items; a chart holds no more.";
    chart.items.push_back(item);
  } else {
    *place = item;
  }
  recipe.savedItem = item;

  // The new book is built aside, with the recipe already holding its new savedItem, which the next
  // save uses to find the item again.
  RecipeBook after = book;
  if (index == after.recipes.size()) after.recipes.push_back(recipe);
  else after.recipes[index] = recipe;

  // The chart goes first. If this throws, the book on disk and the caller's copy are both still
  // the old ones.
  SaveChartFile(chart);
  try {
    SaveRecipeBook(after);
  } catch (...) {
    // The item without its recipe would be saved half: the chart goes back.
    try {
      // before is the chart as it was loaded. If there was no file, the one just written is
      // removed.
      if (before.found) SaveChartFile(before);
      else RemoveFile(file);
    } catch (...) {
    }
    // A failure while putting the chart back is swallowed above, so what the caller gets is the
    // first error, the one from writing the book.
    throw;
  }
  book = after;
  return "";
}

// ---- meals -----------------------------------------------------------------------

std::vector<CountedDay> CountedDays(const std::string& userName) {
  std::vector<CountedDay> days;
  std::string file = PerUserFileName(userName, ".CAL");
  if (!FileExists(file)) return days;
  std::vector<std::string> lines = ReadLines(file);
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == '"') return days;  // the older quoted form
  // Points into days, where both erase and push_back can move elements. It is set anew after each
  // header, before any entry is added through it.
  CountedDay* day = nullptr;
  for (const std::string& line : lines) {
    if (IsDayHeader(line)) {
      CountedDay d;
      d.date = LeftText(line, 8);
      d.weight = HeaderWeight(line);
      // A date that comes up again replaces the earlier day, entries and all, and takes its place
      // at the end of the list.
      auto same = std::find_if(days.begin(), days.end(), [&](const CountedDay& o) { return o.date == d.date; });
      if (same != days.end()) days.erase(same);
      days.push_back(d);
      day = &days.back();
    } else if (day && IsListEntry(line)) {
      day->entries.push_back(SplitListEntry(line));
    }
  }
  return days;
}

std::vector<std::string> MealItems(const std::vector<ListEntry>& chosen, std::string& problem) {
  problem.clear();
  std::vector<std::string> items;
  if (chosen.empty()) {
    problem = "Please mark at least one entry for the meal.";
    return {};
  }
  // All or nothing: the first entry that cannot be copied clears the result, even if earlier ones
  // were fine.
  for (const ListEntry& e : chosen) {
    std::string name = ShowCommas(SplitItemLine(e.itemLine)[field::Item]);
    if (SplitItemLine(e.itemLine)[field::Item] == kExerciseItem) {
      problem = "An exercise entry is no part of a meal.";
      return {};
    }
    std::string why;
    // The factor is worked into the item's values here, so the copy is later counted with a factor
    // of 1. Blanks around the factor are taken out first.
    std::string item = CopiedItem(e.itemLine, WithoutBlanks(e.factor), why);
    if (item.empty()) {
      problem = name + ": " + why;
      return {};
    }
    items.push_back(item);
  }
  return items;
}

std::string SaveMeal(const std::string& chartFile, const std::string& chartTitle,
                     const std::vector<std::string>& items) {
  ChartFile chart = LoadChartFile(chartFile);
  if (chart.found && !IsFoodChartFile(chartFile)) return UpperCase(chartFile) + " is no food chart.";
  if (NeedsConfirmBeforeSave(chart))
    return UpperCase(chartFile) + " does not read whole; please look at it in the chart editor first.";
  // A meal goes in whole or not at all: with 298 items in a chart of at most 300, a meal of 3 is
  // refused.
  if (chart.items.size() + items.size() > static_cast<size_t>(kMaxChartItems))
    return UpperCase(chartFile) + " has room for " + std::to_string(kMaxChartItems - chart.items.size()) +
           " more item(s) only.";
  if (!chart.found) chart.header = NewChartHeader(ShowCommas(chartTitle));
  chart.items.insert(chart.items.end(), items.begin(), items.end());
  SaveChartFile(chart);
  return "";
}

}  // namespace velt
