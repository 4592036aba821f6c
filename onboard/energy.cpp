#include "energy.h"

#include <algorithm>
#include <cmath>

#include "input.h"
#include "text.h"
#include "userdata.h"

namespace velt {

namespace {

struct Equation {
  double fromAge, perKilogram, constant;
};
// WHO/FAO/UNU 1985, calories a day from the weight in kilograms.
constexpr Equation kMen[] = {{0, 60.9, -54}, {3, 22.7, 495}, {10, 17.5, 651},
                             {18, 15.3, 679}, {30, 11.6, 879}, {60, 13.5, 487}};
constexpr Equation kWomen[] = {{0, 61.0, -51}, {3, 22.5, 499}, {10, 12.2, 746},
                               {18, 14.7, 496}, {30, 8.7, 829}, {60, 10.5, 596}};

std::optional<double> Positive(const std::string& text) {
  double v = NumericValue(text);
  if (TrimLeading(text).empty() || !(v > 0)) return std::nullopt;
  return v;
}

}  // namespace

double BasalEnergy(bool male, double kilograms, double age) {
  const Equation* table = male ? kMen : kWomen;
  const Equation* e = &table[0];
  for (int i = 0; i < 6; ++i)
    if (age >= table[i].fromAge) e = &table[i];
  return e->perKilogram * kilograms + e->constant;
}

int ActivityLevelOf(const std::string& stored) {
  std::string t = CleanText(stored, 2);
  if (t.size() != 1 || t[0] < '1' || t[0] > '0' + kActivityLevels) return 0;
  return t[0] - '0';
}

std::optional<bool> IsMale(const std::string& sex) {
  std::string t = UpperCase(CleanText(sex, 2));
  if (t.empty()) return std::nullopt;
  if (t[0] == 'M') return true;
  if (t[0] == 'F') return false;
  return std::nullopt;
}

EnergyFigures FiguresFor(const PersonalData& d) {
  EnergyFigures f;
  std::optional<bool> male = IsMale(d.Sex);
  std::optional<double> pounds = Positive(d.StartWeight), age = Positive(d.Age);
  int level = ActivityLevelOf(d.Activity);
  if (!male || !pounds || !age || level == 0) return f;
  double need = BasalEnergy(*male, *pounds / kPoundsPerKilogram, *age) * kActivity[level - 1].factor;
  f.need = need;
  double goal = need;
  std::optional<double> goalPounds = Positive(d.GoalWeight);
  if (*age >= kAdultAge && goalPounds && *goalPounds < *pounds)
    goal = std::max(need - kReducingDeficit, *male ? kLeastGoalMen : kLeastGoalWomen);
  // A floor above the need itself would not reduce: the need is the goal.
  goal = std::min(goal, need);
  f.suggestedGoal = static_cast<int>(std::lround(goal / 10) * 10);
  return f;
}

std::optional<double> WeeksToGoal(const PersonalData& d) {
  EnergyFigures f = FiguresFor(d);
  std::optional<double> pounds = Positive(d.StartWeight), goal = Positive(d.GoalWeight),
                        calories = Positive(d.Calories);
  if (!f.need || !pounds || !goal || !calories || *goal >= *pounds) return std::nullopt;
  double deficit = *f.need - *calories;
  if (deficit <= 0) return std::nullopt;
  return (*pounds - *goal) * kCaloriesPerPound / (deficit * 7);
}

}  // namespace velt
