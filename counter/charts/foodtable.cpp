#include "velt/charts/foodtable.h"

#include <cmath>

#include "velt/lib/files.h"
#include "velt/lib/text.h"

namespace velt {

std::vector<std::string> ReadChart(const std::string& fileName) {
  std::vector<std::string> lines = ReadLines(fileName, kMaxChartItems + 1);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

double ComputedValue(double value) {
  if (!std::isfinite(value)) return 0;
  return DecimalValue(GeneralForm(value, 15));
}

double WholeDown(double value) { return std::floor(ComputedValue(value)); }

namespace {

// A value of size below 1 as plain decimal digits without the zero before
// the point (-.000050000...), however small it is.
std::string PlainDecimal(double value) {
  std::string s = FixedForm(value, 340);
  size_t zero = s[0] == '-' ? 1 : 0;
  if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  return s;
}

}  // namespace

// The cut of a number text that is wider than its column:
//  - a value below 1 keeps its first w characters (.0123 -> .01 at width 3);
//  - a value of 10^w or more (10000 at width 4, 1000 at width 3) becomes
//    its whole part, which is still too wide, and raises the warning;
//  - any other value keeps its first w characters, blanks removed
//    (123.45 -> "123." at width 4, 2.25 -> 2.2 at width 3).
// A warning raised before the call stays raised on every path: a later
// small value must not hide an earlier value that did not fit.
std::string FitNumber(std::string v, int w, ValueWarning& warning) {
  if (w < 1 || static_cast<int>(v.size()) <= w) return v;
  bool wasRaised = warning.raised;
  warning.raised = false;
  double value = NumericValue(v);
  if (value < 1) {
    // A value below .0001 is written in exponent form (5E-05); its column
    // takes the first digits of the plain decimal form (.00005 -> .000),
    // since "5E-0" would read back as 5.
    if (v.find_first_of("Ee") != std::string::npos && std::fabs(value) < 1) v = PlainDecimal(value);
    v = LeftText(v, w);
  } else if (value >= std::pow(10.0, w)) {
    v = DecimalText(std::floor(value));
    warning.raised = true;
  } else {
    v = LeftText(v, w);
    std::string noBlanks;
    for (char c : v)
      if (c != ' ') noBlanks += c;
    v = noBlanks;
  }
  if (wasRaised) warning.raised = true;
  return v;
}

namespace {

// The fitted form of a value (leading blanks removed, cut to its column by
// FitNumber when longer).
std::string FittedText(double value, int width, ValueWarning& warning) {
  std::string text = DecimalText(value);
  if (static_cast<int>(text.size()) > width) text = FitNumber(text, width, warning);
  return text;
}

// QUA and the nutrient values of the line taken through `by`, the
// calories, sodium and potassium rounded down, the others fitted.
template <class By>
std::string ItemLineBy(std::string_view line, By by, ValueWarning& warning) {
  ItemFields fields = SplitItemLine(line);
  auto scaled = [&](int k) { return ComputedValue(by(NumericValue(fields[k]))); };
  auto roundedDown = [&](int k) { return WholeDown(by(NumericValue(fields[k]))); };

  double qua = scaled(field::Qua), pro = scaled(field::Pro), crb = scaled(field::Crb),
         fat = scaled(field::Fat), chl = scaled(field::Chl), fib = scaled(field::Fib);
  double cals = roundedDown(field::Cals), sod = roundedDown(field::Sod), pot = roundedDown(field::Pot);
  if (fields[field::Item] == "Exercise" && cals > 0) cals = -cals;

  auto fit = [&](int k, double value, int width) { fields[k] = FittedText(value, width, warning); };
  fit(field::Qua, qua, kQuaWidth);
  fit(field::Pro, pro, kNutrientWidth);
  fit(field::Crb, crb, kNutrientWidth);
  fit(field::Fat, fat, kNutrientWidth);
  fit(field::Chl, chl, kNutrientWidth);
  fit(field::Fib, fib, kFibWidth);
  auto whole = [&](int k, double value) {
    fields[k] = DecimalText(value);
    if (static_cast<int>(fields[k].size()) > kWholeColumnWidth) warning.raised = true;
  };
  whole(field::Cals, cals);
  whole(field::Sod, sod);
  whole(field::Pot, pot);
  return JoinItemLine(fields);
}

// One sum: empty until an entry adds to it.
struct Sum {
  double value = 0;
  bool set = false;
  void Add(double v) {
    value += v;
    set = true;
  }
};

}  // namespace

std::string ScaleItemLine(std::string_view line, std::string_view factor, ValueWarning& warning) {
  double f = NumericValue(factor);
  return ItemLineBy(line, [f](double v) { return f * v; }, warning);
}

std::string DivideItemLine(std::string_view line, double n, ValueWarning& warning) {
  return ItemLineBy(line, [n](double v) { return v / n; }, warning);
}

ListSums SumListEntries(const std::vector<ListEntry>& entries, double W, ValueWarning& warning) {
  Sum food, pro, crb, fat, chl, sod, pot, fib, exercise;
  for (const ListEntry& entry : entries) {
    ItemFields f = SplitItemLine(entry.itemLine);
    double s = NumericValue(entry.factor);
    auto value = [&](int k) { return NumericValue(f[k]); };

    double c = WholeDown(s * value(field::Cals));
    if (f[field::Item] == "Exercise" && c > 0) {
      food.Add(0);
      exercise.Add(WholeDown(-c * W / kBaseWeight));  // product before division
    } else if (f[field::Item] == "Exercise") {
      food.Add(c);
    } else {
      food.Add(c);
      exercise.Add(0);
    }
    sod.Add(WholeDown(s * value(field::Sod)));
    pot.Add(WholeDown(s * value(field::Pot)));
    // The fitted entry value is what is added, rounded down.
    auto addFitted = [&](Sum& sum, int k, int width) {
      std::string text = FittedText(ComputedValue(s * value(k)), width, warning);
      sum.Add(std::floor(NumericValue(text)));
    };
    addFitted(pro, field::Pro, kNutrientWidth);
    addFitted(crb, field::Crb, kNutrientWidth);
    addFitted(fat, field::Fat, kNutrientWidth);
    addFitted(chl, field::Chl, kNutrientWidth);
    addFitted(fib, field::Fib, kFibWidth);
  }

  auto whole = [](const Sum& sum) { return sum.set ? NumberText(sum.value) : std::string(); };
  auto fitted = [&](const Sum& sum, int width) {
    return sum.set ? FittedText(sum.value, width, warning) : std::string();
  };
  ListSums out;
  out.FoodCalories = whole(food);
  out.Sodium = whole(sod);
  out.Potassium = whole(pot);
  out.ExerciseCalories = whole(exercise);
  out.Protein = fitted(pro, kNutrientWidth);
  out.Carbohydrate = fitted(crb, kNutrientWidth);
  out.Fat = fitted(fat, kNutrientWidth);
  out.Cholesterol = fitted(chl, kNutrientWidth);
  out.Fibre = fitted(fib, kFibWidth);
  return out;
}

}  // namespace velt
