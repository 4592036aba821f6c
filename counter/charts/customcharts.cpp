/*
 * Parses and builds the lines of a chart index and makes a user's list of custom charts from them.
 * LoadCustomCharts gets the index name from the user name, takes the entries that ReadIndexEntries
 * accepts and adds the user's file extension. CustomChartFile joins a stem to that extension to
 * name a chart's file. Titles pass through StoreCommas on the way into a line and through
 * ShowCommas on the way into the list.
 */
#include "velt/charts/customcharts.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "velt/lib/files.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

// A line without the stem end mark is no entry, but without the title end mark the title runs to
// the end of the line. The stem can come back empty; ReadIndexEntries drops such entries.
std::optional<IndexEntry> ParseIndexEntry(std::string_view line) {
  if (line.empty() || line[0] != kIndexEntryStart) return std::nullopt;
  size_t p = line.find(kIndexStemEnd);
  if (p == std::string_view::npos) return std::nullopt;
  size_t q = line.find(kIndexTitleEnd, p + 1);
  if (q == std::string_view::npos) q = line.size();
  return IndexEntry{std::string(line.substr(1, p - 1)), std::string(line.substr(p + 1, q - p - 1))};
}

bool IsIndexStem(std::string_view stem) {
  if (stem.empty() || stem.size() > 8) return false;
  for (char c : stem) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    if (std::string_view(".,/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string IndexEntryLine(const IndexEntry& entry) {
  if (!IsIndexStem(entry.stem)) throw std::invalid_argument("not a chart file stem: " + entry.stem);
  // A line break or an end mark inside the title would cut it short when the line is read back, so
  // these are left out.
  std::string title;
  for (char c : StoreCommas(entry.title))
    if (c != '\r' && c != '\n' && c != kIndexEntryStart && c != kIndexStemEnd && c != kIndexTitleEnd)
      title += c;
  std::string line;
  line += kIndexEntryStart;
  line += entry.stem;
  line += kIndexStemEnd;
  line += title;
  line += kIndexTitleEnd;
  return line;
}

std::vector<IndexEntry> ReadIndexEntries(const std::string& fileName, std::size_t maxLines) {
  std::vector<IndexEntry> entries;
  for (const std::string& line : ReadLines(fileName, maxLines))
    if (std::optional<IndexEntry> e = ParseIndexEntry(line); e && IsIndexStem(e->stem))
      entries.push_back(std::move(*e));
  return entries;
}

std::string UserIndexName(const std::string& userName) { return PerUserFileName(userName, ".NDX"); }

std::string ChartExtension(const std::string& userName) {
  // Extensions the suite and the machine give files of their own.
  static constexpr std::array<std::string_view, 20> kReserved = {
      "BAS", "EXE", "COM", "BAT", "OVL", "VLT", "CAL", "T01", "DAT", "DAA",
      "BAK", "BIN", "INC", "NDX", "NDD", "PRT", "PS",  "CFG", "ICO", "ZIP"};
  // Longer names keep three characters: walnut gives WAL. A three-letter name on the list loses
  // its last letter to a leading underscore: bat gives _BA.
  std::string u = userName;
  if (u.size() > 3) {
    u = LeftText(u, 3);
  } else if (u.size() == 3) {
    // Compared in upper case, as the extension is used, so that "bat" is
    // caught as well as "BAT".
    if (std::find(kReserved.begin(), kReserved.end(), UpperCase(u)) != kReserved.end())
      u = "_" + LeftText(u, 2);
  }
  return UpperCase(u);
}

CustomChartList LoadCustomCharts(const std::string& userName) {
  CustomChartList list;
  std::vector<IndexEntry> entries = ReadIndexEntries(UserIndexName(userName));
  // The cut comes before the Exercise entries are skipped, so those count towards the limit.
  if (entries.size() > static_cast<size_t>(kMaxCustomCharts)) entries.resize(kMaxCustomCharts);
  for (IndexEntry& e : entries) {
    if (LeftText(e.title, 8) == "Exercise") continue;
    list.charts.push_back(CustomChart{std::move(e.stem), ShowCommas(e.title)});
  }
  list.extension = ChartExtension(userName);
  return list;
}

std::string CustomChartFile(const std::string& stem, const std::string& extension) {
  return stem + "." + extension;
}

std::string CustomExerciseFile(const std::string& extension) { return "EXERCISE." + extension; }

}  // namespace velt
