/*
 * Holds the recipe list, the editor for one recipe and the screen that saves a counted day as a
 * meal. RunRecipeList loads the book once and passes it by reference to EditRecipe, which works on
 * its own copy of the recipe. Edits reach the book and the disk only through SaveRecipeNow and
 * SaveRecipe, so leaving the editor drops what was not saved. Ingredients come from the chart
 * screens through an ItemTaker, whose function checks the item and adds it. RunMealScreen keeps
 * its marks beside the day's entries and passes the marked ones through MealItems and SaveMeal.
 * Both ways of saving use ChooseChart to find or make the target chart.
 */
#include "velt/dishkit/recipescreen.h"

#include <algorithm>

#include "velt/charts/customcharts.h"
#include "velt/dishkit/chartfile.h"
#include "velt/dishkit/chartscreen.h"
#include "velt/dishkit/indexscreen.h"
#include "velt/dishkit/recipe.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

// In the recipe editor the ingredients fill rows 4 to 18. Row 19 is the status line, 20 to 22 hold
// the values and 23 the message, so a larger page would run into them.
constexpr int kPageRows = 15;
constexpr int kListTop = 4;  // screen row of the first ingredient
constexpr unsigned char kMealMark = 0x10;

// ITEM, DESCR1, QUA, UNITS of an item line, the factor, then CALS and PRO.
std::string EntryRow(const std::string& line, const std::string& factor) {
  ItemFields f = SplitItemLine(line);
  // The columns add up to 69 characters; with the two in front for a mark, a row takes 71 of the
  // 78 inside the window. kEntryHead has to change along with these widths.
  return PadText(ShowCommas(f[field::Item]), 20) + " " + PadText(ShowCommas(f[field::Descr1]), 19) + " " +
         RightAligned(f[field::Qua], 3) + " " + PadText(ShowCommas(f[field::Units]), 8) + RightAligned(factor, 6) +
         RightAligned(f[field::Cals], 5) + RightAligned(f[field::Pro], 5);
}

const char* kEntryHead = "  ITEM                 DESCR1              QUA UNITS    FACTOR CALS  PRO";

// The values of an item line in the order of the sums row.
std::string ValuesRow(const std::string& label, const std::array<std::string, 8>& v) {
  // A label of 14 and eight values of 7 make 70 characters, which fits the 78 of the window.
  std::string row = PadText(label, 14);
  for (const std::string& x : v) row += RightAligned(TrimLeading(x), 7);
  return row;
}

// Both forms of ValuesOf must give the values in the order of the headings in DrawRecipe: CALS,
// PRO, CRB, FAT, CHL, SOD, POT, FIB. The array carries no names, so a swapped pair would show up
// only as wrong columns.
std::array<std::string, 8> ValuesOf(const ListSums& s) {
  return {s.FoodCalories, s.Protein, s.Carbohydrate, s.Fat, s.Cholesterol, s.Sodium, s.Potassium, s.Fibre};
}

std::array<std::string, 8> ValuesOf(const std::string& line) {
  ItemFields f = SplitItemLine(line);
  return {f[field::Cals], f[field::Pro], f[field::Crb], f[field::Fat],
          f[field::Chl],  f[field::Sod], f[field::Pot], f[field::Fib]};
}

// A line of text typed in a small window; false for Esc.  A number field
// starts empty, with the value it has shown beside it, so that what is
// typed is the new value; Enter on it empty keeps the value.
bool AskText(Console& con, const std::string& caption, const std::string& label, int width, std::string& text,
             bool number = false) {
  // The window grows with label and field but is at least 44 wide. "Name of the dish:" with a
  // field of 20 gives 17 + 20 + 10 = 47, starting at column 41 - 23 = 18.
  int cols = std::max(44, static_cast<int>(label.size()) + width + 10);
  int left = 41 - cols / 2;
  OpenWindow(con, 10, left, 6, cols, PairAttr(con, 0, 6), 4, 1, 1);
  WriteTitle(con, 2, "[ " + caption + " ]");
  WriteInWindow(con, 2, 3, label);
  if (number) WriteInWindow(con, 3, 3, "now " + text + "; <ENTER> alone keeps it");
  WriteTitle(con, 5, "[ <ENTER> accept   <ESC> cancel ]");
  SetTextPair(con, 7, 1);
  std::string typed;
  bool esc = EditText(con, 12, left + 4 + static_cast<int>(label.size()), width, typed, number ? "" : text);
  CloseWindow(con);
  if (esc) return false;
  typed = TrimBlanks(typed);
  // An empty number counts as no change and returns false like Esc, so callers need only one test.
  // An empty text field does return true and is left to the caller's own check.
  if (number && typed.empty()) return false;
  text = typed;
  return true;
}

