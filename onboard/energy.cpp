/*
 * Turns the personal data, stored as text, into a daily energy need, a suggested goal and a number
 * of weeks. FiguresFor parses the fields, gets the basal rate from BasalEnergy and multiplies it
 * by the activity factor; WeeksToGoal starts from that need. Input that fails a check ends as an
 * empty optional, so callers test before reading. Nothing is kept between calls.
 */
#include "velt/onboard/energy.h"

#include <algorithm>
#include <cmath>

#include "velt/lib/text.h"
#include "velt/lib/weights.h"

namespace velt {

namespace {

struct Equation {
  double fromAge, perKilogram, constant;
};
// FAO/WHO/UNU 2001, calories a day from the weight in kilograms; each
// band holds from its age up to the next band's.
constexpr Equation kMen[] = {{0, 59.512, -30.4}, {3, 22.706, 504.3}, {10, 17.686, 658.2},
                             {18, 15.057, 692.2}, {30, 11.472, 873.1}, {60, 11.711, 587.7}};
constexpr Equation kWomen[] = {{0, 58.317, -31.1}, {3, 20.315, 485.9}, {10, 13.384, 692.6},
                               {18, 14.818, 486.6}, {30, 8.126, 845.6}, {60, 9.082, 658.5}};

std::optional<double> Positive(const std::string& text) {
  double v = NumericValue(text);
  // Blank text, zero and negative numbers give none; writing !(v > 0) also turns away NaN, which v
  // <= 0 would let through.
  if (TrimLeading(text).empty() || !(v > 0)) return std::nullopt;
  return v;
}

}  // namespace

double BasalEnergy(bool male, double kilograms, double age) {
  const Equation* table = male ? kMen : kWomen;
  const Equation* e = &table[0];
  // The bands ascend by age, so the last match wins: a man of 35 stops at the band from 30, and at
  // 80 kilograms gets 11.472 x 80 + 873.1 = 1790.86.
  for (int i = 0; i < 6; ++i)
    if (age >= table[i].fromAge) e = &table[i];
  return e->perKilogram * kilograms + e->constant;
}

std::string ActivityText(int level) {
  // The level must be 1 to kActivityLevels, as it is not checked here.
  const ActivityLevel& a = kActivity[level - 1];
  return DecimalText(level) + "  " + a.name + " (PAL " + a.palText + ")";
}

int ActivityLevelOf(const std::string& stored) {
  std::string t = WithoutBlanks(stored);
  if (t.size() != 1 || t[0] < '1' || t[0] > '0' + kActivityLevels) return 0;
  return t[0] - '0';
}

std::optional<bool> IsMale(const std::string& sex) {
  std::string t = UpperCase(WithoutBlanks(sex));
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
  double need = BasalEnergy(*male, *pounds / kPoundsPerKilogram, *age) * kActivity[level - 1].pal;
  f.need = need;
  double goal = need;
  std::optional<double> goalPounds = Positive(d.GoalWeight);
  // A woman needing 1600 calories gets the floor of 1200 instead of 1100; one needing 1100 is
  // lifted to 1200 here and brought back to 1100 by the min below.
  if (*age >= kAdultAge && goalPounds && *goalPounds < *pounds)
    goal = std::max(need - kReducingDeficit, *male ? kLeastGoalMen : kLeastGoalWomen);
  // A floor above the need itself would not reduce: the need is the goal.
  goal = std::min(goal, need);
  f.suggestedGoal = static_cast<int>(std::lround(goal));
  return f;
}

std::optional<double> WeeksToGoal(const PersonalData& d) {
  EnergyFigures f = FiguresFor(d);
  std::optional<double> pounds = Positive(d.StartWeight), goal = Positive(d.GoalWeight),
                        calories = Positive(d.Calories);
  if (!f.need || !pounds || !goal || !calories || *goal >= *pounds) return std::nullopt;
  double deficit = *f.need - *calories;
  if (deficit <= 0) return std::nullopt;
  // Losing 20 pounds at 500 calories a day under the need takes 20 x 3500 / (500 x 7) = 20 weeks.
  return (*pounds - *goal) * kCaloriesPerPound / (deficit * 7);
}

}  // namespace velt
