// What the graph program shows, without the screen: the day records of the
// user data file as values per day, the graphs that can be drawn of them,
// and the layout of one graph (which days each plot column stands for, the
// value scale in half rows, the goal line).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace velt {

enum class GraphKind {
  Weight, WeeklyWeight, Calories, Protein, Carbohydrate, Fat, Cholesterol,
  Sodium, Potassium, Fibre, ExerciseCalories, NetCalories
};

struct GraphInfo {
  GraphKind kind;
  const char* menuText;  // its first letter is the menu letter
  const char* title;
  bool bars;             // food values are bars, weights marks
};
// In menu order.
const std::vector<GraphInfo>& GraphKinds();
const GraphInfo& InfoOf(GraphKind kind);

// A value no record holds: a gap in the graph, never a zero.
bool HasValue(double v);
extern const double kNoValue;

// The values of one recorded day: the weight (pounds) and the nine sums in
// the order of the record (exercise calories, food calories, protein,
// carbohydrate, fat, cholesterol, sodium, potassium, fibre).
inline constexpr int kDayValues = 10;
struct PlotDay {
  long day = 0;  // day number
  std::array<double, kDayValues> values{};
};

struct PlotData {
  std::vector<PlotDay> days;  // ascending, one per day (the later record of a day wins)
  double goalWeight = 0;      // pounds; no goal when it has no value
  double goalCalories = 0;
  bool kilograms = false;     // weights shown in kilograms
  int unreadable = 0;         // records left out: no readable date
};

// A field's value, or no value for an empty field or one that is not a
// number; values of 100000 or more (no day's weight or sum comes near) are
// taken as unreadable too, so that one wrong record cannot squash the rest.
double RecordValue(const std::string& field);

// Builds the values from the revision line and the day records.  The
// revision line's seventh item is the goal weight in pounds and its eighth
// the daily calorie goal (as the personal data program writes them); either
// counts only when above 0.
PlotData BuildPlotData(const std::string& revisionLine, const std::vector<std::string>& records,
                       bool kilograms);
// Reads "<name>.VLT" (a missing file gives no days) and "kgx.dat".
PlotData LoadPlotData(const std::string& userName);

// The value a graph shows for a day, in the unit shown; no value when the
// record holds none.  Net calories are food calories plus the (negative)
// exercise calories.
double DayValue(const PlotData& data, const PlotDay& d, GraphKind kind);
// The unit of a graph's values ("lb", "kg", "kcal", "g", "mg").
std::string UnitOf(const PlotData& data, GraphKind kind);

enum class Span { TwoWeeks, Month, ThreeMonths, All };
const char* SpanName(Span span);
// Days of a span: 14, 31, 91, or from the first recorded day to the last.
long SpanDays(const PlotData& data, Span span);

// The plot area: 70 columns, 17 text rows of two half rows each.
inline constexpr int kPlotColumns = 70;
inline constexpr int kPlotRows = 17;
inline constexpr int kPlotLevels = 2 * kPlotRows;
// The value labels stand on every fourth row from the bottom; a label step
// is eight half rows.
inline constexpr int kLevelsPerStep = 8;
inline constexpr int kLabelSteps = 4;

// One slot of the graph: a day, or a group of days when the span has more
// days (or weeks) than there are columns; it fills `width` columns from
// `col` (0-based).  value is the mean of the values its days hold.
struct Slot {
  long firstDay = 0, lastDay = 0;
  int col = 0, width = 1;
  double value = 0;
  int count = 0;  // days that hold a value
};

struct Graph {
  GraphKind kind = GraphKind::Weight;
  Span span = Span::TwoWeeks;
  long firstDay = 0, lastDay = 0;  // what the slots cover
  long daysPerSlot = 1;
  std::vector<Slot> slots;
  double lo = 0, step = 1;  // value at half row k is lo + k * step / 8
  double goal = 0;          // no goal line when it has no value
  bool bars = false;
};

// The scale for values from dmin to dmax: a step of 1, 1.2, 1.5, 2, 2.5, 3,
// 4, 5, 6, 7.5 or 8 times a power of ten, with lo a whole number of steps,
// such that every value fits the plot.
void ChooseScale(double dmin, double dmax, double& lo, double& step);

// The graph of a span ending on endDay.
Graph BuildGraph(const PlotData& data, GraphKind kind, Span span, long endDay);

// The half row (0 = bottom, kPlotLevels - 1 = top) of a value, held within
// the plot.
int LevelOf(const Graph& g, double value);
// The value of label i (0 = bottom row, kLabelSteps = top).
double LabelValue(const Graph& g, int i);
// A value as the graph writes it: at most `width` characters, rounded to
// the thousandth.
std::string ValueText(double value, int width = 7);

// The slots whose first day is written under the axis: every k-th slot
// counted back from the last, k the fewest that keeps the "mm/dd" labels
// a column apart.
std::vector<size_t> LabelledSlots(const Graph& g);
// "mm/dd" of a slot's first day.
std::string SlotLabel(const Slot& s);
// mm/dd/yy of a day number.
std::string ShownDay(long day);

// The last day a span may end on, and the first: the last recorded day
// (or today when nothing is recorded) and the first recorded day.
long LatestDay(const PlotData& data, long today);
long EarliestDay(const PlotData& data, long today);

}  // namespace velt
