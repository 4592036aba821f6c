// Progress so far, from the day records of the user data file: the first
// and the latest recorded weight, the change, and the average daily food
// calories over the last 7 and 30 days.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velt {

struct RecordedWeight {
  std::string date;  // yy/mm/dd
  double pounds = 0;
};

struct CalorieAverage {
  int days = 0;        // days of the span with food calories recorded
  double average = 0;  // calories a day over those days
};

struct Progress {
  std::optional<RecordedWeight> first, latest;
  CalorieAverage last7, last30;
};

// The progress of the records; the spans end on the working date
// (mm/dd/yy), or on the latest record's date when that date is
// unreadable.  Records without a weight (or of weight 0) give no weight,
// records with an empty food calorie field no calories.
Progress ProgressOf(const std::vector<std::string>& records, const std::string& workingDate);

}  // namespace velt
