/*
 * Converts weight texts between pounds and kilograms, with each result rounded to one decimal.
 */
#include "velt/lib/weights.h"

#include "velt/lib/errors.h"
#include "velt/lib/text.h"
#include "velt/platform/suitenames.h"

namespace velt {

std::string PoundsToKilograms(const std::string& pounds) {
  return RoundOneDecimal(DecimalText(NumericValue(pounds) / kPoundsPerKilogram));
}

std::string KilogramsToPounds(const std::string& kilograms) {
  return RoundOneDecimal(DecimalText(NumericValue(kilograms) * kPoundsPerKilogram));
}

std::string PoundsOfKilogramField(const std::string& kilograms, const std::string& storedPounds) {
  std::string pounds = KilogramsToPounds(kilograms);
  // When the kilograms still equal the stored pounds converted, the user changed nothing, so the
  // stored pounds win over a value that two roundings may have moved.
  bool unchanged = NumericValue(kilograms) == NumericValue(PoundsToKilograms(storedPounds));
  if (unchanged && NumericValue(pounds) != NumericValue(storedPounds)) return storedPounds;
  return pounds;
}

bool KilogramMode() { return FileExists(kKilogramFlagFile); }

}  // namespace velt
