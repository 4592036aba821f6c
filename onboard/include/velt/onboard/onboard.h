// onboard: the personal data program.  Started by v302 (main menu "Y")
// with the hand-over file temp1.dat; keeps the personal data and goals in
// the revision line of the user data file, suggests a daily calorie goal,
// shows the progress so far, and starts v302 again.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

int OnboardMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
