// The real machine: the cell memory presented on a terminal through
// ncursesw, keys and mouse read from it, the system clock and date, and
// programs started in place with exec.
#pragma once

#include "platform/program.h"

namespace velt {

// Runs a program of the suite on the terminal the process was started in
// and returns its exit status.
int RunOnTerminal(int argc, char** argv, ProgramEntry entry);

}  // namespace velt
