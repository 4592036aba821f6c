// The graph program's values and layout, without the screen.
#include "velt/plotter/plotdata.h"

#include <gtest/gtest.h>

#include <cmath>

#include "velt/lib/dates.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

// Builds one stored day line. The date goes in stored form, yy/mm/dd, while Day below takes
// mm/dd/yy. Left-out calorie arguments stay empty strings, which must read as "not recorded" and
// not as 0.
std::string Record(const std::string& date, const std::string& weight, const std::string& cals = "",
                   const std::string& exercise = "") {
  DaySums sums;
  sums[daysum::FoodCals] = cals;
  sums[daysum::ExerciseCals] = exercise;
  return BuildDayRecord(date, weight, sums);
}

long Day(const std::string& mdy) { return DayNumber(mdy); }

// Six lines go in and two days come out: the records for 12/20 collapse into one, 12/18 moves
// ahead of it, and three lines give no day.
TEST(PlotDataTest, RecordsBecomeOneValueSetPerDayInDateOrder) {
  PlotData d = BuildPlotData("V3.0", {Record("93/12/20", "151", "2000"), Record("93/12/18", "152"),
                                      Record("93/12/20", "150", "1800", "-200"), Record("93/13/01", "150"),
                                      Record("9x/12/01", "150"), "no record here"},
                             false);
  // An assert, because the lines below index days[0] and days[1].
  ASSERT_EQ(d.days.size(), 2u);
  EXPECT_EQ(d.days[0].day, Day("12/18/93"));
  EXPECT_EQ(d.days[1].day, Day("12/20/93"));
  // Three lines give no day but the count is 2, so not every unusable line is counted.
  EXPECT_EQ(d.unreadable, 2);
  // The later record of a day wins.
  EXPECT_EQ(DayValue(d, d.days[1], GraphKind::Weight), 150);
  EXPECT_EQ(DayValue(d, d.days[1], GraphKind::Calories), 1800);
  // Exercise is stored as a negative number, so net is a plain sum: 1800 + -200 = 1600.
  EXPECT_EQ(DayValue(d, d.days[1], GraphKind::NetCalories), 1600);
  // Empty fields are no value, not zero.
  EXPECT_FALSE(HasValue(DayValue(d, d.days[0], GraphKind::Calories)));
  EXPECT_FALSE(HasValue(DayValue(d, d.days[0], GraphKind::NetCalories)));
  // A revision line of just "V3.0" has no goal fields.
  EXPECT_FALSE(HasValue(d.goalWeight));
}

// The tidy pass keeps the records in the byte order of their dates, so a
// history from 1999 into 2000 is stored 2000 first; the graph follows the
// days, and its span and labels run across the century.
TEST(PlotDataTest, AHistoryAcrossTheCenturyIsInTimeOrder) {
  PlotData d = BuildPlotData("V3.0", {Record("00/01/01", "150"), Record("00/02/29", "148"), Record("99/12/30", "152"),
                                      Record("99/12/31", "151")},
                             false);
  ASSERT_EQ(d.days.size(), 4u);
  // 1900 had no 02/29, so accepting this date also shows that year 00 is read as 2000.
  EXPECT_EQ(d.unreadable, 0) << "02/29/00 is a day";
  EXPECT_EQ(d.days[0].day, Day("12/30/99"));
  EXPECT_EQ(d.days[1].day, Day("12/31/99"));
  EXPECT_EQ(d.days[2].day, Day("01/01/00"));
  EXPECT_EQ(d.days[3].day, Day("02/29/00"));
  EXPECT_EQ(LatestDay(d, 0), Day("02/29/00"));

  // Slot 13 is the end day, 01/01/00, and slot 0 lies 13 days earlier, on 12/19/99. The record of
  // 12/30 therefore lands in slot 11.
  Graph g = BuildGraph(d, GraphKind::Weight, Span::TwoWeeks, Day("01/01/00"));
  ASSERT_EQ(g.slots.size(), 14u);
  EXPECT_EQ(g.slots[11].count, 1);
  EXPECT_EQ(g.slots[11].value, 152);
  EXPECT_EQ(g.slots[13].value, 150);
  EXPECT_EQ(SlotLabel(g.slots[12]), "12/31");
  EXPECT_EQ(SlotLabel(g.slots[13]), "01/01");
  EXPECT_EQ(ShownDay(g.firstDay), "12/19/99");
  Graph all = BuildGraph(d, GraphKind::Weight, Span::All, LatestDay(d, 0));
  EXPECT_EQ(all.slots.back().lastDay, Day("02/29/00"));
  // Slots are counted back from the end day, so the first may begin before the oldest record.
  EXPECT_LE(all.firstDay, Day("12/30/99"));
}

