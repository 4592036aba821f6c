// The shipped charts in a scenario's folder, as the launcher seeds a new
// data directory with them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "scenario.h"

namespace velt::testing {

// Every shipped file, copied into the scenario's folder; their bytes.
inline std::map<std::string, std::string> CopyShippedData(const Scenario& s) {
  std::map<std::string, std::string> shipped;
  for (const auto& f : std::filesystem::directory_iterator(VELTRAM_DATA_DIR)) {
    std::string name = f.path().filename().string();
    std::filesystem::copy(f.path(), s.dir + "/" + name);
    shipped[name] = s.ReadRaw(name);
  }
  return shipped;
}

}  // namespace velt::testing
