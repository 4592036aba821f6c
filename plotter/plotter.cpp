#include "plotter.h"

#include "dates.h"
#include "errors.h"
#include "graphscreen.h"
#include "handover.h"
#include "plotstate.h"

namespace velt {

namespace {

constexpr const char* kMainProgram = "v302.exe";

// Returns only when the program refuses to run on its own.
int RunPlotter(PlotterState& s) {
  HandOver h;
  if (!StartFromHandOver(s.con, h)) return 0;
  s.UserName = h.UserName;
  s.TodayDate = h.TodayDate;
  ReadSettingsFile(s.UserName, s.display);
  s.today = DayNumber(s.TodayDate);
  if (s.today < 0) {
    CalendarDate d = s.con.plat.Today();
    s.today = DayNumber(PadNumber(d.month, 2) + "/" + PadNumber(d.day, 2) + "/" + PadNumber(d.year, 4));
  }
  s.data = LoadPlotData(s.UserName);
  RunGraphMenu(s);
  s.con.plat.Present();
  s.con.plat.StartProgram(kMainProgram);
}

}  // namespace

int PlotterMain(Platform& platform, const std::vector<std::string>&) {
  PlotterState s(platform);
  try {
    return RunPlotter(s);
  } catch (const std::exception& e) {
    ErrorScreen(s.con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  platform.StartProgram(kMainProgram);
}

}  // namespace velt
