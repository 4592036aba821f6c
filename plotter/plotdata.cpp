/*
 * Turns the text lines of a user data file into one numeric entry per day, and those entries into
 * the slots, scale and goal of a graph. LoadPlotData reads the file and BuildPlotData parses it
 * into days in ascending order, an order the later steps rely on. BuildGraph lays slots back from
 * an end day, averages the days in each through DayValue, and has ChooseScale fit the axis.
 * Weights are held in pounds and converted when a graph asks for them. A missing value is NaN, so
 * it must be tested with HasValue and not with ==.
 */
#include "velt/plotter/plotdata.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "velt/lib/dates.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/userdata/userdata.h"

namespace velt {

const double kNoValue = std::numeric_limits<double>::quiet_NaN();

bool HasValue(double v) { return !std::isnan(v); }

namespace {

// Daily values at or beyond this size are no value a record can mean.
constexpr double kValueLimit = 100000;
// Shortest span the whole-history graph shows, so that one or two recorded
// days do not stretch over the whole width.
constexpr long kShortestAll = 14;
// The revision line's items (0-based) that hold the goals.
constexpr size_t kGoalWeightItem = 6;
constexpr size_t kGoalCaloriesItem = 7;

const std::vector<GraphInfo> kGraphs = {
    {GraphKind::Weight, "W  Daily weight", "Daily weight", false},
    {GraphKind::WeeklyWeight, "A  Weekly average weight", "Weekly average weight", false},
    {GraphKind::Calories, "C  Calories", "Calories", true},
    {GraphKind::Protein, "P  Protein", "Protein", true},
    {GraphKind::Carbohydrate, "R  caRbohydrate", "Carbohydrate", true},
    {GraphKind::Fat, "F  Fat", "Fat", true},
    {GraphKind::Cholesterol, "H  cHolesterol", "Cholesterol", true},
    {GraphKind::Sodium, "S  Sodium", "Sodium", true},
    {GraphKind::Potassium, "K  potassium", "Potassium", true},
    {GraphKind::Fibre, "B  fiBre", "Fibre", true},
    {GraphKind::ExerciseCalories, "E  Exercise calories", "Exercise calories", true},
    {GraphKind::NetCalories, "N  Net calories", "Net calories", true},
};

// Keeps empty items so that positions stay fixed: "a,,b" gives three items, and an empty line
// gives one empty item.
std::vector<std::string> Items(const std::string& line) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    items.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// A line too short to hold the item, or an item that is blank, zero or negative, means no goal
// rather than a goal of 0.
double Goal(const std::vector<std::string>& items, size_t i) {
  if (i >= items.size()) return kNoValue;
  double v = RecordValue(WithoutBlanks(items[i]));
  return HasValue(v) && v > 0 ? v : kNoValue;
}

bool IsWeight(GraphKind k) { return k == GraphKind::Weight || k == GraphKind::WeeklyWeight; }

}  // namespace

const std::vector<GraphInfo>& GraphKinds() { return kGraphs; }

const GraphInfo& InfoOf(GraphKind kind) {
  for (const GraphInfo& g : kGraphs)
    if (g.kind == kind) return g;
  // A kind not in the table gets the first entry, so the reference is valid for any argument.
  return kGraphs.front();
}

// Judges a field by how it starts: blanks, an optional sign, then a digit or a point followed by a
// digit. So "-.5" passes, while "", "-" and "." are missing values instead of zeros.
double RecordValue(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i == field.size()) return kNoValue;
  size_t j = i;
  if (field[j] == '+' || field[j] == '-') ++j;
  if (j == field.size() || !((field[j] >= '0' && field[j] <= '9') || field[j] == '.')) return kNoValue;
  if (field[j] == '.' && (j + 1 == field.size() || field[j + 1] < '0' || field[j + 1] > '9')) return kNoValue;
  double v = NumericValue(field);
  // The limit is exclusive on both sides: 99999 is kept, 100000 and -100000 are not.
  if (!std::isfinite(v) || std::fabs(v) >= kValueLimit) return kNoValue;
  return v;
}

