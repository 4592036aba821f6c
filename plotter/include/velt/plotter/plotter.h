// plotter: the graph program, started by v302 ("G  Graph your progress").
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int PlotterMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
