// The recipe screens (the user's recipes, one recipe with its ingredients
// and the running sums of the dish and of one portion) and the meal screen
// (a counted day saved as items of a custom chart).
#pragma once

#include "velt/dishkit/dishstate.h"

namespace velt {

// The user's recipes until Esc: open, make and remove recipes.
void RunRecipeList(DishkitState& s);

// A day of the calorie list file, whole or in part, saved as a meal chart.
void RunMealScreen(DishkitState& s);

}  // namespace velt
