// v302's run state: who is working, on which day, with which display
// settings, and the menu item chosen last.
#pragma once

#include <string>

#include "velt/lib/display.h"
#include "velt/lib/handover.h"
#include "velt/lib/windows.h"

namespace velt {

struct V302State {
  explicit V302State(Platform& platform) : con(platform) {}

  Console con;
  std::string UserName;
  DisplaySettings display;
  std::string TodayDate;   // mm/dd/yy
  std::string Version = "3.02b";
  int LastChoice = 0;
  bool ShowMemory = false;
};

}  // namespace velt
