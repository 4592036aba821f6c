/*
 * Builds a day's record line and takes kilogram mode from the presence of a flag file.
 */
#include "userdata.h"

#include "errors.h"
#include "itemline.h"

namespace velt {

std::string BuildDayRecord(const std::string& date, const std::string& weight, const DaySums& sums) {
  ItemFields f;
  f[0] = date;
  f[1] = weight;
  // The sums start at item 4, where FillRow reads them back; items 2 and 3 are not set.
  for (size_t i = 0; i < sums.size(); ++i) f[4 + i] = sums[i];
  return JoinItemLine(f);
}

void TidyUserFile(const std::string&) {}
std::string RoundOneDecimal(const std::string& t) { return t; }
std::string PoundsToKilograms(const std::string& p) { return p; }
std::string KilogramsToPounds(const std::string& k) { return k; }
bool KilogramMode() { return FileExists(kKilogramFlagFile); }

}  // namespace velt