PlotData BuildPlotData(const std::string& revisionLine, const std::vector<std::string>& records,
                       bool kilograms) {
  PlotData data;
  data.kilograms = kilograms;
  std::vector<std::string> items = Items(revisionLine);
  data.goalWeight = Goal(items, kGoalWeightItem);
  data.goalCalories = Goal(items, kGoalCaloriesItem);
  // The map sorts the days whatever order the records come in; the binary search in BuildGraph and
  // the first and last day lookups need that.
  std::map<long, PlotDay> byDay;
  for (const std::string& line : records) {
    if (!IsDayRecord(line)) continue;
    DayRecord r = ReadDayRecord(line);
    long n = StoredDayNumber(r.date);
    if (n < 0) {
      ++data.unreadable;
      continue;
    }
    PlotDay d;
    d.day = n;
    double w = RecordValue(r.weight);
    // A weight of 0 counts as not recorded, whereas a sum of 0 below is kept as a real value.
    d.values[0] = HasValue(w) && w > 0 ? w : kNoValue;
    for (size_t i = 0; i < r.sums.size(); ++i) d.values[i + 1] = RecordValue(r.sums[i]);
    byDay[n] = d;  // the later record of a day wins
  }
  data.days.reserve(byDay.size());
  for (auto& [day, d] : byDay) data.days.push_back(d);
  return data;
}

PlotData LoadPlotData(const std::string& userName) {
  bool kilograms = KilogramMode();
  UserFile u = ReadUserFile(userName);
  return BuildPlotData(u.revisionLine, u.records, kilograms);
}

double DayValue(const PlotData& data, const PlotDay& d, GraphKind kind) {
  // Entry 0 holds the weight, so each sum sits one place after its daysum index.
  auto sum = [&](int i) { return d.values[static_cast<size_t>(1 + i)]; };
  switch (kind) {
    case GraphKind::Weight:
    case GraphKind::WeeklyWeight: {
      double w = d.values[0];
      return HasValue(w) && data.kilograms ? w / kPoundsPerKilogram : w;
    }
    case GraphKind::Calories: return sum(daysum::FoodCals);
    case GraphKind::Protein: return sum(daysum::Protein);
    case GraphKind::Carbohydrate: return sum(daysum::Carbohydrate);
    case GraphKind::Fat: return sum(daysum::Fat);
    case GraphKind::Cholesterol: return sum(daysum::Cholesterol);
    case GraphKind::Sodium: return sum(daysum::Sodium);
    case GraphKind::Potassium: return sum(daysum::Potassium);
    case GraphKind::Fibre: return sum(daysum::Fibre);
    case GraphKind::ExerciseCalories: return sum(daysum::ExerciseCals);
    case GraphKind::NetCalories: {
      double food = sum(daysum::FoodCals), exercise = sum(daysum::ExerciseCals);
      if (!HasValue(food) && !HasValue(exercise)) return kNoValue;
      // Exercise is added with its stored sign: 2000 and -300 give 1700. If just one of the two is
      // recorded, the other counts as 0.
      return (HasValue(food) ? food : 0) + (HasValue(exercise) ? exercise : 0);
    }
  }
  return kNoValue;
}

std::string UnitOf(const PlotData& data, GraphKind kind) {
  switch (kind) {
    case GraphKind::Weight:
    case GraphKind::WeeklyWeight: return data.kilograms ? "kg" : "lb";
    case GraphKind::Cholesterol:
    case GraphKind::Sodium:
    case GraphKind::Potassium: return "mg";
    case GraphKind::Protein:
    case GraphKind::Carbohydrate:
    case GraphKind::Fat:
    case GraphKind::Fibre: return "g";
    default: return "kcal";
  }
}

const char* SpanName(Span span) {
  switch (span) {
    case Span::TwoWeeks: return "2 weeks";
    case Span::Month: return "month";
    case Span::ThreeMonths: return "3 months";
    case Span::All: return "all days";
  }
  return "";
}

