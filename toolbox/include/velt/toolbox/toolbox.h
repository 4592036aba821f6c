// toolbox: the utilities program.  Started by v302 (main menu "U") with
// the hand-over file temp1.dat; selects the user, the mouse speed, the
// display type and backdrop, the printer, the kilogram switch, makes and
// restores back-ups and exports the day records, and starts v302 again.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int ToolboxMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
