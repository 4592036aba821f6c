// The user data file "<name>.VLT": the revision line and one day record a
// line (date, weight in pounds, exercise calories and the eight food sums),
// and the tidy pass that keeps it sorted and one record per date.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "velt/platform/suitenames.h"

namespace velt {

inline constexpr const char* kRevision3 = "V3.0";

// The nine sums of a day record in file order: exercise calories, food
// calories, protein, carbohydrate, fat, cholesterol, sodium, potassium,
// fibre.
using DaySums = std::array<std::string, 9>;

// Index of each sum within DaySums.
namespace daysum {
inline constexpr int ExerciseCals = 0, FoodCals = 1, Protein = 2, Carbohydrate = 3, Fat = 4,
                     Cholesterol = 5, Sodium = 6, Potassium = 7, Fibre = 8;
}

// The record line: the item line of date, weight, two empty fields and the
// nine sums.  Values are written as given (writers clean them first).
std::string BuildDayRecord(const std::string& date, const std::string& weight, const DaySums& sums);
void TidyUserFile(const std::string& userName);

// ---- reading ------------------------------------------------------------

// "<name>.VLT" and "<name>.BAK" (PerUserFileName).
std::string UserFileName(const std::string& userName);
std::string BackupFileName(const std::string& userName);
// The values a revision line "V3.0,<value>,<value>..." carries, in order
// (none for "V3.0" alone).  The third is the weight in pounds the calorie
// counter offers on a day with no weight of its own; the fourth a date in
// yy/mm/dd form.
std::vector<std::string> RevisionLineValues(std::string_view revisionLine);
inline constexpr size_t kRevisionWeightValue = 2;  // index of the weight among the values

// True when the first four characters of a revision line are "V3.0".
bool IsCurrentRevision(std::string_view revisionLine);
// True for a line holding the 01h byte that opens a day record.
bool IsDayRecord(std::string_view line);

// One day record split into its fields (SplitItemLine); fields 3 and 4 are
// reserved and not kept.
struct DayRecord {
  std::string date;    // yy/mm/dd
  std::string weight;  // pounds
  DaySums sums;
};
DayRecord ReadDayRecord(std::string_view line);
// The value of a field: the number at its start, 0 when there is none
// (an empty field reads 0).
double FieldValue(std::string_view field);

// The user data file as read: found is false when FileExists does not find
// it (an empty file counts as missing and is deleted).  records holds every
// non-empty line after the revision line, in file order.
struct UserFile {
  bool found = false;
  std::string revisionLine;
  std::vector<std::string> records;
};
UserFile ReadUserFile(const std::string& userName);

// ---- writing ------------------------------------------------------------

// Appends day records at the end of the file, each ended by CR LF.  When
// the file is missing it is created with the revision line "V3.0" first.
// A last line left without its line end is closed first, so a record is
// never glued onto it.
void AppendDayRecords(const std::string& userName, const std::vector<std::string>& records);
// Rewrites the whole file in one step: the revision line, then the records
// (empty ones are left out).
void WriteUserFile(const std::string& userName, const std::string& revisionLine,
                   const std::vector<std::string>& records);

// Puts day records into the file after those it holds and tidies it, all
// in one replace of the file: a failure or a crash leaves the file as it
// was or with the records in, never half of it.  A missing file is made
// with the revision line "V3.0".  The caller has made sure the file is of
// the current revision.
void StoreDayRecords(const std::string& userName, const std::vector<std::string>& records);
// The same for a caller that has just read the file as `u` (ReadUserFile)
// and nothing has written it since.
void StoreDayRecords(const std::string& userName, UserFile u, const std::vector<std::string>& records);

// Settles records a cut-off exit of the calorie counter left in
// "modd.dat", before any program may change the file: records the file
// does not hold yet go in, and the pending file goes.  So they go in once,
// and never later over a change made in the review table.  When every day
// of a "modate.dat" beside them has its record among them, the exit had
// made them all, and the list goes too.  An old-revision file is left
// alone: its records wait for the translation.
void SettlePendingRecords(const std::string& userName);

}  // namespace velt
