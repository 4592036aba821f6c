// Lets Scenario::Run start dayreview.
#include "programs.h"
#include "velt/review/table.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("dayreview", velt::DayreviewMain);
}  // namespace
