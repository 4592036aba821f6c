// How a program of the suite is entered: the same entry runs on the real
// terminal (from main) and on the headless machine (from the tests).
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

// args are the words of the command line after the program name.
using ProgramEntry = int (*)(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
