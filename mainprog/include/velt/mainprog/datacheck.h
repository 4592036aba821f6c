// The check, backup and revision translation of the user data file on
// every fresh start.
#pragma once

#include "velt/mainprog/v302state.h"

namespace velt {

void CheckAndBackUpDataFile(V302State& s);

}  // namespace velt
