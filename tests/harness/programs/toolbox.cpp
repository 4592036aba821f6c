// Lets Scenario::Run start toolbox.
#include "programs.h"
#include "velt/toolbox/toolbox.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("toolbox", velt::ToolboxMain);
}  // namespace
