// The utilities that change a setting: the user, the mouse speed, the
// display type and backdrop, the printer and the kilogram switch.
#pragma once

#include <string>
#include <vector>

#include "velt/toolbox/toolboxstate.h"

namespace velt {

// The users that have files here (a "<name>.cfg" or "<name>.VLT"), in
// upper case, each once, in order; names that could not be a user's
// (too long, holding a comma, a blank or a byte that is not printable)
// are left out.
std::vector<std::string> UsersHere();

// The named mouse speeds; a delay of 0 is "Normal": no "slomouse.dat".
struct MouseSpeed {
  const char* name;
  double delay;  // seconds of pause after each mouse step
};
inline constexpr MouseSpeed kMouseSpeeds[] = {
    {"Quick", 0.05}, {"Normal", 0.0}, {"Slow", 0.2}, {"Slower", 0.3}, {"Slowest", 0.5}};
// The name of the speed a delay read from "slomouse.dat" stands for.
std::string MouseSpeedName(float delay);

void SelectUser(ToolboxState& s);
void SelectMouseSpeed(ToolboxState& s);
void SelectDisplay(ToolboxState& s);
void SelectPrinter(ToolboxState& s);
void SwitchKilograms(ToolboxState& s);

}  // namespace velt
