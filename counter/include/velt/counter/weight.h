// The weight entry: the day's weight confirmed, stepped or typed, in
// pounds or, while "kgx.dat" exists, in kilograms.
#pragma once

#include <string>

#include "velt/counter/runstate.h"

namespace velt {

// Shows the weight (pounds) and the date (mm/dd/yy) and lets the user
// change the weight.  Enter hands back the accepted weight in pounds; Esc,
// or a field left without a digit in it, hands back the weight passed in.
void EnterWeight(CounterState& st, std::string& weight, const std::string& date);

}  // namespace velt
