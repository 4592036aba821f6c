#include "dishkit.h"

#include "customcharts.h"
#include "dishstate.h"
#include "handover.h"
#include "indexscreen.h"

namespace velt {

namespace {

void RunDishkit(DishkitState& s, const HandOver& h) {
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
