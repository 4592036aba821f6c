#include "velt/dishkit/chartindex.h"

#include <array>
#include <string_view>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/platform/suitenames.h"

namespace velt {

namespace {

// Stems of the suite's files beside those of its table of names, and the
// standard charts'.
constexpr std::array<std::string_view, 22> kOtherSuiteStems = {
    "VELT",  "TEMP11", "EDIT",  "GENERIC", "EXERCISE", "BEV",   "DAIRY", "FAST",    "FISH",  "FRUIT", "GRAIN",
    "MIXED", "MEATS",  "NUTS",  "OILSFAT", "PORK",     "POULTRY", "SAUCE", "SAUSAGE", "SOUP", "SUGAR", "VEGET"};

// A name's stem as a chart stem: up to the first ".", in capitals, at most
// 8 characters.
std::string ChartStemOf(std::string_view name) {
  std::string stem = UpperCase(name.substr(0, name.find('.')));
  if (stem.size() > 8) stem.resize(8);
  return stem;
}

bool IsSuiteStem(const std::string& stem) {
  for (const SuiteName& own : kSuiteNames)
    if (own.chartStem && ChartStemOf(own.name) == stem) return true;
  for (std::string_view s : kOtherSuiteStems)
    if (stem == s) return true;
  // Any chart the generic index lists is a standard chart too.
  std::string generic = kGenericIndex;
  if (FileExists(generic))
    for (const IndexEntry& e : ReadIndexEntries(generic, SIZE_MAX))
      if (UpperCase(e.stem) == stem) return true;
  return false;
}

}  // namespace

ChartIndex LoadChartIndex(const std::string& userName) {
  ChartIndex index;
  index.fileName = UserIndexName(userName);
  std::string name = index.fileName;
  if (!FileExists(name)) return index;
  index.found = true;
  // Every line is read, however many: the editor writes the index back, so
  // a line it did not read would be lost.  (The file layer bounds the size.)
  for (const std::string& line : ReadLines(name)) {
    std::optional<IndexEntry> e = ParseIndexEntry(line);
    if (e && IsIndexStem(e->stem)) {
      if (index.entries.size() < static_cast<size_t>(kMaxCustomCharts)) {
        index.entries.push_back(*e);
      } else {
        index.lateLines.push_back(line);
        ++index.unreadable;
      }
      continue;
    }
    if (!line.empty() && line[0] == kIndexEntryStart) ++index.unreadable;
    index.otherLines.push_back(line);
  }
  return index;
}

std::vector<std::string> IndexLines(const ChartIndex& index) {
  std::vector<std::string> lines = index.otherLines;
  for (const IndexEntry& e : index.entries) lines.push_back(IndexEntryLine(e));
  lines.insert(lines.end(), index.lateLines.begin(), index.lateLines.end());
  return lines;
}

void SaveChartIndex(const ChartIndex& index) {
  std::vector<std::string> lines = IndexLines(index);
  bool onlyBlank = true;
  for (const std::string& l : lines)
    if (!l.empty()) onlyBlank = false;
  if (onlyBlank) {
    RemoveFile(index.fileName);
    return;
  }
  ReplaceFileLines(index.fileName, lines);
}

std::string StemOfTyped(const std::string& typed) { return UpperCase(WithoutBlanks(typed)); }

std::string StemProblem(const std::string& stem, const ChartIndex& index, const std::string& skipStem) {
  if (stem.empty()) return "Please give the chart a file name.";
  if (static_cast<int>(stem.size()) > kMaxStemLength) return "A file name has at most 8 characters.";
  for (char c : stem)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return "A file name holds only A-Z, 0-9 and _.";
  if (IsSuiteStem(stem)) return stem + " is the name of a file of VELTRAM's own.";
  for (const IndexEntry& e : index.entries)
    if (UpperCase(e.stem) == stem && UpperCase(e.stem) != UpperCase(skipStem))
      return "You have a chart named " + stem + " already.";
  return "";
}

std::string TitleProblem(const std::string& title) {
  std::string t = TrimLeading(title);
  if (t.empty()) return "Please give the chart a title.";
  if (static_cast<int>(title.size()) > kMaxTitleLength) return "A title has at most 40 characters.";
  if (LeftText(t, 8) == "Exercise") return "A title may not start with Exercise.";
  return "";
}

}  // namespace velt
