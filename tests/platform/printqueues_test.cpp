// The print service's listing read into destination names.
#include "velt/system/printqueues.h"

#include <gtest/gtest.h>

namespace velt::sys {
namespace {

// Feeds one mixed listing to ParseDestinationList and compares the whole vector, so order, count
// and left-out entries are checked together.
TEST(PrintDestinations, OneNameALineAndOnlyNamesThatArePassedOnSafely) {
  std::string listing =
      "office\n"
      "laser accepting requests since Mon\r\n"
      "  indented\n"
      "\n"
      "office\n"
      "bad,name\n"
      "../up\n"
      "-oraw\n"
      "caf\xc3\xa9\n"
      "x@host.example:631\n";
  // The repeated office appears once, and laser is cut at its first space, which also drops the
  // carriage return.
  EXPECT_EQ(ParseDestinationList(listing),
            (std::vector<std::string>{"office", "laser", "indented", "x@host.example:631"}));
  EXPECT_TRUE(ParseDestinationList("").empty());
}

}  // namespace
}  // namespace velt::sys
