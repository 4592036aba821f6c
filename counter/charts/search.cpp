#include "search.h"

#include <algorithm>
#include <array>

#include "calfiles.h"
#include "customcharts.h"
#include "display.h"
#include "errors.h"
#include "files.h"
#include "foodtable.h"
#include "handover.h"
#include "input.h"
#include "itemline.h"
#include "runstate.h"
#include "text.h"
#include "userdata.h"
#include "windows.h"

namespace velt {

namespace {

// "tempdat.dat" is read up to this many lines.
constexpr size_t kMaxSearchListLines = 10000;

// Names of the suite's own files that a result must never take, even while
// they are missing: a flag file's mere presence switches a program's
// behaviour, and "tempdat.dat" would list the result inside itself.
constexpr std::array<std::string_view, 16> kSuiteFiles = {
    kSearchListFile, kHandOverFile, "memory.dat", kKilogramFlagFile, "slomouse.dat", "nuname.dat",
    kDateListFile,   "dtlst3.dat",  "datedat.dat", "modate.dat", kPendingRecordsFile, "temp.dat",
    "modate1.dat",   "dtltest.dat", "vltaddl.dat", "vltdir.dat"};

bool SameName(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

// The result files this stay in the suite has made, as "tempdat.dat"
// lists them.
bool ListedAsResult(const std::string& resultName) {
  std::string list = kSearchListFile;
  if (!FileExists(list)) return false;
  for (const std::string& line : ReadLines(list, kMaxSearchListLines))
    if (SameName(CleanText(line, 2), resultName)) return true;
  return false;
}

void ShowProgress(Console& con, const std::string& chartFile) {
  int attr = NewestWindow(con).attr;
  QPRINT(con, 9, 27, "    searching             ", attr);
  QPRINT(con, 9, 27, "    searching " + chartFile, attr);
}

// Shows the lines in the search window, asks for a key and closes it.
void ShowAndClose(Console& con, const std::vector<std::pair<int, std::string>>& lines) {
  for (const auto& [row, text] : lines) WriteCentered(con, row, text);
  WriteTitle(con, 5, "[   Press any key...  ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

}  // namespace

std::string SearchKey(std::string_view typed) {
  std::string key = UpperCase(CleanText(typed, 2));
  for (char& c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) c = '_';
  return LeftText(key, kMaxSearchText);
}

std::string SearchResultName(const std::string& key) { return key + ".DAT"; }

std::string SearchResultHeader(const std::string& key) {
  std::string header;
  header += kIndexEntryStart;
  header += key;
  header += kIndexStemEnd;
  header += kIndexTitleEnd;
  return header;
}

std::vector<std::string> SearchChartFiles(const std::string& userName) {
  std::string index = UserIndexName(userName);
  std::string extension = ChartExtension(userName);
  if (!FileExists(index)) {
    index = kGenericIndex;
    extension = kStandardChartExtension;
  }
  std::vector<std::string> files;
  for (const IndexEntry& e : ReadIndexEntries(index)) files.push_back(UpperCase(e.stem + "." + extension));
  return files;
}

bool LineHoldsKey(std::string_view line, std::string_view key) {
  if (key.empty()) return true;
  if (line.size() < key.size()) return false;
  const char first = key[0];
  const size_t last = line.size() - key.size();
  for (size_t i = 0; i <= last; ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != first) continue;
    size_t k = 1;
    for (; k < key.size(); ++k) {
      char d = line[i + k];
      if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 'a' + 'A');
      if (d != key[k]) break;
    }
    if (k == key.size()) return true;
  }
  return false;
}

std::vector<std::string> FindMatches(const std::vector<std::string>& chartFiles, std::string_view key,
                                     const std::function<void(const std::string&)>& onChart) {
  std::vector<std::string> matches;
  for (const std::string& chart : chartFiles) {
    if (onChart) onChart(chart);
    std::string name = chart;
    if (!FileExists(name)) continue;
    std::vector<std::string> items = ReadChart(name);
    // A file whose first item is not an item line is no food table.
    if (!items.empty() && (items[0].empty() || items[0][0] != static_cast<char>(kFieldMarkers[0]))) continue;
    for (std::string& line : items) {
      if (!line.empty() && line[0] == kIndexEntryStart) continue;
      if (!LineHoldsKey(line, key)) continue;
      matches.push_back(std::move(line));
      if (matches.size() >= static_cast<size_t>(kMaxChartItems)) return matches;
    }
  }
  return matches;
}

ResultName CheckResultName(const std::string& key, const std::vector<std::string>& chartFiles) {
  std::string result = SearchResultName(key);
  bool reserved = false;
  for (std::string_view own : kSuiteFiles) reserved = reserved || SameName(own, result);
  for (const std::string& chart : chartFiles) reserved = reserved || SameName(chart, result);
  if (FileSize(result) < 0) return reserved ? ResultName::kReserved : ResultName::kFree;
  // A file of that name may be written over only when it is a result of an
  // earlier search of this stay: listed in "tempdat.dat" and still headed
  // as a result of this key.
  if (reserved || !ListedAsResult(result)) return ResultName::kTaken;
  std::vector<std::string> first = ReadLines(result, 1);
  if (first.empty() || first[0] != SearchResultHeader(key)) return ResultName::kTaken;
  return ResultName::kFree;
}

SearchOutcome SearchCharts(CounterState& st) {
  Console& con = st.con;
  OpenWindow(con, 5, 20, 7, 40, PairAttr(con, 0, 3), 1, 1, 1);
  WriteTitle(con, 5, "[ <ESC> to exit ]");
  WriteCentered(con, 3, "Please enter a search string");
  WriteInWindow(con, 4, 7, "__________");
  SetTextPair(con, 0, 3);
  std::string typed;
  EditText(con, 9, 29, kMaxSearchText, typed, "");
  ParkCursor(con);
  std::string key = SearchKey(typed);
  if (key.empty()) {
    CloseWindow(con);
    return {};
  }

  std::vector<std::string> charts = SearchChartFiles(st.UserName);
  std::string result = SearchResultName(key);
  switch (CheckResultName(key, charts)) {
    case ResultName::kFree:
      break;
    case ResultName::kTaken:
      ClearInside(con);
      ShowAndClose(con, {{2, "The file " + result + " is kept:"},
                         {3, "it is not a search result."},
                         {4, "Please try other letters."}});
      return {key, ""};
    case ResultName::kReserved:
      ClearInside(con);
      ShowAndClose(con, {{2, result + " is a name the suite"},
                         {3, "keeps for a file of its own."},
                         {4, "Please try other letters."}});
      return {key, ""};
  }

  std::vector<std::string> lines = FindMatches(charts, key, [&](const std::string& chart) { ShowProgress(con, chart); });
  if (lines.empty()) {
    // An earlier result of the same key must not outlive this search.
    RemoveFile(result);
    ShowAndClose(con, {{4, "...  NO MATCH FOR " + key + " FOUND  ..."}});
    return {key, ""};
  }
  lines.insert(lines.begin(), SearchResultHeader(key));
  // Written as key + ".dat" when new; an earlier result keeps its name.
  std::string disk = FileSize(result) < 0 ? key + ".dat" : DiskName(result);
  ReplaceFileLines(disk, lines);
  if (!ListedAsResult(result)) AppendLines(kSearchListFile, {result});
  CloseWindow(con);
  return {key, disk};
}

}  // namespace velt
