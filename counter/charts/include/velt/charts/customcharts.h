// Chart index files and custom food charts.  A chart index lists food
// charts, one entry line each: byte 0Eh, the chart's file stem, byte 0Fh,
// the menu title (commas stored as the comma code), byte 10h; every other
// line is ignored, so an index may carry comments and blank lines.
// "<name>.NDX" lists a user's custom charts (stem + "." + his chart
// extension), "generic.NDX" the standard charts (stem + ".dat").
//
// No screen code: the calorie counter reads indexes here and the food
// table editor writes them with the same entry line rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

inline constexpr char kIndexEntryStart = '\x0E';
inline constexpr char kIndexStemEnd = '\x0F';
inline constexpr char kIndexTitleEnd = '\x10';

// The custom chart menu lists at most this many of a user's charts.
inline constexpr int kMaxCustomCharts = 20;
// An index is read up to this many lines; lines past it are not read.
inline constexpr std::size_t kMaxIndexLines = 2000;

inline constexpr const char* kGenericIndex = "generic.NDX";
inline constexpr const char* kStandardChartExtension = "dat";

// One entry of a chart index, title as stored (comma code kept).
struct IndexEntry {
  std::string stem;
  std::string title;
  bool operator==(const IndexEntry&) const = default;
};

// The entry of an index line, or nothing for a line that is not one: a
// line that does not begin with 0Eh, and a line without 0Fh (it names no
// file).  The title runs from 0Fh to the first 10h after it, or to the end
// of the line when there is none.
std::optional<IndexEntry> ParseIndexEntry(std::string_view line);

// True for a stem the index may name: 1 to 8 characters, printable, and
// none of blank . / \ : * ? " < > | , or a marker byte, so that stem + "."
// + extension is a plain file of the current directory.
bool IsIndexStem(std::string_view stem);

// The entry line for a chart, without its line end: 0Eh, stem, 0Fh, the
// title with "," stored as the comma code and with line ends and the three
// index marker bytes left out, 10h.  Throws std::invalid_argument for a
// stem IsIndexStem refuses.
std::string IndexEntryLine(const IndexEntry& entry);

// Every entry of an index file in file order (lines past maxLines are not
// read; the menus show at most kMaxIndexLines, a search reads the whole
// index).  An entry whose stem IsIndexStem refuses names no chart
// file of the current directory ("../x", "A.B") and is left out, so no
// menu lists it and no search opens it.  The caller has tested the file
// with FileExists.
std::vector<IndexEntry> ReadIndexEntries(const std::string& fileName, std::size_t maxLines = kMaxIndexLines);

// A user's chart index, "<name>.NDX".
std::string UserIndexName(const std::string& userName);

// The extension shared by a user's custom charts: the first 3 characters
// of the name, upper case; a 3-character name that is a reserved extension
// ("BAT", "EXE" ...) becomes "_" and its first 2 characters.
std::string ChartExtension(const std::string& userName);

// A chart of the custom chart menu: its file stem and its title as shown
// (comma code turned into ",").
struct CustomChart {
  std::string stem;
  std::string title;
  bool operator==(const CustomChart&) const = default;
};

struct CustomChartList {
  std::vector<CustomChart> charts;  // nc = charts.size(), 0 ... 20
  std::string extension;            // the user's chart extension
};

// Reads the user's chart index (the caller has found that it exists).  Of
// the first 20 entries those titled "Exercise..." are left out (the menu
// has an Exercise item of its own); the others keep their order.
CustomChartList LoadCustomCharts(const std::string& userName);

// The file of custom chart `stem`, and the user's own exercise chart.
std::string CustomChartFile(const std::string& stem, const std::string& extension);
std::string CustomExerciseFile(const std::string& extension);

}  // namespace velt
