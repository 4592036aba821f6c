// Chart index files ("<name>.NDX", "generic.NDX") as the calorie counter
// reads them: the entries, the custom chart list of the menu, and the chart
// files their stems name, which must be plain files of the current
// directory.
//
// Input: the index file, "\n@@\n", the user name (empty: KAROLINE).
#include "velt/charts/customcharts.h"
#include "fuzzsupport.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

bool HoldsIndexMarker(const std::string& s) {
  return s.find_first_of(std::string{kIndexEntryStart, kIndexStemEnd, kIndexTitleEnd, '\r', '\n'}) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 2);
  const std::string& index = parts[0];
  std::string user = LinesOf(parts[1]).empty() ? "KAROLINE" : UpperCase(WithoutBlanks(LinesOf(parts[1])[0]));
  if (!IsUserVisibleName(user) || user.size() > 8) user = "KAROLINE";

  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write(user + ".NDX", index);
  std::string name = UserIndexName(user);
  if (!FileExists(name)) {
    FUZZ_CHECK(index.empty(), "an index with content was not found");
    return 0;
  }

  // The entries are the lines that begin with 0Eh and hold 0Fh after a
  // stem that names a file of this directory.
  std::vector<std::string> lines = LinesOf(index);
  std::vector<IndexEntry> entries = ReadIndexEntries(name);
  size_t expected = 0;
  for (size_t i = 0; i < lines.size() && i < kMaxIndexLines; ++i) {
    const std::string& l = lines[i];
    size_t end = l.find(kIndexStemEnd);
    expected += !l.empty() && l[0] == kIndexEntryStart && end != std::string::npos && IsIndexStem(l.substr(1, end - 1));
  }
  FUZZ_CHECK(entries.size() == expected, "index entries are not the entry lines of the file");

  // An entry written back is read as it was.
  for (const IndexEntry& e : entries) {
    FUZZ_CHECK(IsIndexStem(e.stem), "an entry whose stem names no file here: " + e.stem);
    FUZZ_CHECK(e.title.find(kIndexTitleEnd) == std::string::npos, "a title holding its end byte");
    std::optional<IndexEntry> back = ParseIndexEntry(IndexEntryLine(e));
    FUZZ_CHECK(back.has_value() && back->stem == e.stem, "an entry line does not read back");
    if (!HoldsIndexMarker(e.title) && e.title.find(',') == std::string::npos)
      FUZZ_CHECK(back->title == e.title, "an entry's title does not read back");
  }

  // The custom chart menu: at most 20, no "Exercise" title, and every chart
  // a plain file of this directory that the file test can look for.
  CustomChartList list = LoadCustomCharts(user);
  FUZZ_CHECK(list.charts.size() <= static_cast<size_t>(kMaxCustomCharts), "more than 20 custom charts");
  FUZZ_CHECK(list.extension.size() <= 3 && list.extension == ChartExtension(user), "a chart extension of more than 3");
  for (const CustomChart& c : list.charts) {
    FUZZ_CHECK(c.title.rfind("Exercise", 0) != 0, "an Exercise chart in the custom chart list");
    FUZZ_CHECK(c.title.find(kCommaCode) == std::string::npos, "a title shown with the comma code");
    std::string file = CustomChartFile(c.stem, list.extension);
    FUZZ_CHECK(IsPlainFileName(file) && IsUserVisibleName(file), "a custom chart that is no plain file here: " + file);
    FileExists(file);
  }
  // The search opens stem + ".dat" for every entry of an index.
  for (const IndexEntry& e : entries) {
    std::string file = e.stem + "." + kStandardChartExtension;
    FUZZ_CHECK(IsPlainFileName(file), "an index stem gives no plain file name");
  }
  scratch.Check();
  return 0;
}
