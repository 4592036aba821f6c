// The tag list "taglist.dat" of the food list browser: the marks it puts
// on a page, untagging, tagging and the transfer of the tagged items to
// the working list file, whatever a leftover or broken tag list holds.
//
// Input: the tag list, "\n@@\n", the chart (header and item lines),
// "\n@@\n", the page and line to untag, "\n@@\n", a working list file.
#include <algorithm>

#include "fuzzsupport.h"
#include "velt/counter/browser.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/runstate.h"
#include "velt/counter/tagging.h"
#include "velt/headless/headless.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

constexpr const char* kWorking = "ANNA.T01";

// The parts of a record as the tag list's own rule reads them: page and
// line are the numbers before the first and second comma.
struct Record {
  int page = 0, line = 0;
  std::string factor;
};
Record Parse(const std::string& text) {
  Record r;
  size_t a = text.find(','), b = a == std::string::npos ? a : text.find(',', a + 1);
  r.page = IntegerValue(text.substr(0, a));
  if (a != std::string::npos) r.line = IntegerValue(text.substr(a + 1, b == std::string::npos ? b : b - a - 1));
  if (b != std::string::npos) r.factor = text.substr(b + 1);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 4);
  const std::string& tags = parts[0];
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  if (!tags.empty()) scratch.Write(kTagListFile, tags);
  if (!parts[3].empty()) scratch.Write(kWorking, parts[3]);

  HeadlessPlatform machine;
  CounterState st(machine);
  st.UserName = "ANNA";
  st.CounterDate = "12/21/93";
  st.CounterWeight = "150";
  BrowseState b;
  b.fileName = "bev.dat";
  std::vector<std::string> chart = LinesOf(parts[1]);
  if (!chart.empty()) b.items.assign(chart.begin() + 1, chart.end());
  if (b.items.size() > 300) b.items.resize(300);
  b.pageCount = std::max(1, (b.ItemCount() + kPageLines - 1) / kPageLines);

  // Marks go only on the rows the tag list names for the page.
  std::vector<std::string> records = LinesOf(tags);
  for (int page : {1, 2, 20}) {
    CellMemory before = machine.Cells();
    ShowTagMarks(st, page);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        size_t i = static_cast<size_t>((row - 1) * kScreenCols + col - 1);
        if (machine.Cells()[i] == before[i]) continue;
        int line = row - kFirstItemRow + 1;
        bool named = col == 1 && std::any_of(records.begin(), records.end(), [&](const std::string& t) {
          Record r = Parse(t);
          return r.page == page && r.line == line;
        });
        FUZZ_CHECK(named, "a tag mark on a row the tag list does not name");
      }
    }
  }

  // Untagging drops that page and line's records and keeps the others.
  std::vector<std::string> which = LinesOf(parts[2]);
  Record gone = Parse(which.empty() ? "1,1" : which[0]);
  RemoveTag(gone.page, gone.line);
  std::vector<std::string> left = scratch.Has(kTagListFile) ? LinesOf(scratch.Read(kTagListFile)) : std::vector<std::string>{};
  std::vector<std::string> kept;
  for (const std::string& t : records) {
    Record r = Parse(t);
    if (r.page != gone.page || r.line != gone.line) kept.push_back(t);
  }
  FUZZ_CHECK(left == kept, "untagging did not drop exactly the records of its page and line");

  // Tagging appends a record that reads back.
  AddTag(2, 3, "1.5");
  std::vector<std::string> now = LinesOf(scratch.Read(kTagListFile));
  FUZZ_CHECK(!now.empty(), "a tag did not reach the tag list");
  Record added = Parse(now.back());
  FUZZ_CHECK(added.page == 2 && added.line == 3 && added.factor == "1.5", "a tag record does not read back");

  // The transfer appends one entry a record that names an item (a chart
  // line without its item marker is none).
  std::vector<std::string> before = scratch.Has(kWorking) ? LinesOf(scratch.Read(kWorking)) : std::vector<std::string>{};
  size_t named = 0;
  for (const std::string& t : now) {
    Record r = Parse(t);
    if (r.page >= 1 && r.line >= 1 && r.line <= kPageLines &&
        static_cast<long long>(r.page) * kPageLines - kPageLines + r.line <= b.ItemCount() &&
        b.ItemAt(r.page, r.line).rfind('\x01', 0) == 0)
      ++named;
  }
  TransferTags(st, b);
  FUZZ_CHECK(!scratch.Has(kTagListFile), "the tag list is left after the transfer");
  std::vector<std::string> after = scratch.Has(kWorking) ? LinesOf(scratch.Read(kWorking)) : std::vector<std::string>{};
  size_t header = before.empty() && named > 0 ? 1 : 0;
  FUZZ_CHECK(after.size() == before.size() + header + named, "the transfer did not add one entry a tagged item");
  FUZZ_CHECK(std::equal(before.begin(), before.end(), after.begin()), "the transfer changed the working list's lines");
  for (size_t i = before.size() + header; i < after.size(); ++i) {
    const std::string& entry = after[i];
    FUZZ_CHECK(std::any_of(b.items.begin(), b.items.end(),
                           [&](const std::string& item) { return entry.rfind(item + ",", 0) == 0; }),
               "a transferred entry is no item of the chart");
    FUZZ_CHECK(SplitListEntry(entry).factor.find_first_of(" \t") == std::string::npos,
               "a transferred factor holding a blank");
  }
  scratch.Check();
  for (const std::string& f : scratch.Files()) FUZZ_CHECK(f == kWorking, "the tag list steps made a file: " + f);
  return 0;
}
