// Food table files: reading a chart, scaling an item by a portion factor
// and fitting scaled numbers into their list columns, with the value
// warning that tells the user a value did not fit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "velt/lib/itemline.h"

namespace velt {

// A chart holds at most this many item lines after its header line; the
// item store of every reader is this big.  Lines past it are not read.
inline constexpr int kMaxChartItems = 300;

// List column widths of the fitted numbers.
inline constexpr int kQuaWidth = 3;
inline constexpr int kNutrientWidth = 4;  // PRO, CRB, FAT, CHL
inline constexpr int kFibWidth = 3;
// CALS, SOD and POT are never cut; a longer text raises the warning.
inline constexpr int kWholeColumnWidth = 4;

// The value warning of the calorie counter: raised when a scaled value
// does not fit its list column, lowered by whoever shows it (the list
// editor's warning window).  One lives in the calorie counter's run state.
struct ValueWarning {
  bool raised = false;
};

// Skips the header line and returns the item lines in file order, at most
// kMaxChartItems of them.  The caller has tested the file with FileExists.
std::vector<std::string> ReadChart(const std::string& fileName);

// A product of two values read from decimal texts, kept to 15 significant
// digits so that binary fractions do not show through (.29 x 100 is 29,
// not 28.999999999999996, before it is rounded down or written as text).
double ComputedValue(double value);

// The whole part, rounded down (toward minus infinity), of a computed value.
double WholeDown(double value);

// Cuts a number text to a column of width w (3 or 4); see foodtable.cpp.
// A text not longer than w comes back unchanged.
std::string FitNumber(std::string v, int w, ValueWarning& warning);

// Multiplies QUA and the nutrient values of an item line by the value of
// the factor text, fits them to their columns and joins the line again.
std::string ScaleItemLine(std::string_view line, std::string_view factor, ValueWarning& warning);

// QUA and the nutrient values of an item line divided by n (above 0),
// rounded down and fitted to their columns as ScaleItemLine does: one
// portion of a dish whose line holds the whole dish.
std::string DivideItemLine(std::string_view line, double n, ValueWarning& warning);

// Body weight at which exercise calories count as the chart gives them.
inline constexpr int kBaseWeight = 150;

// The nine sums of a list of entries: food calories and the seven food
// values, exercise calories.  A sum no entry added to is empty.
struct ListSums {
  std::string FoodCalories;
  std::string Protein;
  std::string Carbohydrate;
  std::string Fat;
  std::string Cholesterol;
  std::string Sodium;
  std::string Potassium;
  std::string Fibre;
  std::string ExerciseCalories;
};

// Adds up list entries as the day's sums do: CALS, SOD and POT of each
// entry scaled and rounded down; PRO, CRB, FAT, CHL and FIB scaled, fitted
// to their columns and rounded down, their totals fitted again; exercise
// calories weighted by exerciseWeight / kBaseWeight.
ListSums SumListEntries(const std::vector<ListEntry>& entries, double exerciseWeight, ValueWarning& warning);

}  // namespace velt
