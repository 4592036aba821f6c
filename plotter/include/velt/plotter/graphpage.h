// The shown graph as a PostScript page, to keep or to hand to a printer.
#pragma once

#include <string>
#include <vector>

#include "velt/plotter/plotdata.h"

namespace velt {

// The page's lines: one letter-size page (612 x 792 points) with the
// title, the user, the days shown, the axes with their labels, the values
// (bars or marks joined by lines, gaps where no day holds a value) and the
// goal line.
std::vector<std::string> GraphPage(const PlotData& data, const Graph& g, const std::string& userName);

// "<name>.GPS": the graph page's file, beside the calorie counter's print
// files "<name>.PRT" and "<name>.PS".
std::string GraphPageFileName(const std::string& userName);

}  // namespace velt
