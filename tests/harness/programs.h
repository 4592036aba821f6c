// The programs a test program can run: Scenario::Run starts a program of
// the suite, and follows a switch to one, only if the test program links
// that program's piece of the harness (tests/harness/programs/), which
// adds it here as the test program starts.  A test of one program links
// that program alone (and v302, if it starts from the main menu); one that
// crosses the suite links them all.
#pragma once

#include <string>

#include "velt/platform/program.h"

namespace velt::testing {

// Adds a program under the name Run knows it by; true, for a static
// initialiser.
bool AddProgram(const std::string& name, ProgramEntry entry);

// The entry of a linked program; nullptr when the test program links none
// of that name.
ProgramEntry LinkedProgram(const std::string& name);

}  // namespace velt::testing
