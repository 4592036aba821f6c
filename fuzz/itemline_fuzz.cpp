// The item line and the list entry: splitting and joining, the comma code,
// scaling by a portion factor and fitting numbers to their columns, and
// the number routines every field value goes through.
//
// Input: the line, then "\n@@\n", then a factor text.
#include <cmath>

#include "fuzzsupport.h"
#include "velt/charts/foodtable.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

using namespace velt;
using velt::fuzz::SplitInput;

namespace {

bool IsMarker(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b == kLineEndMarker) return true;
  for (unsigned char m : kFieldMarkers)
    if (b == m) return true;
  return false;
}

std::string WithoutMarkers(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!IsMarker(c)) out += c;
  return out;
}

// Every marker once, in order, nothing before the first or after 02h.
bool IsWholeItemLine(std::string_view line) {
  size_t at = 0;
  for (int k = 0; k <= kItemFields; ++k) {
    char m = static_cast<char>(k < kItemFields ? kFieldMarkers[k] : kLineEndMarker);
    size_t p = line.find(m, at);
    if (p == std::string_view::npos || (k == 0 && p != 0)) return false;
    for (size_t i = at; i < p; ++i)
      if (IsMarker(line[i])) return false;
    at = p + 1;
  }
  return at == line.size();
}

void CheckNumberText(double v) {
  if (!std::isfinite(v)) return;
  std::string text = NumberText(v);
  FUZZ_CHECK(!text.empty() && (text[0] == ' ' || text[0] == '-'), "number text without its sign place: " + text);
  double back = NumericValue(text);
  double tolerance = std::fabs(v) * 1e-15;
  FUZZ_CHECK(std::fabs(back - v) <= tolerance, "number text does not read back: " + text);
  FUZZ_CHECK(DecimalText(v) == (text[0] == ' ' ? text.substr(1) : text), "decimal text differs from number text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  const std::string& line = parts[0];
  const std::string& factor = parts[1];

  // Splitting: each field is text of the line; no 01h, no fields.
  ItemFields f = SplitItemLine(line);
  size_t total = 0;
  for (const std::string& field : f) {
    FUZZ_CHECK(line.find(field) != std::string::npos, "a field that is not part of the line");
    total += field.size();
  }
  if (line.find('\x01') == std::string::npos) FUZZ_CHECK(total == 0, "fields from a line without 01h");

  // Joining and splitting again gives the fields back, once they hold no
  // marker byte; a whole item line joins back byte for byte.
  ItemFields clean;
  for (int k = 0; k < kItemFields; ++k) clean[k] = WithoutMarkers(f[k]);
  std::string joined = JoinItemLine(clean);
  FUZZ_CHECK(IsWholeItemLine(joined), "a joined line is no whole item line");
  FUZZ_CHECK(SplitItemLine(joined) == clean, "split after join does not give the fields back");
  if (IsWholeItemLine(line)) FUZZ_CHECK(JoinItemLine(f) == line, "a whole item line does not join back");

  // The list entry: the factor is what follows the last comma.
  ListEntry e = SplitListEntry(line);
  FUZZ_CHECK(e.factor.find(',') == std::string::npos, "a factor holding a comma");
  if (line.find(',') != std::string::npos)
    FUZZ_CHECK(JoinListEntry(e.itemLine, e.factor) == line, "a list entry does not join back");
  else
    FUZZ_CHECK(e.itemLine == line && e.factor.empty(), "an entry without a comma lost text");

  // The comma code.
  std::string stored = StoreCommas(line);
  FUZZ_CHECK(stored.find(',') == std::string::npos, "a stored text holding a comma");
  FUZZ_CHECK(ShowCommas(stored) == ShowCommas(line), "the comma code does not show as a comma");
  FUZZ_CHECK(stored.size() == line.size() && ShowCommas(line).size() == line.size(), "the comma code changed the length");

  // Scaling: text fields stay, numbers are numbers that fit their columns
  // unless the value warning says they do not.
  ValueWarning warning;
  std::string scaled = ScaleItemLine(line, factor, warning);
  FUZZ_CHECK(IsWholeItemLine(scaled) || clean != f, "a scaled line is no whole item line");
  if (clean == f) {
    ItemFields s = SplitItemLine(scaled);
    for (int k : {field::Item, field::Descr1, field::Descr2, field::Units})
      FUZZ_CHECK(s[k] == f[k], "scaling changed a text field");
    struct Width {
      int k, w;
    };
    for (Width c : {Width{field::Qua, kQuaWidth}, Width{field::Pro, kNutrientWidth}, Width{field::Crb, kNutrientWidth},
                    Width{field::Fat, kNutrientWidth}, Width{field::Chl, kNutrientWidth}, Width{field::Fib, kFibWidth},
                    Width{field::Cals, kWholeColumnWidth}, Width{field::Sod, kWholeColumnWidth},
                    Width{field::Pot, kWholeColumnWidth}}) {
      FUZZ_CHECK(!s[c.k].empty(), "a scaled number field is empty");
      FUZZ_CHECK(warning.raised || static_cast<int>(s[c.k].size()) <= c.w,
                 "a scaled value wider than its column without the warning: " + s[c.k]);
    }
    if (f[field::Item] == "Exercise")
      FUZZ_CHECK(NumericValue(s[field::Cals]) <= 0, "exercise calories scaled to a positive value");
    if (NumericValue(factor) == 0)
      for (int k : {field::Qua, field::Cals, field::Pro, field::Fib})
        FUZZ_CHECK(NumericValue(s[k]) == 0, "a factor of 0 left a value");
  }

  // Fitting: the text fits its column, or the warning is raised; a warning
  // raised before stays raised.
  for (int w : {3, 4}) {
    for (bool before : {false, true}) {
      ValueWarning fw{before};
      std::string fitted = FitNumber(factor, w, fw);
      FUZZ_CHECK(!before || fw.raised, "fitting lowered a warning raised before");
      FUZZ_CHECK(fw.raised || static_cast<int>(fitted.size()) <= w, "a fitted number wider than its column");
    }
  }

  // The number routines.
  CheckNumberText(NumericValue(line));
  CheckNumberText(NumericValue(factor));
  int whole = IntegerValue(factor);
  double v = NumericValue(factor);
  if (std::fabs(v) < 2e9) FUZZ_CHECK(whole == static_cast<int>(std::trunc(v)), "integer value is not the cut number");
  return 0;
}
