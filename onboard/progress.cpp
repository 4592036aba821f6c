/*
 * Reduces a user's day records to the first and latest recorded weight and the average daily
 * calories over 7 and 30 days. ProgressOf keeps one entry per readable date, sorts by day number,
 * then collects weights and calorie days in one pass. AverageOver runs twice over that calorie
 * list, with both windows ending on the same day.
 */
#include "velt/onboard/progress.h"

#include <algorithm>

#include "velt/lib/dates.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

long DayOfStored(const std::string& stored) { return StoredDayNumber(stored); }

// The window includes lastDay: with lastDay 100 and span 7, days 94 to 100 count. The sum is
// divided by the days found, not by span, so days without calories do not lower the average.
CalorieAverage AverageOver(const std::vector<std::pair<long, double>>& days, long lastDay, int span) {
  CalorieAverage a;
  double sum = 0;
  for (const auto& [day, calories] : days)
    if (day <= lastDay && day > lastDay - span) {
      ++a.days;
      sum += calories;
    }
  if (a.days > 0) a.average = sum / a.days;
  return a;
}

}  // namespace

Progress ProgressOf(const std::vector<std::string>& records, const std::string& workingDate) {
  Progress p;
  // Day number, date and record of every record with a readable date, in
  // date order (the later record of a date wins, as in the tidy pass).
  struct Day {
    long number;
    DayRecord record;
  };
  std::vector<Day> days;
  for (const std::string& line : records) {
    if (!IsDayRecord(line)) continue;
    DayRecord r = ReadDayRecord(line);
    r.date = WithoutBlanks(r.date);
    long n = DayOfStored(r.date);
    if (n < 0) continue;
    days.erase(std::remove_if(days.begin(), days.end(), [&](const Day& d) { return d.number == n; }), days.end());
    days.push_back({n, r});
  }
  std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.number < b.number; });

  std::vector<std::pair<long, double>> calories;
  for (const Day& d : days) {
    double w = FieldValue(d.record.weight);
    if (w > 0) {
      if (!p.first) p.first = RecordedWeight{d.record.date, w};
      p.latest = RecordedWeight{d.record.date, w};
    }
    const std::string& cals = d.record.sums[daysum::FoodCals];
    // A blank field leaves the day out, while a written zero counts as a day.
    if (!TrimLeading(cals).empty()) calories.push_back({d.number, FieldValue(cals)});
  }
  // Without a valid working date the windows end on the last recorded day; -1 means there is none,
  // and both averages stay as constructed.
  long lastDay = IsCalendarDate(workingDate) ? DayNumber(workingDate) : (days.empty() ? -1 : days.back().number);
  if (lastDay >= 0) {
    p.last7 = AverageOver(calories, lastDay, 7);
    p.last30 = AverageOver(calories, lastDay, 30);
  }
  return p;
}

}  // namespace velt
