#include "foodtable.h"

#include "files.h"

namespace velt {

std::vector<std::string> ReadChart(const std::string& fileName) {
  std::vector<std::string> lines = ReadLines(fileName, kMaxChartItems + 1);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

}  // namespace velt