// The cases fix the accepted range as well as the syntax: 99999 is still a value, 100000 is none.
TEST(PlotDataTest, FieldValues) {
  struct Case {
    std::string field;
    double value;  // NAN: no value
  } cases[] = {{"150", 150}, {" 149.6", 149.6}, {"-300", -300}, {".5", .5}, {"0", 0},
               {"", NAN},    {"abc", NAN},      {".", NAN},     {"-", NAN}, {"1E+300", NAN},
               {"99999", 99999}, {"100000", NAN}};
  for (const Case& c : cases) {
    double v = RecordValue(c.field);
    // NAN equals nothing, itself included, so the no-value cases need their own check.
    if (std::isnan(c.value)) EXPECT_FALSE(HasValue(v)) << c.field;
    else EXPECT_DOUBLE_EQ(v, c.value) << c.field;
  }
}

// The goals are the seventh and eighth comma fields of the revision line, here 140 and 1800.
TEST(PlotDataTest, GoalsComeFromTheRevisionLineAndWeightsCanBeKilograms) {
  PlotData d = BuildPlotData("V3.0,ANNA,F,165,93/01/04,40,140,1800,2", {Record("93/12/20", "154")}, true);
  // The goal stays in pounds even with kilograms switched on; DayValue and BuildGraph give
  // converted figures.
  EXPECT_EQ(d.goalWeight, 140);
  EXPECT_EQ(d.goalCalories, 1800);
  // The factor is exactly 2.2: 154 / 2.2 = 70. A finer factor such as 2.20462 would give 69.85 and
  // miss the tolerance.
  EXPECT_NEAR(DayValue(d, d.days[0], GraphKind::Weight), 70, 1e-9);
  Graph g = BuildGraph(d, GraphKind::Weight, Span::TwoWeeks, Day("12/20/93"));
  EXPECT_NEAR(g.goal, 63.636, 0.001);
  EXPECT_EQ(UnitOf(d, GraphKind::Weight), "kg");
  Graph c = BuildGraph(d, GraphKind::Calories, Span::TwoWeeks, Day("12/20/93"));
  EXPECT_EQ(c.goal, 1800);
  EXPECT_FALSE(HasValue(BuildGraph(d, GraphKind::Fat, Span::TwoWeeks, Day("12/20/93")).goal));
  // A goal of 0 or no number is no goal.
  PlotData none = BuildPlotData("V3.0,ANNA,F,165,93/01/04,40,0,x,2", {}, false);
  EXPECT_FALSE(HasValue(none.goalWeight));
  EXPECT_FALSE(HasValue(none.goalCalories));
}

TEST(PlotDataTest, ScaleHoldsEveryValue) {
  struct Case {
    double dmin, dmax, lo, step;
  } cases[] = {{148, 152, 148, 1}, {0, 2100, 0, 600}, {-500, 2000, -750, 750}, {0, 1, 0, .25},
               {150, 150.5, 150, .15}, {0, 99999, 0, 25000}};
  for (const Case& c : cases) {
    double lo = 0, step = 0;
    ChooseScale(c.dmin, c.dmax, lo, step);
    EXPECT_DOUBLE_EQ(lo, c.lo) << c.dmin << ".." << c.dmax;
    EXPECT_DOUBLE_EQ(step, c.step) << c.dmin << ".." << c.dmax;
    // In these cases lo is a whole multiple of step at or below dmin: -500 with a step of 750
    // starts at -750.
    EXPECT_LE(lo, c.dmin);
    // Levels count from 0, so the top one is kPlotLevels - 1. For 0..2100 a step of 500 would
    // reach only 2062.5; 600 reaches 2475.
    EXPECT_GE(lo + step * (kPlotLevels - 1) / kLevelsPerStep, c.dmax);
  }
}

