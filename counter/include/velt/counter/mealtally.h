// mealtally: the calorie counter.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int MealtallyMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
