/*
 * Fills the run state from the hand-over, the settings file and the user's records, then runs the
 * graph menu.
 */
#include "velt/plotter/plotter.h"

#include "velt/lib/dates.h"
#include "velt/lib/handover.h"
#include "velt/plotter/graphscreen.h"
#include "velt/plotter/plotstate.h"

namespace velt {

namespace {

void RunPlotter(PlotterState& s, const HandOver& h) {
  s.UserName = h.UserName;
  s.TodayDate = h.TodayDate;
  ReadSettingsFile(s.UserName, s.display);
  s.today = IsCalendarDate(s.TodayDate) ? DayNumber(s.TodayDate) : -1;
  // Reached when the handed-over date is no calendar date, so today comes from the machine's date
  // instead.
  if (s.today < 0) s.today = CalendarDayNumber(s.con.plat.Today());
  s.data = LoadPlotData(s.UserName);
  RunGraphMenu(s);
}

}  // namespace

int PlotterMain(Platform& platform, const std::vector<std::string>&) {
  PlotterState s(platform);
  HandOver h;
  return RunStartedProgram(s.con, h, [&] { RunPlotter(s, h); });
}

}  // namespace velt