TEST(PlotDataTest, SlotsFillThePlotForEverySpan) {
  std::vector<std::string> records;
  // 10000 days from 01/01/70 end in May 1997, so no two-digit date occurs twice.
  for (long n = Day("01/01/70"); n < Day("01/01/70") + 10000; ++n)
    records.push_back(
        Record(ToStoredDate(FormatDate(n, DateForm::Shown)), std::to_string(150 + n % 7), std::to_string(n % 3000)));
  PlotData d = BuildPlotData("V3.0", records, false);
  ASSERT_EQ(d.days.size(), 10000u);
  long end = d.days.back().day;
  // Long spans are grouped to fit 70 columns: 10000 days / 70 rounds up to 143 a slot. Weekly
  // graphs round that up to whole weeks, 147 days, which leaves 69 slots. Width is the whole
  // columns per slot, 70 / 31 = 2 for a month.
  struct Case {
    GraphKind kind;
    Span span;
    size_t slots;
    long perSlot;
    int width;
  } cases[] = {{GraphKind::Weight, Span::TwoWeeks, 14, 1, 5},     {GraphKind::Calories, Span::Month, 31, 1, 2},
               {GraphKind::Weight, Span::ThreeMonths, 46, 2, 1},  {GraphKind::Fat, Span::All, 70, 143, 1},
               {GraphKind::WeeklyWeight, Span::TwoWeeks, 2, 7, 35}, {GraphKind::WeeklyWeight, Span::All, 69, 147, 1}};
  for (const Case& c : cases) {
    Graph g = BuildGraph(d, c.kind, c.span, end);
    ASSERT_EQ(g.slots.size(), c.slots) << SpanName(c.span);
    EXPECT_EQ(g.daysPerSlot, c.perSlot);
    EXPECT_EQ(g.slots[0].width, c.width);
    EXPECT_EQ(g.slots.back().lastDay, end);
    // Whole-column widths may leave columns over: 31 slots of 2 use 62.
    EXPECT_LE(g.slots.back().col + g.slots.back().width, kPlotColumns);
    for (const Slot& s : g.slots) {
      EXPECT_GE(LevelOf(g, s.value), 0);
      EXPECT_LT(LevelOf(g, s.value), kPlotLevels);
    }
  }
  // A week slot holds the mean of its days.
  Graph w = BuildGraph(d, GraphKind::WeeklyWeight, Span::TwoWeeks, end);
  // Seven days in a row take each n % 7 from 0 to 6 once, so the mean is 150 + 3 wherever the week
  // starts.
  EXPECT_EQ(w.slots[1].count, 7);
  EXPECT_DOUBLE_EQ(w.slots[1].value, 153);
}

TEST(PlotDataTest, MissingDaysAreGapsAndNoRecordsGiveAnEmptyGraph) {
  PlotData d = BuildPlotData("V3.0", {Record("93/12/10", "150"), Record("93/12/12", "149")}, false);
  Graph g = BuildGraph(d, GraphKind::Weight, Span::TwoWeeks, Day("12/12/93"));
  ASSERT_EQ(g.slots.size(), 14u);
  EXPECT_EQ(g.slots[11].count, 1);
  EXPECT_EQ(g.slots[12].count, 0);
  EXPECT_EQ(g.slots[13].count, 1);
  EXPECT_EQ(g.slots[13].value, 149);

  // Without records even Span::All falls back to 14 slots, so callers still get slots to index.
  PlotData empty = BuildPlotData("", {}, false);
  for (Span span : {Span::TwoWeeks, Span::All}) {
    Graph e = BuildGraph(empty, GraphKind::Calories, span, Day("12/21/93"));
    EXPECT_EQ(e.slots.size(), 14u);
    for (const Slot& s : e.slots) EXPECT_EQ(s.count, 0);
  }
}

TEST(PlotDataTest, DateLabelsKeepABlankBetweenThem) {
  PlotData d = BuildPlotData("V3.0", {Record("93/12/10", "150")}, false);
  for (Span span : {Span::TwoWeeks, Span::Month, Span::ThreeMonths}) {
    Graph g = BuildGraph(d, GraphKind::Weight, span, Day("12/10/93"));
    std::vector<size_t> l = LabelledSlots(g);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), g.slots.size() - 1);
    // A label such as "12/10" is five characters, so starts six columns apart leave one blank.
    // Two-week slots are five wide, so neighbours can't both be labelled.
    for (size_t i = 1; i < l.size(); ++i) EXPECT_GE(g.slots[l[i]].col - g.slots[l[i - 1]].col, 6);
  }
  EXPECT_EQ(SlotLabel(BuildGraph(d, GraphKind::Weight, Span::TwoWeeks, Day("12/10/93")).slots.back()), "12/10");
}

// At most one decimal is shown, with no leading zero and no trailing ".0".
TEST(PlotDataTest, ValueTexts) {
  EXPECT_EQ(ValueText(150), "150");
  EXPECT_EQ(ValueText(0.1 + 0.2), ".3");
  EXPECT_EQ(ValueText(-750), "-750");
  // 99998.25 is exact in binary, so this is a true tie, and it goes to the even digit 2.
  EXPECT_EQ(ValueText(99998.25), "99998.2");
  // A tiny negative must not come out as "-0".
  EXPECT_EQ(ValueText(-0.0001), "0");
}

}  // namespace
}  // namespace velt
