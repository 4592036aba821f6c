/*
 * Reads a chart file into a header line and raw item lines, writes it back whole, and checks or
 * builds the text that may go into it. Loading keeps the item lines as they stand and notes only
 * how many fail to rejoin to the same text and whether the file held too many.
 * NeedsConfirmBeforeSave turns those two findings into one answer, to be asked for before
 * SaveChartFile replaces the file. ItemProblem and CopiedItem both take their column widths from
 * the one table of field shapes.
 */
#include "velt/dishkit/chartfile.h"

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

const std::array<FieldShape, kItemFields> kShapes = {{
    {"ITEM", "item name", 20, false},
    {"DESCR1", "first description", 19, false},
    {"DESCR2", "second description", 19, false},
    {"QUA", "portion quantity", kQuaWidth, true},
    {"UNITS", "portion unit", 8, false},
    {"CALS", "calories", kWholeColumnWidth, true},
    {"PRO", "protein, g", kNutrientWidth, true},
    {"CRB", "carbohydrate, g", kNutrientWidth, true},
    {"FAT", "fat, g", kNutrientWidth, true},
    {"CHL", "cholesterol, mg", kNutrientWidth, true},
    {"SOD", "sodium, mg", kWholeColumnWidth, true},
    {"POT", "potassium, mg", kWholeColumnWidth, true},
    {"FIB", "dietary fibre, g", kFibWidth, true},
}};

}  // namespace

const std::array<FieldShape, kItemFields>& ItemFieldShapes() { return kShapes; }

ChartFile LoadChartFile(const std::string& fileName) {
  ChartFile chart;
  chart.fileName = fileName;
  std::string name = fileName;
  if (!FileExists(name)) return chart;
  chart.found = true;
  // Room for the header, kMaxChartItems items and one line more; that extra line shows that the
  // chart is overfull, and is then cut off.
  std::vector<std::string> lines = ReadLines(name, kMaxChartItems + 2);
  if (!lines.empty()) chart.header = lines.front();
  if (lines.size() > static_cast<size_t>(kMaxChartItems) + 1) {
    chart.overfull = true;
    lines.resize(kMaxChartItems + 1);
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    // A line that does not come back the same from splitting and joining is counted but still kept
    // as read, so a save does not reshape it.
    if (JoinItemLine(SplitItemLine(lines[i])) != lines[i]) ++chart.unreadable;
    chart.items.push_back(lines[i]);
  }
  return chart;
}

bool IsFoodChartFile(const std::string& fileName) {
  std::string name = fileName;
  if (!FileExists(name)) return false;
  std::vector<std::string> lines = ReadLines(name, 2);
  // A file with no item line yet passes; otherwise the first item line must begin with the first
  // field marker.
  return lines.size() < 2 || (!lines[1].empty() && lines[1][0] == static_cast<char>(kFieldMarkers[0]));
}

bool NeedsConfirmBeforeSave(const ChartFile& chart) { return chart.overfull || chart.unreadable > 0; }

void SaveChartFile(const ChartFile& chart) {
  std::vector<std::string> lines;
  lines.reserve(chart.items.size() + 1);
  lines.push_back(chart.header);
  lines.insert(lines.end(), chart.items.begin(), chart.items.end());
  ReplaceFileLines(chart.fileName, lines);
}

std::string NewChartHeader(const std::string& title) { return StoredField("VELTRAM custom food chart - " + title); }

std::string StoredField(const std::string& typed) {
  std::string out;
  for (char c : StoreCommas(typed)) {
    auto b = static_cast<unsigned char>(c);
    // The comma code has a test of its own, so it passes whatever its value; other bytes outside
    // 32 to 126 are dropped without notice.
    if (c == kCommaCode || (b >= 32 && b < 127)) out += c;
  }
  return out;
}

// Returns the first problem found, or an empty text. `where` is set before each check, so on a
// problem it names the field at fault; after a clean pass it is left at the last field.
std::string ItemProblem(const ItemFields& fields, bool exercise, int* where) {
  int unused = 0;
  if (!where) where = &unused;
  *where = field::Item;
  if (exercise && fields[field::Item] != kExerciseItem) return "An exercise item is named Exercise.";
  if (TrimLeading(fields[field::Item]).empty()) return "Please give the item a name.";
  for (int k = 0; k < kItemFields; ++k) {
    *where = k;
    const FieldShape& f = kShapes[static_cast<size_t>(k)];
    const std::string& v = fields[static_cast<size_t>(k)];
    // A value that changes on the way to its shown form and back holds something storing would
    // drop or alter.
    if (StoredField(ShowCommas(v)) != v) return std::string(f.heading) + " holds a character a chart cannot store.";
    if (static_cast<int>(v.size()) > f.width)
      return std::string(f.heading) + " takes at most " + std::to_string(f.width) + " characters.";
    if (f.number && !v.empty() && !IsSignedDecimal(v)) return std::string(f.heading) + " must be a number.";
  }
  return "";
}

std::string CopiedItem(const std::string& line, const std::string& factor, std::string& problem) {
  problem.clear();
  if (!IsSignedDecimal(factor) || NumericValue(factor) <= 0) {
    problem = "The factor must be a number above 0.";
    return "";
  }
  ValueWarning warning;
  ItemFields f = SplitItemLine(ScaleItemLine(line, factor, warning));
  // One value too wide for its column gives up the whole copy; an empty result always comes with
  // `problem` filled in.
  if (warning.raised) {
    problem = "A scaled value does not fit its column.";
    return "";
  }
  // A custom chart keeps its texts within their columns.
  for (int k : {field::Item, field::Descr1, field::Descr2, field::Units})
    f[static_cast<size_t>(k)] = LeftText(f[static_cast<size_t>(k)], kShapes[static_cast<size_t>(k)].width);
  return JoinItemLine(f);
}

}  // namespace velt
