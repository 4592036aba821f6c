// dayreview: the review and revise table of the user's day records.
//
// Started by v302 (main menu "R") with the hand-over file temp1.dat; shows
// the user data file "<name>.VLT" 22 days to a page, lets the user edit any
// line field by field, writes the file back on Esc and starts v302 again.
#pragma once

#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

inline constexpr int kReviewPageRows = 22;     // table rows on one page

int DayreviewMain(Platform& platform, const std::vector<std::string>& args);

}  // namespace velt
