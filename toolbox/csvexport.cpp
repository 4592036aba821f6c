#include "velt/toolbox/csvexport.h"

#include <algorithm>
#include <utility>

#include "velt/lib/dates.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/toolbox/archive.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

// A number as a spreadsheet reads it, with a zero before a leading point
// (".5" -> "0.5", "-.5" -> "-0.5").  Fifteen significant digits give back
// the decimal the field holds ("69.1"), where the suite's sixteen would show
// the binary fraction nearest to it ("69.09999999999999").  An empty field
// stays an empty cell; a field that holds no number reads 0, as every
// reader of the file takes it.
std::string CsvNumber(const std::string& field) {
  if (TrimLeading(field).empty()) return "";
  double v = FieldValue(field);
  return v == 0 ? "0" : GeneralForm(v, 15);
}

}  // namespace

std::string IsoDateOfStored(const std::string& stored) {
  long n = StoredDayNumber(stored);
  return n < 0 ? "" : IsoDate(n);
}

CsvTable DayRecordsTable(const std::vector<std::string>& records, bool kilograms) {
  CsvTable t;
  t.lines.push_back(std::string("date,") + (kilograms ? "weight_kg" : "weight_lb") +
                    ",exercise_calories,food_calories,protein_g,carbohydrate_g,fat_g,cholesterol_mg,"
                    "sodium_mg,potassium_mg,fibre_g");
  // Rows in time order, by day number: the file keeps its records in the
  // byte order of their yy/mm/dd dates, which puts 2000 before 1999.
  std::vector<std::pair<long, std::string>> rows;
  for (const std::string& line : records) {
    if (!IsDayRecord(line)) continue;
    DayRecord r = ReadDayRecord(line);
    long day = StoredDayNumber(WithoutBlanks(r.date));
    if (day < 0) {
      ++t.unreadable;
      continue;
    }
    std::string weight = r.weight;
    if (kilograms && !TrimLeading(weight).empty()) weight = PoundsToKilograms(weight);
    std::string row = IsoDate(day) + "," + CsvNumber(weight);
    for (const std::string& sum : r.sums) row += "," + CsvNumber(sum);
    rows.emplace_back(day, row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [day, row] : rows) t.lines.push_back(std::move(row));
  t.days = static_cast<int>(rows.size());
  return t;
}

CsvExport ExportDayRecords(const std::string& userName) {
  CsvExport e;
  UserFile u = ReadUserFile(userName);
  e.found = u.found;
  if (!u.found) return e;
  e.table = DayRecordsTable(u.records, KilogramMode());
  e.fileName = PerUserFileName(userName, ".csv");
  ReplaceFileLines(e.fileName, e.table.lines);
  return e;
}

}  // namespace velt
