// The daily energy need of the personal data, and the calorie goal and
// the time to the goal weight that follow from it.
//
// Basal energy: the WHO/FAO/UNU equations of 1985 (Energy and protein
// requirements, WHO Technical Report Series 724), by sex and age band
// from the body weight in kilograms.  Daily need: basal energy times the
// activity factor of the level chosen.  Reducing: 500 calories a day
// below the need (about a pound a week, at 3500 calories a pound), never
// below 1200 calories (women) or 1500 (men); no reduction under 18 years
// or when the goal weight is not below the weight.
#pragma once

#include <optional>
#include <string>

#include "personal.h"

namespace velt {

inline constexpr int kActivityLevels = 5;
struct ActivityLevel {
  const char* name;
  double factor;
};
inline constexpr ActivityLevel kActivity[kActivityLevels] = {
    {"sedentary", 1.2}, {"lightly active", 1.375}, {"moderately active", 1.55}, {"very active", 1.725},
    {"extra active", 1.9}};

inline constexpr double kCaloriesPerPound = 3500;
inline constexpr double kReducingDeficit = 500;
inline constexpr double kLeastGoalWomen = 1200, kLeastGoalMen = 1500;
inline constexpr int kAdultAge = 18;

// Basal energy in calories a day; sex "M" or "F".
double BasalEnergy(bool male, double kilograms, double age);

// The figures for the personal data; each empty when the data needed for
// it is missing or unreadable.
struct EnergyFigures {
  std::optional<double> need;        // calories a day
  std::optional<int> suggestedGoal;  // calories a day, to the nearest 10
};
EnergyFigures FiguresFor(const PersonalData& d);

// Weeks to the goal weight at the chosen calories a day: the pounds to
// lose over the weekly deficit.  None when the goal is not below the
// weight, the calories are not below the need, or data is missing.
std::optional<double> WeeksToGoal(const PersonalData& d);

// 1..5 for a stored activity level, 0 when it is none.
int ActivityLevelOf(const std::string& stored);
// True for "M", false for "F" (any case, the first letter); none otherwise.
std::optional<bool> IsMale(const std::string& sex);

}  // namespace velt
