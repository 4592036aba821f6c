/*
 * Runs the editor for the user named in the handover, loading that user's chart index before the
 * index screen opens.
 */
#include "velt/dishkit/dishkit.h"

#include "velt/charts/customcharts.h"
#include "velt/dishkit/dishstate.h"
#include "velt/dishkit/indexscreen.h"
#include "velt/lib/handover.h"

namespace velt {

namespace {

void RunDishkit(DishkitState& s, const HandOver& h) {
  // Must come first, since the extension and the index are both looked up by this name.
  s.UserName = h.UserName;
  s.Extension = ChartExtension(s.UserName);
  s.index = LoadChartIndex(s.UserName);
  RunIndexScreen(s);
}

}  // namespace

int DishkitMain(Platform& platform, const std::vector<std::string>&) {
  DishkitState s(platform);
  HandOver h;
  return RunStartedProgram(s.con, h, [&] { RunDishkit(s, h); });
}

}  // namespace velt
