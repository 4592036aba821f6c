// Lets Scenario::Run start onboard.
#include "programs.h"
#include "velt/onboard/onboard.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("onboard", velt::OnboardMain);
}  // namespace