long SpanDays(const PlotData& data, Span span) {
  switch (span) {
    case Span::TwoWeeks: return 14;
    case Span::Month: return 31;
    case Span::ThreeMonths: return 91;
    case Span::All:
      if (data.days.empty()) return kShortestAll;
      // Both end days count, so days 100 to 120 make 21. The span covers the whole history only if
      // the graph also ends on the last recorded day.
      return std::max(kShortestAll, data.days.back().day - data.days.front().day + 1);
  }
  return 14;
}

// Tries round steps from small to large and takes the first whose axis, starting on a multiple of
// the step at or below dmin, reaches dmax. On an axis four steps high, 149 to 166 needs at least
// 4.25 a step; 5 gives 145 to 165, too short, so 6 is taken with 144 to 168.
void ChooseScale(double dmin, double dmax, double& lo, double& step) {
  // An empty range would make the logarithm below take 0.
  if (!(dmax > dmin)) dmax = dmin + 1;
  double raw = (dmax - dmin) / (static_cast<double>(kPlotLevels - 1) / kLevelsPerStep);
  static const double kMantissas[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5, 8};
  double decade = std::pow(10.0, std::floor(std::log10(raw)) - 1);
  for (int e = 0; e < 6; ++e, decade *= 10) {
    for (double m : kMantissas) {
      double s = m * decade;
      if (s < raw) continue;
      // A whole number of steps, cleared of binary fractions (1000 x .15
      // is 150, not 150.00000000000003).
      double k = std::floor(dmin / s + 1e-9);
      double l = std::round(k * s * 1e6) / 1e6;
      // The tolerance or the rounding can leave l just above dmin; one step lower keeps the
      // smallest value on the axis.
      if (l > dmin) l = std::round((k - 1) * s * 1e6) / 1e6;
      if (l + s * (kPlotLevels - 1) / kLevelsPerStep >= dmax - 1e-9) {
        lo = l;
        step = s;
        return;
      }
    }
  }
  // If no round step fits, the raw step spans dmin to dmax exactly.
  lo = dmin;
  step = raw;
}

Graph BuildGraph(const PlotData& data, GraphKind kind, Span span, long endDay) {
  Graph g;
  g.kind = kind;
  g.span = span;
  g.bars = InfoOf(kind).bars;
  long unit = kind == GraphKind::WeeklyWeight ? 7 : 1;
  long days = SpanDays(data, span);
  // Rounds up to whole weeks on the weekly graph: 31 days become 5 weeks, so 35 days are shown.
  long units = (days + unit - 1) / unit;
  long n = units, width = 1;
  g.daysPerSlot = unit;
  if (units <= kPlotColumns) {
    width = kPlotColumns / units;
  } else {
    // Merges neighbouring units until they fit, one column each. With 60 columns, 150 units would
    // go three to a slot and make 50 slots.
    long groups = (units + kPlotColumns - 1) / kPlotColumns;
    g.daysPerSlot = unit * groups;
    n = (units + groups - 1) / groups;
  }
  g.slots.resize(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    Slot& s = g.slots[static_cast<size_t>(i)];
    // Counts back from endDay so that the last slot is always full. With 5 slots of 7 days ending
    // on day 1000, the first covers 966 to 972.
    s.lastDay = endDay - (n - 1 - i) * g.daysPerSlot;
    s.firstDay = s.lastDay - g.daysPerSlot + 1;
    s.col = static_cast<int>(i * width);
    s.width = static_cast<int>(width);
  }
  // Taken from the first slot, not from the span, so that the slot index computed below cannot be
  // negative. SpanDays gives at least 14, so there is a first slot.
  g.firstDay = g.slots.front().firstDay;
  g.lastDay = endDay;

  std::vector<double> totals(g.slots.size(), 0);
  auto first = std::lower_bound(data.days.begin(), data.days.end(), g.firstDay,
                                [](const PlotDay& d, long day) { return d.day < day; });
  for (auto it = first; it != data.days.end() && it->day <= g.lastDay; ++it) {
    double v = DayValue(data, *it, kind);
    if (!HasValue(v)) continue;
    size_t i = static_cast<size_t>((it->day - g.firstDay) / g.daysPerSlot);
    totals[i] += v;
    ++g.slots[i].count;
  }
  double dmin = std::numeric_limits<double>::infinity(), dmax = -dmin;
  for (size_t i = 0; i < g.slots.size(); ++i) {
    Slot& s = g.slots[i];
    // The mean is over the days that have a value; days without one do not pull it down.
    s.value = s.count > 0 ? totals[i] / s.count : kNoValue;
    if (s.count > 0) {
      dmin = std::min(dmin, s.value);
      dmax = std::max(dmax, s.value);
    }
  }

  g.goal = kNoValue;
  if (IsWeight(kind) && HasValue(data.goalWeight))
    g.goal = data.kilograms ? data.goalWeight / kPoundsPerKilogram : data.goalWeight;
  if ((kind == GraphKind::Calories || kind == GraphKind::NetCalories) && HasValue(data.goalCalories))
    g.goal = data.goalCalories;
  // The goal widens the range so that it lies on the scale even when the values are far from it.
  if (HasValue(g.goal)) {
    dmin = std::min(dmin, g.goal);
    dmax = std::max(dmax, g.goal);
  }
  // With no value and no goal both limits are still infinite, which ChooseScale could not handle.
  if (dmin > dmax) dmin = dmax = 0;  // nothing to show
  if (g.bars) {
    // Bars need zero on the axis, whether their values are positive or negative.
    dmin = std::min(dmin, 0.0);
    dmax = std::max(dmax, 0.0);
    if (dmax - dmin < 1) dmax = dmin + 1;
  } else if (dmax - dmin < 4) {
    // Widens a narrow range about its middle, so small changes do not fill the height: 150 to 151
    // becomes 148.5 to 152.5.
    double mid = (dmin + dmax) / 2;
    dmin = mid - 2;
    dmax = mid + 2;
  }
  ChooseScale(dmin, dmax, g.lo, g.step);
  return g;
}

