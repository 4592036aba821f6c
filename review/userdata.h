// The user data file "<name>.VLT": the revision line and one day record a
// line (date, weight in pounds, exercise calories and the eight food sums),
// the tidy pass that keeps it sorted and one record per date, and the
// pound/kilogram conversions of kilogram mode.
#pragma once

#include <array>
#include <string>

namespace velt {

inline constexpr const char* kRevision3 = "V3.0";
inline constexpr const char* kKilogramFlagFile = "kgx.dat";
inline constexpr int kTidyMaxRecords = 300;
inline constexpr int kTidyDropOldest = 50;

// The nine sums of a day record in file order: exercise calories, food
// calories, protein, carbohydrate, fat, cholesterol, sodium, potassium,
// fibre.
using DaySums = std::array<std::string, 9>;

std::string BuildDayRecord(const std::string& date, const std::string& weight, const DaySums& sums);
void TidyUserFile(const std::string& userName);
std::string RoundOneDecimal(const std::string& numberText);
std::string PoundsToKilograms(const std::string& pounds);
std::string KilogramsToPounds(const std::string& kilograms);
// True while FileExists finds "kgx.dat".
bool KilogramMode();

}  // namespace velt
