// dayreview: the review and revise table of the user's day records.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velt {

int DayreviewMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
