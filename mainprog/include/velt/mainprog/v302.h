// v302: start-up, title screen, main menu, hand-over and exit clean-up.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int V302Main(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
