#include "table.h"

#include "errors.h"
#include "handover.h"
#include "windows.h"

namespace velt {

// Minimal form until the table is built: hands straight back to v302.
int DayreviewMain(Platform& platform, const std::vector<std::string>&) {
  if (!FileExists(kHandOverFile)) return 0;
  platform.StartProgram("v302.exe");
}

}  // namespace velt