int LevelOf(const Graph& g, double value) {
  double k = std::round((value - g.lo) * kLevelsPerStep / g.step);
  // Written as a negation so that NaN also gives level 0 instead of reaching the cast.
  if (!(k > 0)) return 0;
  if (k > kPlotLevels - 1) return kPlotLevels - 1;
  return static_cast<int>(k);
}

double LabelValue(const Graph& g, int i) { return g.lo + i * g.step; }

std::string ValueText(double value, int width) {
  double r = std::round(value * 1000) / 1000;
  // Negative zero equals 0, so this drops its minus sign.
  if (r == 0) r = 0;
  std::string t = DecimalText(r);
  // Cuts decimals without rounding: "123.456" becomes "123.4" at width 5 and "123" at width 4.
  // Text without a point, or with an exponent, is returned whole even if it is wider.
  if (static_cast<int>(t.size()) > width && t.find('.') != std::string::npos && t.find('E') == std::string::npos) {
    t = LeftText(t, width);
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

std::vector<size_t> LabelledSlots(const Graph& g) {
  constexpr int kLabelGap = 6;  // "mm/dd" and a blank
  std::vector<size_t> out;
  if (g.slots.empty()) return out;
  int width = std::max(1, g.slots.front().width);
  // Slots per label, rounded up: slots 4 columns wide get a label every 2, slots 1 wide every 6.
  size_t every = static_cast<size_t>((kLabelGap + width - 1) / width);
  // Starts from the newest slot so that it always has a label; the reversal then restores left to
  // right order.
  for (size_t back = 0; back < g.slots.size(); back += every) out.push_back(g.slots.size() - 1 - back);
  std::reverse(out.begin(), out.end());
  return out;
}

std::string ShownDay(long day) { return FormatDate(day, DateForm::Shown); }

// A slot of several days is named by its first day, so the last label can be earlier than the
// graph's end.
std::string SlotLabel(const Slot& s) { return LeftText(ShownDay(s.firstDay), 5); }

long LatestDay(const PlotData& data, long today) { return data.days.empty() ? today : data.days.back().day; }
long EarliestDay(const PlotData& data, long today) { return data.days.empty() ? today : data.days.front().day; }

}  // namespace velt
