// Lets Scenario::Run start plotter.
#include "programs.h"
#include "velt/plotter/plotter.h"

namespace {
[[maybe_unused]] const bool kAdded = velt::testing::AddProgram("plotter", velt::PlotterMain);
}  // namespace
