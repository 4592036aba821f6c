// The stand-in for the machine the suite runs on, in five parts: the text
// screen's cell memory (display), the keyboard and the mouse (input), the
// clock, the date and the memory figure (machine), starting another program
// in place (programs) and the printer port (printer).  Everything above this
// seam is written against it; two backends implement it: terminal/
// (ncursesw, the real thing) and headless/ (in memory, for the tests).
#pragma once

#include "velt/platform/display.h"
#include "velt/platform/input.h"
#include "velt/platform/machine.h"
#include "velt/platform/printer.h"
#include "velt/platform/programs.h"

namespace velt {

// The one object a program is given: all five parts.  A Platform is each of
// them, so code that needs only one (the date, the printer) can take just
// that part, and whoever holds the whole machine hands it on as it is.
class Platform : public Display, public Input, public Machine, public Programs, public Printer {};

}  // namespace velt
