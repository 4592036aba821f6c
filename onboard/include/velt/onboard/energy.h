// The daily energy need of the personal data, and the calorie goal and
// the time to the goal weight that follow from it.
//
// Basal metabolic rate: the equations of the FAO/WHO/UNU expert
// consultation of 2001 (Human energy requirements, FAO Food and Nutrition
// Technical Report Series 1, 2004), by sex and age band from the body
// weight in kilograms.  Daily need: basal rate times the physical activity
// level (PAL) of the level chosen, each level a PAL inside one of the
// report's bands (sedentary or light 1.40-1.69, active or moderately
// active 1.70-1.99, vigorous 2.00-2.40).  Reducing: 500 calories a day
// below the need (about a pound a week, at 3500 calories a pound), never
// below 1200 calories (women) or 1500 (men); no reduction under 18 years
// or when the goal weight is not below the weight.
#pragma once

#include <optional>
#include <string>

#include "velt/onboard/personal.h"

namespace velt {

inline constexpr int kActivityLevels = 5;
struct ActivityLevel {
  const char* name;
  double pal;            // physical activity level: the need over the basal rate
  const char* palText;   // the PAL as the form and the help show it
};
inline constexpr ActivityLevel kActivity[kActivityLevels] = {
    {"sedentary", 1.40, "1.40"}, {"lightly active", 1.55, "1.55"}, {"moderately active", 1.70, "1.70"},
    {"active", 1.85, "1.85"},    {"vigorous", 2.20, "2.20"}};

// A level as the form lists it: "2  lightly active (PAL 1.55)".
std::string ActivityText(int level);

inline constexpr double kCaloriesPerPound = 3500;
inline constexpr double kReducingDeficit = 500;
inline constexpr double kLeastGoalWomen = 1200, kLeastGoalMen = 1500;
inline constexpr int kAdultAge = 18;

// Basal metabolic rate in calories a day.
double BasalEnergy(bool male, double kilograms, double age);

// The figures for the personal data; each empty when the data needed for
// it is missing or unreadable.
struct EnergyFigures {
  std::optional<double> need;        // calories a day
  std::optional<int> suggestedGoal;  // calories a day, rounded to the whole calorie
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