// One of the user's charts, or a new one; false when the user left.
bool ChooseChart(DishkitState& s, const std::string& caption, std::string& stem, std::string& title) {
  Console& con = s.con;
  const std::vector<IndexEntry>& charts = s.index.entries;
  // The index holds at most 20 charts: with the new chart's item, a blank
  // row and the frame the window ends on row 25.
  OpenWindow(con, 1, 18, static_cast<int>(charts.size()) + 5, 46, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[ " + caption + " ]");
  WriteTitle(con, 5, "[ <ESC> back ]");
  LetterList menu;
  for (size_t i = 0; i < charts.size(); ++i)
    menu.items.push_back(std::string(1, static_cast<char>('A' + i)) + "  " + ShowCommas(charts[i].title));
  menu.items.push_back("+  A new chart");
  menu.firstRow = 2;
  int choice;
  do choice = RunLetterList(con, menu);
  while (choice == kLetterListHelp);
  CloseWindow(con);
  // Choices count from 1, and 0 or less means the user left. With 3 charts, 1 to 3 are the charts
  // and 4 is the new one.
  if (choice <= 0) return false;
  if (choice <= static_cast<int>(charts.size())) {
    stem = charts[static_cast<size_t>(choice - 1)].stem;
    title = ShowCommas(charts[static_cast<size_t>(choice - 1)].title);
    return true;
  }
  // Cleared so that the form for the new chart starts empty and derives the file name from the
  // title typed there.
  stem.clear();
  title.clear();
  return AddChartToIndex(s, stem, title);
}

std::string TitleOfChart(const DishkitState& s, const std::string& stem) {
  for (const IndexEntry& e : s.index.entries)
    if (UpperCase(e.stem) == UpperCase(stem)) return ShowCommas(e.title);
  // A chart that is not in the index has no title, so its stem stands in for one.
  return stem;
}

// ---- one recipe ----------------------------------------------------------------------

struct RecipeView {
  // The caller's book, which changes only when a save succeeds. Everything edited on the screen
  // goes into recipe, a separate copy.
  RecipeBook& book;
  size_t index;    // book.recipes.size() for a recipe not saved yet
  Recipe recipe;
  bool changed = false;
  // Positions in recipe.ingredients, not copies, so the list has to be worked out again whenever
  // an ingredient is added or removed.
  std::vector<int> stale;
  std::string message;
};

void DrawRecipe(DishkitState& s, RecipeView& v, int current) {
  Console& con = s.con;
  const WindowEntry& w = NewestWindow(con);
  const Recipe& r = v.recipe;
  std::string chart = r.chart.empty() ? "not chosen" : UpperCase(CustomChartFile(r.chart, s.Extension));
  QPRINT(con, 2, 2,
         PadText(" Name: " + PadText(ShowCommas(r.name), 20) + "  Portions: " + PadText(r.portions, 2) +
                 "  Unit: " + PadText(ShowCommas(r.units), 8) + "  Chart: " + chart,
             78),
         w.attr);
  QPRINT(con, 3, 2, PadText(kEntryHead, 78), w.attr);
  // The list moves by whole pages: current = 17 is on page 1, which starts at ingredient 15, and
  // its bar falls on row 4 + 2 = 6.
  int page = current / kPageRows;
  int n = static_cast<int>(r.ingredients.size());
  for (int row = 0; row < kPageRows; ++row) {
    int i = page * kPageRows + row;
    std::string text;
    if (i < n) {
      const Ingredient& g = r.ingredients[static_cast<size_t>(i)];
      bool stale = std::find(v.stale.begin(), v.stale.end(), i) != v.stale.end();
      text = std::string(stale ? "!" : " ") + " " + EntryRow(g.itemLine, g.factor);
    } else if (i == 0) {
      text = "  No ingredients yet: A adds one.";
    }
    QPRINT(con, kListTop + row, 2, PadText(text, 78), w.attr);
  }
  if (n > 0) QATTR(con, kListTop + current % kPageRows, 2, 1, 78, MakeAttr(0, 7));
  std::string status = " " + std::to_string(n) + (n == 1 ? " ingredient" : " ingredients");
  if (!v.stale.empty())
    status += "   ! " + std::to_string(v.stale.size()) +
              (v.stale.size() == 1 ? " no longer matches its chart" : " no longer match their charts");
  QPRINT(con, kListTop + kPageRows, 2, PadText(status, 78), w.attr);

  ValueWarning dishWarning, portionWarning;
  ListSums sums = DishSums(r, dishWarning);
  // Stays empty, and so prints as blanks, until there is an ingredient and a valid number of
  // portions. The test also keeps a count of 0 away from the division.
  std::array<std::string, 8> portion{};
  if (!r.ingredients.empty() && PortionsProblem(r.portions).empty())
    portion = ValuesOf(DivideItemLine(DishLine(r, sums), NumericValue(r.portions), portionWarning));
  QPRINT(con, 20, 2, PadText(ValuesRow("", {"CALS", "PRO", "CRB", "FAT", "CHL", "SOD", "POT", "FIB"}), 78), w.attr);
  QPRINT(con, 21, 2, PadText(ValuesRow(" Whole dish", ValuesOf(sums)), 78), w.attr);
  QPRINT(con, 22, 2, PadText(ValuesRow(" One portion", portion), 78), w.attr);
  QPRINT(con, 23, 2, PadText(" " + v.message, 78), w.attr);
  ParkCursor(con);
}

// The taker that makes an item an ingredient of the recipe.
ItemTaker IngredientTaker(DishkitState& s, RecipeView& v) {
  // The function in take holds s and v by reference, so the taker must not outlive either.
  // AddIngredient builds it and uses it up within one call. A result of true means the item was
  // added.
  ItemTaker taker;
  taker.verb = "ADD";
  taker.word = "add";
  taker.into = "the recipe";
  taker.backTo = "the recipe";
  taker.done = "Added to the recipe";
  taker.take = [&s, &v](const std::string& line, const std::string& chart) {
    Console& con = s.con;
    if (std::string p = IngredientProblem(line); !p.empty()) {
      Tell(con, {p});
      return false;
    }
    // The limit is tested before the factor is asked for, so nobody types a factor that cannot be
    // used.
    if (v.recipe.ingredients.size() >= static_cast<size_t>(kMaxIngredients)) {
      Tell(con, {"A recipe has at most " + std::to_string(kMaxIngredients) + " ingredients."});
      return false;
    }
    ItemFields f = SplitItemLine(line);
    std::string factor = AskFactor(con, ShowCommas(f[field::Item] + ", " + f[field::Descr1]), "Use it with the factor:");
    // An empty factor means the user backed out, so no message is shown.
    if (factor.empty()) return false;
    if (std::string p = FactorProblem(factor); !p.empty()) {
      Tell(con, {p, "Nothing was added."});
      return false;
    }
    // The line is kept exactly as it stood in the chart, because StaleIngredients later looks for
    // that same text.
    v.recipe.ingredients.push_back({chart, line, factor});
    v.changed = true;
    return true;
  };
  return taker;
}

void AddIngredient(DishkitState& s, RecipeView& v) {
  Console& con = s.con;
  OpenWindow(con, 8, 22, 7, 38, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[ ADD AN INGREDIENT FROM ]");
  WriteTitle(con, 5, "[ <ESC> back ]");
  LetterList menu;
  menu.items = {"A  A standard chart", "B  One of your charts", "C  A search of every chart"};
  menu.firstRow = 2;
  int choice;
  do choice = RunLetterList(con, menu);
  while (choice == kLetterListHelp);
  CloseWindow(con);
  ItemTaker taker = IngredientTaker(s, v);
  if (choice == 1) {
    TakeFromStandard(s, taker);
  } else if (choice == 2) {
    std::string stem, title;
    if (s.index.entries.empty()) {
      Tell(con, {"You have no chart of your own yet."});
      return;
    }
    OpenWindow(con, 1, 18, static_cast<int>(s.index.entries.size()) + 5, 46, PairAttr(con, 4, 5), 2, 2, 0);
    WriteTitle(con, 2, "[ ADD FROM ONE OF YOUR CHARTS ]");
    WriteTitle(con, 5, "[ <ESC> back ]");
    LetterList charts;
    for (size_t i = 0; i < s.index.entries.size(); ++i)
      charts.items.push_back(std::string(1, static_cast<char>('A' + i)) + "  " + ShowCommas(s.index.entries[i].title));
    charts.firstRow = 2;
    // The list stays open after each visit to a chart, so ingredients can be taken from several
    // charts in turn; Esc ends it.
    for (;;) {
      int c = RunLetterList(con, charts);
      if (c == kLetterListHelp) continue;
      if (c <= 0) break;
      const IndexEntry& e = s.index.entries[static_cast<size_t>(c - 1)];
      TakeFromChart(s, taker, CustomChartFile(e.stem, s.Extension), e.title);
    }
    CloseWindow(con);
  } else if (choice == 3) {
    std::vector<std::string> files;
    // The exercise chart is left out of the search, since IngredientProblem would refuse its items
    // anyway. The user's own charts follow the standard ones.
    for (const IndexEntry& e : StandardCharts())
      if (IsIndexStem(e.stem) && UpperCase(e.stem) != "EXERCISE") files.push_back(StandardChartFile(e));
    for (const IndexEntry& e : s.index.entries) files.push_back(CustomChartFile(e.stem, s.Extension));
    TakeFromSearch(s, taker, files, "every chart");
  }
  // Done once after all additions rather than after each one, because it reads every chart the
  // recipe names.
  v.stale = StaleIngredients(v.recipe);
}

void SaveRecipeNow(DishkitState& s, RecipeView& v) {
  Console& con = s.con;
  std::string problem;
  // The dish is checked before a chart is asked for, so the user does not choose or create a chart
  // for a dish that cannot be saved.
  if (PortionItem(v.recipe, problem).empty()) {
    Tell(con, {problem, "Nothing was saved."});
    return;
  }
  // Work goes on in a copy: if the user leaves the choice of a chart, the recipe on the screen
  // still has its old chart and saved item.
  Recipe r = v.recipe;
  std::string title;
  bool listed = std::any_of(s.index.entries.begin(), s.index.entries.end(),
                            [&](const IndexEntry& e) { return UpperCase(e.stem) == UpperCase(r.chart); });
  if (!r.chart.empty() && !listed) {
    Tell(con, {UpperCase(CustomChartFile(r.chart, s.Extension)) + " is no longer in your index;",
               "please choose the chart the dish goes into."});
    // savedItem goes together with the chart, as it names a line in the old one. With it empty,
    // SaveRecipe adds a new item to the chart chosen next.
    r.chart.clear();
    r.savedItem.clear();
  }
  if (r.chart.empty()) {
    if (!ChooseChart(s, "SAVE THE DISH INTO", r.chart, title)) return;
  } else {
    title = TitleOfChart(s, r.chart);
  }
  problem = SaveRecipe(v.book, v.index, r, s.Extension, title);
  if (!problem.empty()) {
    Tell(con, {problem, "Nothing was saved."});
    return;
  }
  // Taken back from the book to pick up the chart and savedItem, so the next save replaces the
  // item instead of adding another. For a new recipe v.index is valid from here on, as SaveRecipe
  // has appended it.
  v.recipe = v.book.recipes[v.index];
  v.changed = false;
  v.message = "Saved: one portion is an item of " + UpperCase(CustomChartFile(r.chart, s.Extension)) + ".";
}

void EditRecipe(DishkitState& s, RecipeBook& book, size_t index, Recipe recipe) {
  Console& con = s.con;
  RecipeView v{book, index, std::move(recipe), false, {}, ""};
  v.stale = StaleIngredients(v.recipe);
  OpenWindow(con, 1, 1, 24, 80, PairAttr(con, 0, 3), 2, 0, 0);
  WriteTitle(con, 2, "[ RECIPE: " + ShowCommas(v.recipe.name) + " ]");
  WriteTitle(con, 5, "[ A add  F factor  R remove  N name  P portions  U unit  S save  F1  <ESC> ]");
  if (!v.stale.empty())
    Tell(con, {std::to_string(v.stale.size()) + " ingredient(s), marked !, no longer match their chart;",
               "they are kept as they were taken."});
  int current = 0;
  for (;;) {
    int n = static_cast<int>(v.recipe.ingredients.size());
    // Without ingredients n - 1 is -1, so the upper end is held at 0. The commands on the marked
    // ingredient test n > 0 themselves.
    current = std::clamp(current, 0, std::max(0, n - 1));
    DrawRecipe(s, v, current);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    // Cleared only after the key is read, so a message stays in view for one round and goes at the
    // next drawing.
    v.message.clear();
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Up: current = std::max(0, current - 1); break;
        case keys::Down: current = std::min(std::max(0, n - 1), current + 1); break;
        case keys::PgUp: current = std::max(0, current - kPageRows); break;
        case keys::PgDn: current = std::min(std::max(0, n - 1), current + kPageRows); break;
        case keys::Home: current = 0; break;
        case keys::End: current = std::max(0, n - 1); break;
        // Del is turned into R and falls through to the letter commands below; the other keys
        // without a character end the round here.
        case keys::Del: k.key = 'R'; break;
        case keys::F1:
          ShowHelpWindow(con, {"A        add an ingredient from any chart, with a factor",
                               "F, Enter change the marked ingredient's factor",
                               "R, Del   remove the marked ingredient",
                               "N  P  U  the dish's name, its portions, the portion's unit",
                               "S        save: one portion becomes an item of your chart",
                               "         (chosen at the first save), its item rewritten",
                               "         in place at every later save",
                               "Esc      back to your recipes",
                               "",
                               "! marks an ingredient that no longer stands in its",
                               "chart as it was taken; the recipe keeps it as taken."});
          break;
        default: break;
      }
      if (k.key == 0) continue;
    }
    if (k.key == keys::Esc) {
      if (v.changed && !Ask(con, {"Leave without saving the changes?"})) continue;
      break;
    }
    switch (UpperCase(std::string(1, static_cast<char>(k.key)))[0]) {
      // The bar goes to the last ingredient, normally the one just added. If there is none this
      // gives -1, which the clamp at the top of the loop turns into 0.
      case 'A': AddIngredient(s, v); current = static_cast<int>(v.recipe.ingredients.size()) - 1; break;
      case keys::Enter:
      case 'F':
        if (n > 0) {
          Ingredient& g = v.recipe.ingredients[static_cast<size_t>(current)];
          std::string factor = g.factor;
          if (!AskText(con, "Portion factor", "Factor:", kRecipeFactorWidth, factor, true)) break;
          factor = WithoutBlanks(factor);
          // A bad factor is only reported, and the ingredient keeps its old one. An unchanged
          // factor does not count as a change, so Esc later asks no question.
          if (std::string p = FactorProblem(factor); !p.empty()) v.message = p;
          else if (factor != g.factor) {
            g.factor = factor;
            v.changed = true;
          }
        }
        break;
      case 'R':
        if (n > 0) {
          v.recipe.ingredients.erase(v.recipe.ingredients.begin() + current);
          v.changed = true;
          // Positions after the removed one move up: if ingredient 2 was stale and 0 is removed,
          // the mark must now be on 1.
          v.stale = StaleIngredients(v.recipe);
        }
        break;
      case 'N': {
        std::string name = ShowCommas(v.recipe.name);
        if (!AskText(con, "Name of the dish", "Name:", 20, name)) break;
        // A new recipe has index equal to the size of the book, so its name is compared with all
        // the others; a saved one skips itself.
        if (std::string p = RecipeNameProblem(name, book, static_cast<int>(index)); !p.empty()) v.message = p;
        else if (StoreCommas(name) != v.recipe.name) {
          v.recipe.name = StoreCommas(name);
          v.changed = true;
          WriteTitle(con, 2, "[ RECIPE: " + name + " ]");
        }
        break;
      }
      case 'P': {
        std::string portions = v.recipe.portions;
        // With number set, an empty field or Esc leaves the portions as they are.
        if (!AskText(con, "Portions", "The dish makes this many portions:", kPortionsWidth, portions, true)) break;
        if (std::string p = PortionsProblem(portions); !p.empty()) v.message = p;
        else if (portions != v.recipe.portions) {
          v.recipe.portions = portions;
          v.changed = true;
        }
        break;
      }
      case 'U': {
        std::string unit = ShowCommas(v.recipe.units);
        if (!AskText(con, "Unit of one portion", "Unit:", 8, unit)) break;
        if (std::string p = PortionUnitProblem(unit); !p.empty()) v.message = p;
        else if (StoreCommas(unit) != v.recipe.units) {
          // The unit is typed in its shown form and kept in its stored form, and the comparison is
          // made on the stored one.
          v.recipe.units = StoreCommas(unit);
          v.changed = true;
        }
        break;
      }
      case 'S': SaveRecipeNow(s, v); break;
      default: break;
    }
  }
  CloseWindow(con);
}

}  // namespace

