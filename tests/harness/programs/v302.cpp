// Lets Scenario::Run start v302.
#include "programs.h"
#include "velt/mainprog/v302.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("v302", velt::V302Main);
}  // namespace
