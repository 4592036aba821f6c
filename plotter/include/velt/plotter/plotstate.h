// plotter's run state.
#pragma once

#include <string>

#include "velt/lib/display.h"
#include "velt/lib/windows.h"
#include "velt/plotter/plotdata.h"

namespace velt {

struct PlotterState {
  explicit PlotterState(Platform& platform) : con(platform) {}

  Console con;
  std::string UserName;
  std::string TodayDate;      // mm/dd/yy
  DisplaySettings display;    // the printer type from "<name>.cfg"
  PlotData data;
  long today = 0;             // day number of TodayDate (or of the machine's date)
  int LastGraph = 1;          // graph menu item chosen last
};

}  // namespace velt
