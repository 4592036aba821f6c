// The back-up screens: make a back-up, list the back-ups, restore one,
// and export the day records for a spreadsheet.
#pragma once

#include "velt/toolbox/toolboxstate.h"

namespace velt {

void RunBackUpMenu(ToolboxState& s);

}  // namespace velt
