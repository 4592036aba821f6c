// Lets Scenario::Run start dishkit.
#include "programs.h"
#include "velt/dishkit/dishkit.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("dishkit", velt::DishkitMain);
}  // namespace
