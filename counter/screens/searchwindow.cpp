#include "velt/counter/searchwindow.h"

#include <string_view>
#include <utility>
#include <vector>

#include "velt/counter/runstate.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/platform/suitenames.h"

namespace velt {

namespace {

// "tempdat.dat" is read up to this many lines.
constexpr size_t kMaxSearchListLines = 10000;

bool SameName(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

// The lines of "tempdat.dat": the result files this stay in the suite has
// made.
std::vector<std::string> SearchList() {
  std::string list = kSearchListFile;
  long size = FileSize(list);
  if (size == 0) FileExists(list);  // the suite's file test: empty counts as missing
  if (size <= 0) return {};
  return ReadLines(list, kMaxSearchListLines);
}

bool Listed(const std::vector<std::string>& list, const std::string& resultName) {
  for (const std::string& line : list)
    if (SameName(WithoutBlanks(line), resultName)) return true;
  return false;
}

// Why no result file may be made for a key.
enum class ResultName { kFree, kTaken, kReserved };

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

// The result file of a key: whether it may be written, the name it is
// listed under, its name on disk, whether it is an earlier result of this
// stay (then it is written anew), and whether "tempdat.dat" lists it.
struct ResultPlace {
  ResultName verdict = ResultName::kFree;
  std::string name;
  std::string disk;
  bool earlier = false;
  bool listed = false;
};

// Results are numbered past the key's own name up to this number.
constexpr int kMaxResultNumber = 99;

// The stem of a result file: the key, or for n > 0 the key cut to leave
// room for "_" and the number, so that the stem stays a name of at most 8
// characters ("FISH_1", "CHEDDA_2" for CHEDDARS).
std::string ResultStem(const std::string& key, int n) {
  if (n == 0) return key;
  std::string suffix = "_" + std::to_string(n);
  return LeftText(key, kMaxSearchText - static_cast<long>(suffix.size())) + suffix;
}

// A result file may take a name that is in use only when that file is a
// result of an earlier search of this stay for the same key: listed in
// "tempdat.dat" and still headed as a result of this key.  Names of the
// suite's own files and of the charts being scanned are never taken, even
// while missing.  A name held by anything but a file (a link to nowhere, a
// folder) is caught when the result is created: it is made only under a
// name nothing holds.
ResultPlace CheckResultPlace(const std::string& stem, const std::string& key,
                             const std::vector<std::string>& chartFiles, const std::vector<std::string>& searchList) {
  ResultPlace place;
  place.name = SearchResultName(stem);
  bool reserved = false;
  // A result never takes the name of one of the suite's own files, even
  // while it is missing: a flag file's mere presence switches a program's
  // behaviour, and the search list would list the result inside itself.
  for (const SuiteName& own : kSuiteNames)
    if (own.kind != SuiteFileKind::kProgram) reserved = reserved || SameName(own.name, place.name);
  for (const std::string& chart : chartFiles) reserved = reserved || SameName(chart, place.name);
  place.disk = DiskName(stem + ".dat");
  place.listed = Listed(searchList, place.name);
  if (FileSize(place.disk) < 0) {
    place.disk = stem + ".dat";
    place.verdict = reserved ? ResultName::kReserved : ResultName::kFree;
    return place;
  }
  place.verdict = ResultName::kTaken;
  if (reserved || !place.listed) return place;
  std::vector<std::string> first = ReadLines(place.disk, 1);
  if (!first.empty() && first[0] == SearchResultHeader(key)) {
    place.verdict = ResultName::kFree;
    place.earlier = true;
  }
  return place;
}

// The key's own result name when it may be written, else the first free
// one numbered from it (FISH_1.DAT while "fish.dat" is the chart); the
// key's own verdict when none is free.
ResultPlace ChooseResultPlace(const std::string& key, const std::vector<std::string>& chartFiles) {
  const std::vector<std::string> searchList = SearchList();
  ResultPlace own = CheckResultPlace(key, key, chartFiles, searchList);
  if (own.verdict == ResultName::kFree) return own;
  for (int n = 1; n <= kMaxResultNumber; ++n) {
    ResultPlace numbered = CheckResultPlace(ResultStem(key, n), key, chartFiles, searchList);
    if (numbered.verdict == ResultName::kFree) return numbered;
  }
  return own;
}

void ShowTaken(Console& con, const std::string& result) {
  ClearInside(con);
  ShowAndClose(con, {{2, "The file " + result + " is kept:"},
                     {3, "it is not a search result."},
                     {4, "Please try other letters."}});
}

}  // namespace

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

  std::vector<std::string> charts = SearchChartFiles(st.UserName, st.StandardChartsOpen);
  ResultPlace place = ChooseResultPlace(key, charts);
  const std::string& result = place.name;
  switch (place.verdict) {
    case ResultName::kFree:
      break;
    case ResultName::kTaken:
      ShowTaken(con, result);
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
    if (place.earlier) RemoveFile(place.disk);
    ShowAndClose(con, {{4, "...  NO MATCH FOR " + key + " FOUND  ..."}});
    return {key, ""};
  }
  lines.insert(lines.begin(), SearchResultHeader(key));
  // A result is made again by the next search: it is written without
  // waiting for the disk, as a new file (an earlier result of this stay is
  // deleted first), and only under a name nothing holds.
  if (place.earlier) RemoveFile(place.disk);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  if (!CreateScratchFileBytes(place.disk, bytes)) {
    ShowTaken(con, result);
    return {key, ""};
  }
  if (!place.listed) AppendLines(kSearchListFile, {result});
  CloseWindow(con);
  return {key, place.disk};
}

}  // namespace velt
