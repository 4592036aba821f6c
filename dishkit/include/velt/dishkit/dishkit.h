// dishkit: the food table editor, started by v302 ("T  dishKit food table
// editor"): the user's chart index, custom charts and exercise chart.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int DishkitMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
