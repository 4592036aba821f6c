// The print service's destinations: the queues a print job can be sent
// to, as the service lists them.
#pragma once

#include <string>
#include <vector>

namespace velt::sys {

// A destination name that can be passed on safely: 1 to 127 printable
// ASCII characters, none of them a blank, a comma, a "/" or a "\", and
// not starting with "-".
bool IsSafeDestinationName(const std::string& name);

// The destination names of a listing of the print service, one name at the
// start of each line.  Names that could not be passed on safely (holding a
// blank, a comma, a "/" or a byte that is not printable ASCII, or starting
// with "-") are left out, and each name is given once.
std::vector<std::string> ParseDestinationList(const std::string& listing);

// Asks the print service for its destinations ("lpstat -e", run without a
// shell); none when no print service is installed or it does not answer.
std::vector<std::string> ListPrintDestinations();

}  // namespace velt::sys
