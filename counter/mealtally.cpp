#include "mealtally.h"

#include "errors.h"
#include "handover.h"

namespace velt {

// Minimal form until the calorie counter is built: hands back to v302.
int MealtallyMain(Platform& platform, const std::vector<std::string>&) {
  if (!FileExists(kHandOverFile)) return 0;
  platform.StartProgram("v302.exe");
}

}  // namespace velt
