/*
 * Tells day list lines apart by one character and takes the weight from a header.
 */
#include "velt/daylists/daylines.h"

#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

bool IsDayHeader(std::string_view line) { return line.size() >= 3 && line[2] == '/'; }
std::string HeaderWeight(const std::string& header) {
  // Position 10 counts from 1, just past date and comma: "96/03/14, 150" gives "150".
  return header.size() > 9 ? TrimLeading(MidText(header, 10)) : std::string();
}
bool IsListEntry(std::string_view line) {
  return !line.empty() && static_cast<unsigned char>(line[0]) == kFieldMarkers[0];
}

}  // namespace velt
