// Lets Scenario::Run start mealtally.
#include "programs.h"
#include "velt/counter/mealtally.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("mealtally", velt::MealtallyMain);
}  // namespace
