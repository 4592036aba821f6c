// Weights in pounds and kilograms: the suite stores pounds, and shows and
// takes kilograms while kilogram mode is on.
#pragma once

#include <string>

namespace velt {

// Weights are stored in pounds; kilograms are pounds divided by this.
inline constexpr double kPoundsPerKilogram = 2.2;

// A weight text in the other unit, to one decimal (RoundOneDecimal):
// "150" pounds are "68.2" kilograms, "68.2" kilograms "150.0" pounds; a
// text that is no number counts as 0.
std::string PoundsToKilograms(const std::string& pounds);
std::string KilogramsToPounds(const std::string& kilograms);
// The pounds to store from a weight field in kilogram mode, given the
// pounds stored before.  Kilograms left as shown never change the stored
// value: 100 lb shows as 45.5 kg, which would come back as 100.1 lb, so
// 100 stays; 150 lb shows as 68.2 kg, which gives 150.0, the same value.
std::string PoundsOfKilogramField(const std::string& kilograms, const std::string& storedPounds);
// True while FileExists finds "kgx.dat".
bool KilogramMode();

}  // namespace velt
