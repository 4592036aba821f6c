#include "search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
    if (SameName(CleanText(line, 2), resultName)) return true;
  return false;
}

// Why no result file may be made for a key.
enum class ResultName { kFree, kTaken, kReserved };

// The line's upper-case form, made in `upper` (kept from line to line so
// that its store is reused), holds the key.
bool UpperLineHoldsKey(std::string_view line, std::string_view key, std::string& upper) {
  upper.resize(line.size());
  // Eight bytes at a time: in each byte below 80h that lies in "a" ... "z",
  // bit 20h is cleared; every other byte stays as it is.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, line.data() + i, 8);
    uint64_t low7 = x & ~kHigh;
    uint64_t fromA = low7 + (0x80 - 'a') * kOnes;      // high bit set from "a" on
    uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit set past "z"
    x ^= ((fromA ^ pastZ) & ~x & kHigh) >> 2;
    std::memcpy(upper.data() + i, &x, 8);
  }
  for (; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    upper[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
  return upper.find(key) != std::string::npos;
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

std::vector<std::string> SearchChartFiles(const std::string& userName, bool standardCharts) {
  std::string index = UserIndexName(userName);
  std::string extension = ChartExtension(userName);
  if (standardCharts || !FileExists(index)) {
    index = kGenericIndex;
    extension = kStandardChartExtension;
  }
  std::vector<std::string> files;
  for (const IndexEntry& e : ReadIndexEntries(index)) files.push_back(e.stem + "." + extension);
  return files;
}

bool LineHoldsKey(std::string_view line, std::string_view key) {
  std::string upper;
  return UpperLineHoldsKey(line, key, upper);
}

std::vector<std::string> FindMatches(const std::vector<std::string>& chartFiles, std::string_view key,
                                     const std::function<void(const std::string&)>& onChart) {
  std::vector<std::string> matches;
  std::string upper;
  for (const std::string& chart : chartFiles) {
    if (onChart) onChart(UpperCase(chart));
    // Looked up as the index spells it, so that the usual file is found at
    // once; an empty one goes through the suite's file test, which counts
    // it as missing.
    long size = FileSize(chart);
    if (size <= 0) {
      if (size == 0) FileExists(chart.c_str());
      continue;
    }
    std::vector<std::string> items = ReadChart(chart);
    // A file whose first item is not an item line is no food table.
    if (!items.empty() && (items[0].empty() || items[0][0] != static_cast<char>(kFieldMarkers[0]))) continue;
    for (std::string& line : items) {
      if (!line.empty() && line[0] == kIndexEntryStart) continue;
      if (!UpperLineHoldsKey(line, key, upper)) continue;
      matches.push_back(std::move(line));
      if (matches.size() >= static_cast<size_t>(kMaxChartItems)) return matches;
    }
  }
  return matches;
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
