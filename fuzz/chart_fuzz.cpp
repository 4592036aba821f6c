// A food chart file as the calorie counter reads it, and the file layer
// under every reader: lines read, written and appended come back as they
// were.
//
// Input: the chart file.
#include <algorithm>

#include "fuzzsupport.h"
#include "velt/charts/foodtable.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/itemline.h"

using namespace velt;
using namespace velt::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write("bev.dat", file);

  std::string name = "BEV.DAT";
  bool found = FileExists(name);
  FUZZ_CHECK(found == !file.empty(), "the file test is wrong about the chart");
  FUZZ_CHECK(scratch.Has("bev.dat") == found, "the file test deleted a chart with content, or kept an empty one");
  if (!found) return 0;

  std::vector<std::string> lines = LinesOf(file);
  std::vector<std::string> items = ReadChart(name);
  std::vector<std::string> expected(lines.begin() + 1,
                                    lines.begin() + static_cast<long>(std::min<size_t>(lines.size(), kMaxChartItems + 1)));
  FUZZ_CHECK(items == expected, "the chart's items are not its lines after the header, up to the item store's size");

  // The file layer: what is written is read back; an append adds lines.
  FUZZ_CHECK(ReadLines(name) == lines, "the file layer reads other lines than the file holds");
  ReplaceFileLines("copy.dat", lines);
  FUZZ_CHECK(ReadLines("copy.dat") == lines, "written lines do not read back");
  FUZZ_CHECK(scratch.Read("copy.dat") == BytesOf(lines), "lines are not written each with CR LF");
  AppendLines("COPY.DAT", items);
  std::vector<std::string> both = lines;
  both.insert(both.end(), items.begin(), items.end());
  FUZZ_CHECK(ReadLines("copy.dat") == both, "appended lines do not follow the file's lines");
  RenameFile("copy.dat", "BEV.DAT");
  FUZZ_CHECK(ReadLines(name) == both && !scratch.Has("copy.dat"), "a rename did not replace the chart");
  RemoveFile("Bev.Dat");
  FUZZ_CHECK(scratch.Files().empty(), "a removed file is still there");
  scratch.Check();
  return 0;
}
