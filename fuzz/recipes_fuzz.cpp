// The recipe file "<name>.RCP" as the food table editor reads it: every
// recipe it takes writes back and reads again the same, lines it does not
// take are kept, and no name of the file (an ingredient's chart, the dish's
// chart) is opened outside the current directory.
//
// Input: the recipe file, "\n@@\n", a chart file the ingredients may name
// ("bev.dat").
#include <algorithm>

#include "fuzzsupport.h"
#include "velt/dishkit/recipe.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"

using namespace velt;
using namespace velt::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write("ANNA.RCP", parts[0]);
  if (!parts[1].empty()) scratch.Write("bev.dat", parts[1]);

  RecipeBook book = LoadRecipeBook("ANNA");
  for (const Recipe& r : book.recipes) {
    std::string problem;
    std::string item = PortionItem(r, problem);
    FUZZ_CHECK(item.empty() != problem.empty(), "a portion item comes with a problem, or none without one");
    if (!item.empty()) {
      FUZZ_CHECK(JoinItemLine(SplitItemLine(item)) == item, "a portion's item is no whole item line");
      FUZZ_CHECK(item.find(',') == std::string::npos, "a portion's item holds a comma");
    }
    std::vector<int> stale = StaleIngredients(r);
    FUZZ_CHECK(stale.size() <= r.ingredients.size(), "more stale ingredients than ingredients");
  }

  // What was read is written and read back the same.
  if (!parts[0].empty()) {
    SaveRecipeBook(book);
    RecipeBook again = LoadRecipeBook("ANNA");
    FUZZ_CHECK(again.recipes == book.recipes, "the recipes do not read back as they were written");
    FUZZ_CHECK(RecipeBookLines(again) == RecipeBookLines(book), "the recipe file does not write back the same");
    std::string bytes = scratch.Read("ANNA.RCP");
    FUZZ_CHECK(LinesOf(bytes).size() >= 1 + book.otherLines.size(), "lines of the file were lost");
  }

  // A dish saved into a chart the file names stays in the current directory.
  for (size_t i = 0; i < book.recipes.size() && i < 3; ++i) {
    try {
      SaveRecipe(book, i, book.recipes[i], "ANN", "Dishes");
    } catch (const VeltError&) {
    }
  }
  scratch.Check();
  return 0;
}
