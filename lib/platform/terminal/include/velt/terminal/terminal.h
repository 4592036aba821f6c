// The real machine: the cell memory presented on a terminal through
// ncursesw, keys and mouse read from it, the system clock and date, and
// programs started in place with exec.
//
// The 80 x 25 screen stands in the middle of a larger window; a smaller
// window shows a request to enlarge it, and the program waits inside its
// key, mouse and pause calls until it has grown.  A program started in
// place takes over the cell memory, the cursor and the keys typed ahead
// (see carry.h), so the user sees one screen throughout.
#pragma once

#include "velt/platform/program.h"

namespace velt {

// Runs a program of the suite on the terminal the process was started in
// and returns its exit status.  The terminal is put back as the shell had
// it when the program returns, when it is ended by SIGINT, SIGTERM or
// SIGHUP (the process then exits with 128 + the signal), on Ctrl+Z (until
// it continues) and on a crash; when it is killed outright, the suite's
// parent puts it back.  A program started from outside the suite first
// takes the data folder (see suite.h): a folder others can write, or one
// the suite already runs on, ends it at once with one line and status 1.
int RunOnTerminal(int argc, char** argv, ProgramEntry entry);

}  // namespace velt