void RunRecipeList(DishkitState& s) {
  Console& con = s.con;
  RecipeBook book = LoadRecipeBook(s.UserName);
  OpenWindow(con, 1, 6, 24, 70, PairAttr(con, 5, 1), 2, 0, 0);
  WriteTitle(con, 2, "[ DISHKIT: RECIPES OF " + s.UserName + " ]");
  WriteTitle(con, 5, "[ <ENTER> open  N new  R remove  F1  <ESC> back ]");
  int current = 0, top = 0;
  constexpr int kRows = 20;
  for (;;) {
    int n = static_cast<int>(book.recipes.size());
    current = std::clamp(current, 0, std::max(0, n - 1));
    // Scrolls just far enough to keep the bar in view: with current = 25 the first row shown is at
    // least 25 - 20 + 1 = 6. The lower bound cannot pass the upper one, as clamp requires.
    top = std::clamp(top, std::max(0, current - kRows + 1), current);
    int attr = NewestWindow(con).attr;
    QPRINT(con, 2, 7, PadText("  DISH                  PORTIONS  CHART", 68), attr);
    for (int r = 0; r < kRows; ++r) {
      int i = top + r;
      std::string text;
      if (i < n) {
        const Recipe& rc = book.recipes[static_cast<size_t>(i)];
        text = "  " + PadText(ShowCommas(rc.name), 20) + "  " + RightAligned(rc.portions, 8) + "  " +
               (rc.chart.empty() ? std::string("-") : UpperCase(CustomChartFile(rc.chart, s.Extension)));
      } else if (i == 0) {
        text = "  No recipes yet: N makes one.";
      }
      QPRINT(con, 3 + r, 7, PadText(text, 68), attr);
    }
    if (n > 0) QATTR(con, 3 + current - top, 7, 1, 68, MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (k.key == keys::Esc) break;
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Up: current = std::max(0, current - 1); break;
        case keys::Down: current = std::min(std::max(0, n - 1), current + 1); break;
        case keys::Home: case keys::PgUp: current = 0; break;
        case keys::End: case keys::PgDn: current = std::max(0, n - 1); break;
        // As in the editor, Del becomes R and goes on to the switch below.
        case keys::Del: k.key = 'R'; break;
        case keys::F1:
          ShowHelpWindow(con, {"A recipe is a dish of items from any chart, each with a",
                               "factor, and its number of portions.  Saved, one portion",
                               "becomes an item of one of your charts, which the calorie",
                               "counter tags like any other.",
                               "",
                               "Enter  open the marked recipe",
                               "N      a new recipe",
                               "R, Del remove the marked recipe (its item stays)",
                               "Esc    back to your charts"});
          break;
        default: break;
      }
      if (k.key == 0) continue;
    }
    switch (UpperCase(std::string(1, static_cast<char>(k.key)))[0]) {
      case keys::Enter:
        if (n > 0) {
          // The recipe is passed by value because a save in the editor assigns the whole book
          // anew, which could leave a reference into it dangling.
          EditRecipe(s, book, static_cast<size_t>(current), book.recipes[static_cast<size_t>(current)]);
        }
        break;
      case 'N': {
        if (n >= kMaxRecipes) {
          Tell(con, {"You keep 100 recipes already."});
          break;
        }
        std::string name;
        if (!AskText(con, "NEW RECIPE", "Name of the dish:", 20, name)) break;
        if (std::string p = RecipeNameProblem(name, book, -1); !p.empty()) {
          Tell(con, {p});
          break;
        }
        Recipe r;
        r.name = StoreCommas(name);
        r.portions = "1";
        // The size of the book as index marks a recipe that is not in it yet; it enters the book
        // at its first save.
        EditRecipe(s, book, book.recipes.size(), r);
        // The last recipe is the new one if it was saved. If not, this is the last of the old
        // ones, or -1 for an empty book, which the clamp corrects.
        current = static_cast<int>(book.recipes.size()) - 1;
        break;
      }
      case 'R':
        if (n > 0) {
          const Recipe& r = book.recipes[static_cast<size_t>(current)];
          std::string where = r.chart.empty() ? "" : " (its item stays in " + UpperCase(CustomChartFile(r.chart, s.Extension)) + ")";
          if (!Ask(con, {"Remove the recipe " + ShowCommas(r.name) + "?", where})) break;
          // The removal is made and saved on a copy, so if the write throws, the list in memory
          // still has the recipe. r refers into book and is not used after the assignment.
          RecipeBook after = book;
          after.recipes.erase(after.recipes.begin() + current);
          SaveRecipeBook(after);
          book = after;
        }
        break;
      default: break;
    }
  }
  CloseWindow(con);
}

