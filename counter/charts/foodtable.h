// Food table files: reading a chart, scaling an item by a portion factor
// and fitting scaled numbers into their list columns.
#pragma once

#include <string>
#include <vector>

#include "itemline.h"

namespace velt {

inline constexpr int kMaxChartItems = 300;

// Skips the header line and returns the item lines in file order, at most
// kMaxChartItems of them.
std::vector<std::string> ReadChart(const std::string& fileName);

}  // namespace velt
