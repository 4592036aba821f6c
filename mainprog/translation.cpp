#include "translation.h"

#include <cmath>

#include "dates.h"
#include "input.h"
#include "text.h"
#include "userdata.h"

namespace velt {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// An old date (mm/dd/yy) in the stored yy/mm/dd form.  The old files hold
// mm/dd/yy dates only, so the date is turned whatever its year; an empty
// date stays empty.
std::string OldDateToStored(const std::string& date) { return date.empty() ? date : ToStoredDate(date); }

// Whether a field read where a day's date belongs can be an old date: the
// date order switch must give it a "/" as third character (the check of
// the old reader), and it must hold a "/" at all.  A calories figure in a
// date's place (a revision 2 file read as revision 1) fails, also a figure
// such as 1800 whose first two digits could be a month.
bool CanBeOldDate(const std::string& date) {
  std::string switched = date;
  ConvertDateForm(switched, "ymd");
  return MidText(switched, 3, 1) == "/" && date.find('/') != std::string::npos;
}

// Fat in grams from old fat calories: the whole grams, empty when empty.
std::string FatGrams(const std::string& fatCalories) {
  if (fatCalories.empty()) return fatCalories;
  return DecimalText(std::floor(NumericValue(fatCalories) / kFatCaloriesPerGram));
}

}  // namespace

std::vector<std::string> OldRevisionFields(const std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    size_t i = 0, n = line.size();
    for (;;) {
      while (i < n && IsBlankOrTab(line[i])) ++i;
      std::string f;
      if (i < n && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
          f = line.substr(i + 1);
          i = n;
        } else {
          f = line.substr(i + 1, close - i - 1);
          i = close + 1;
        }
        while (i < n && line[i] != ',') ++i;  // anything after the quotes
      } else {
        size_t end = line.find(',', i);
        if (end == std::string::npos) end = n;
        f = line.substr(i, end - i);
        while (!f.empty() && IsBlankOrTab(f.back())) f.pop_back();
        i = end;
      }
      fields.push_back(std::move(f));
      if (i < n && line[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
  }
  return fields;
}

Translation TranslateOldFile(const std::vector<std::string>& lines, int revision) {
  std::vector<std::string> fields = OldRevisionFields(lines);
  size_t next = 0;
  auto read = [&]() -> std::string { return next < fields.size() ? fields[next++] : std::string(); };

  Translation t;
  // Lines that are day records already (the 01h marker) belong to a file of
  // the current revision: translating them would turn records into header
  // fields and lose them.
  for (const std::string& line : lines)
    if (IsDayRecord(line)) {
      t.wrongRevision = true;
      return t;
    }
  std::string header = kRevision3;
  for (int h = 1; h <= kOldHeaderFields; ++h) {
    std::string value = read();
    if (h == 4) value = OldDateToStored(value);
    if (h < kOldHeaderFields) header += "," + value;  // h9 is not carried over
  }
  t.lines.push_back(CleanText(header, 2));

  while (next < fields.size()) {
    std::string date = read();
    std::string weight = read();
    DaySums sums;
    if (revision == 1) {
      date = CleanText(date, 8);
      weight = CleanText(weight, 8);
    } else {
      sums[daysum::FoodCals] = read();
      sums[daysum::Fat] = FatGrams(read());
      // A date in the food calories' place: a revision 1 file.
      if (sums[daysum::FoodCals].find('/') != std::string::npos) t.wrongRevision = true;
    }
    if (!CanBeOldDate(date)) t.wrongRevision = true;
    t.lines.push_back(CleanText(BuildDayRecord(OldDateToStored(date), weight, sums), 2));
  }
  return t;
}

}  // namespace velt