// ---- meals ----------------------------------------------------------------------------

void RunMealScreen(DishkitState& s) {
  Console& con = s.con;
  std::vector<CountedDay> days = CountedDays(s.UserName);
  if (days.empty()) {
    Tell(con, {"No day has been counted yet: there is no list to save as a meal."});
    return;
  }
  // The latest 20 days are kept, which need the letters A to T and a window of 20 + 5 = 25 rows.
  if (days.size() > 20) days.erase(days.begin(), days.end() - 20);
  OpenWindow(con, 1, 18, static_cast<int>(days.size()) + 5, 46, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[ SAVE A MEAL FROM THE LIST OF ]");
  WriteTitle(con, 5, "[ <ESC> back ]");
  LetterList menu;
  for (size_t i = 0; i < days.size(); ++i) {
    size_t count = days[i].entries.size();
    menu.items.push_back(std::string(1, static_cast<char>('A' + i)) + "  " + ToShownDate(days[i].date) + "   " +
                         std::to_string(count) + (count == 1 ? " entry" : " entries"));
  }
  // The list counts from 1, so the number of days is the last item.
  menu.current = static_cast<int>(days.size());  // the latest day
  menu.firstRow = 2;
  int choice;
  do choice = RunLetterList(con, menu);
  while (choice == kLetterListHelp);
  CloseWindow(con);
  if (choice <= 0) return;
  const CountedDay& day = days[static_cast<size_t>(choice - 1)];
  if (day.entries.empty()) {
    Tell(con, {"The list of " + ToShownDate(day.date) + " holds no entry."});
    return;
  }

  // Every food entry starts marked; Space marks and unmarks.
  std::vector<bool> marked;
  for (const ListEntry& e : day.entries) marked.push_back(SplitItemLine(e.itemLine)[field::Item] != kExerciseItem);
  OpenWindow(con, 1, 1, 24, 80, PairAttr(con, 0, 3), 2, 0, 0);
  WriteTitle(con, 2, "[ MEAL FROM THE LIST OF " + ToShownDate(day.date) + " ]");
  WriteTitle(con, 5, "[ <SPACE> mark  A all  <ENTER> save the marked entries  <ESC> back ]");
  int current = 0;
  // At least 1, since an empty day has returned above; that makes n - 1 a valid position for the
  // bar throughout the loop.
  int n = static_cast<int>(day.entries.size());
  for (;;) {
    int attr = NewestWindow(con).attr;
    QPRINT(con, 2, 2, PadText(kEntryHead, 78), attr);
    int page = current / kPageRows;
    int count = 0;
    for (bool m : marked) count += m ? 1 : 0;
    // Two rows more than a page: the last two take the count of marked entries and the hint,
    // whatever page is shown.
    for (int r = 0; r < kPageRows + 2; ++r) {
      int i = page * kPageRows + r;
      std::string text;
      if (r < kPageRows && i < n) {
        const ListEntry& e = day.entries[static_cast<size_t>(i)];
        text = std::string(1, marked[static_cast<size_t>(i)] ? static_cast<char>(kMealMark) : ' ') + " " +
               EntryRow(e.itemLine, e.factor);
      } else if (r == kPageRows) {
        text = " " + std::to_string(count) + " of " + std::to_string(n) + " entries marked";
      } else if (r == kPageRows + 1) {
        text = " Each marked entry becomes an item scaled by its factor; tag each with 1.";
      }
      QPRINT(con, 3 + r, 2, PadText(text, 78), attr);
    }
    QATTR(con, 3 + current % kPageRows, 2, 1, 78, MakeAttr(0, 7));
    ParkCursor(con);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (k.key == keys::Esc) break;
    if (k.key == 0) {
      if (k.scan == keys::Up) current = std::max(0, current - 1);
      else if (k.scan == keys::Down) current = std::min(n - 1, current + 1);
      else if (k.scan == keys::PgUp) current = std::max(0, current - kPageRows);
      else if (k.scan == keys::PgDn) current = std::min(n - 1, current + kPageRows);
      else if (k.scan == keys::Home) current = 0;
      else if (k.scan == keys::End) current = n - 1;
      continue;
    }
    if (k.key == ' ') {
      size_t i = static_cast<size_t>(current);
      if (!marked[i] && SplitItemLine(day.entries[i].itemLine)[field::Item] == kExerciseItem)
        Tell(con, {"An exercise entry is no part of a meal."});
      else marked[i] = !marked[i];
      // The bar moves on after each Space, so a run of entries can be marked by holding the key.
      current = std::min(n - 1, current + 1);
      continue;
    }
    if (k.key == 'a' || k.key == 'A') {
      bool all = count < n;
      for (int i = 0; i < n; ++i)
        marked[static_cast<size_t>(i)] =
            all && SplitItemLine(day.entries[static_cast<size_t>(i)].itemLine)[field::Item] != kExerciseItem;
      continue;
    }
    if (k.key != keys::Enter) continue;
    std::vector<ListEntry> chosen;
    for (int i = 0; i < n; ++i)
      if (marked[static_cast<size_t>(i)]) chosen.push_back(day.entries[static_cast<size_t>(i)]);
    std::string problem;
    // The items are built before a chart is asked for. An entry that cannot be copied sends the
    // user back to the list with the marks still set.
    std::vector<std::string> items = MealItems(chosen, problem);
    if (items.empty()) {
      Tell(con, {problem, "Nothing was saved."});
      continue;
    }
    std::string stem, title;
    // Leaving the choice of a chart returns to the list too; only Esc there or a finished save
    // closes this screen.
    if (!ChooseChart(s, "SAVE THE MEAL INTO", stem, title)) continue;
    std::string file = CustomChartFile(stem, s.Extension);
    problem = SaveMeal(file, title, items);
    if (!problem.empty()) {
      Tell(con, {problem, "Nothing was saved."});
      continue;
    }
    Tell(con, {std::to_string(items.size()) + (items.size() == 1 ? " item" : " items") + " saved into " +
                   UpperCase(file) + ": " + title + "."});
    break;
  }
  CloseWindow(con);
}

}  // namespace velt
