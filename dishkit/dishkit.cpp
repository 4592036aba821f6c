#include "dishkit.h"

#include "customcharts.h"
#include "dishstate.h"
#include "errors.h"
#include "handover.h"
#include "indexscreen.h"

namespace velt {

namespace {

constexpr const char* kMainProgram = "v302.exe";

// Returns only when the program refuses to run on its own.
int RunDishkit(DishkitState& s) {
  HandOver h;
  if (!StartFromHandOver(s.con, h)) return 0;
  s.UserName = h.UserName;
  s.Extension = ChartExtension(s.UserName);
  s.index = LoadChartIndex(s.UserName);
  RunIndexScreen(s);
  s.con.plat.Present();
  s.con.plat.StartProgram(kMainProgram);
}

}  // namespace

int DishkitMain(Platform& platform, const std::vector<std::string>&) {
  DishkitState s(platform);
  try {
    return RunDishkit(s);
  } catch (const std::exception& e) {
    ErrorScreen(s.con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  platform.StartProgram(kMainProgram);
}

}  // namespace velt
