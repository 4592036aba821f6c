// The day records of the user data file as a table for a spreadsheet:
// "<name>.csv", one header row and one row a day (the date in ISO form,
// the weight in the unit in force, the nine sums), comma separated, CR LF
// lines, plain ASCII (so UTF-8 as it stands).
#pragma once

#include <string>
#include <vector>

namespace velt {

struct CsvTable {
  std::vector<std::string> lines;  // header row first
  int days = 0;                    // rows after the header
  int unreadable = 0;              // records left out: no readable date
};

// The table of the records (lines of the user data file after its
// revision line); weights in kilograms when kilograms is set.
CsvTable DayRecordsTable(const std::vector<std::string>& records, bool kilograms);

// "1993-12-21" for a stored date "93/12/21"; "" when it names no day.
std::string IsoDateOfStored(const std::string& stored);

struct CsvExport {
  bool found = false;  // the user data file was there
  std::string fileName;
  CsvTable table;
};
// Writes "<name>.csv" anew from the user data file, in the unit in force.
CsvExport ExportDayRecords(const std::string& userName);

}  // namespace velt
