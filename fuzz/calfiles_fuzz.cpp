// The calorie list file "<name>.CAL" and the working list file
// "<name>.T01" under the five operations (RecallDay, SaveWorkingList,
// RebuildDateLists, SortCalorieFile, EraseDayEntries) and the silent daily
// sums, in any order the input gives.
//
// Input: the calorie list file, "\n@@\n", the working list file,
// "\n@@\n", the operations: one byte each (its value modulo 5 picks the
// operation, the next byte its date), "\n@@\n", the weight text.
#include <algorithm>
#include <cmath>
#include <map>

#include "fuzzsupport.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/daysums.h"
#include "velt/counter/runstate.h"
#include "velt/headless/headless.h"
#include "velt/lib/dates.h"
#include "velt/lib/text.h"

using namespace velt;
using namespace velt::fuzz;

namespace {

constexpr const char* kCal = "ANNA.CAL";
constexpr const char* kWorking = "ANNA.T01";

// Only a day header opens a block; a line that is neither a header nor an
// entry belongs to the block it stands in and is no entry of it.
bool OpensBlock(const std::string& line) { return line.size() >= 3 && line[2] == '/'; }
bool IsEntry(const std::string& line) { return !line.empty() && static_cast<unsigned char>(line[0]) == 0x01; }

std::vector<std::string> FileLines(const std::string& name) {
  Scratch& scratch = Scratch::Get();
  return scratch.Has(name) ? LinesOf(scratch.Read(name)) : std::vector<std::string>{};
}

// The blocks of a calorie list file.
using Blocks = std::vector<std::vector<std::string>>;
Blocks BlocksOf(const std::vector<std::string>& lines) {
  Blocks blocks;
  for (const std::string& l : lines) {
    if (OpensBlock(l)) blocks.emplace_back();
    if (!blocks.empty()) blocks.back().push_back(l);  // entries before the first header are no day's
  }
  return blocks;
}

std::string DateOf(const std::vector<std::string>& block) { return block.empty() ? "" : block[0].substr(0, 8); }

// A date for an operation: one of the file's own, or one no block has.
std::string PickDate(const std::vector<std::string>& cal, unsigned char b) {
  std::vector<std::string> dates;
  for (const std::string& l : cal)
    if (OpensBlock(l)) dates.push_back(l.substr(0, 8));
  if (dates.empty() || b % 4 == 3) return b % 2 ? "93/12/21" : "12/21/93";
  return dates[b % dates.size()];
}

void CheckRebuild(CounterState& st, const std::vector<std::string>& before) {
  Scratch& scratch = Scratch::Get();
  std::vector<std::string> cal = FileLines(kCal);
  if (!scratch.Has(kCal)) {
    FUZZ_CHECK(st.DateTable.empty(), "dates of a missing calorie list file");
    return;
  }
  FUZZ_CHECK(cal.size() < static_cast<size_t>(kLineLimit), "the calorie list file holds the line limit or more");
  if (before.size() < static_cast<size_t>(kLineLimit)) FUZZ_CHECK(cal == before, "a file below the line limit was changed");
  // What is dropped is the oldest lines: the file's last lines stay.
  if (!cal.empty() && before.size() >= cal.size())
    FUZZ_CHECK(std::equal(cal.begin() + 1, cal.end(), before.end() - static_cast<long>(cal.size()) + 1) &&
                   std::find(before.begin(), before.end(), cal[0]) != before.end(),
               "the line limit dropped lines other than the oldest");
  // Entries before the first header belong to no day and are not counted.
  std::vector<std::string> dates;
  size_t entries = 0;
  for (const std::string& l : cal) {
    if (OpensBlock(l))
      dates.push_back(l.substr(0, 8));
    else if (!dates.empty() && IsEntry(l))
      ++entries;
  }
  FUZZ_CHECK(st.DateTable == dates, "the date table is not the file's headers");
  FUZZ_CHECK(FileLines("datelist.dat") == dates, "datelist.dat is not the date table");
  size_t counted = 0;
  std::vector<std::string> counts = FileLines("dtlst3.dat");
  FUZZ_CHECK(counts.size() == dates.size(), "dtlst3.dat does not hold one line a block");
  for (const std::string& c : counts) counted += static_cast<size_t>(NumericValue(c.substr(c.rfind(',') + 1)));
  FUZZ_CHECK(counted == entries, "the entry counts do not add up to the file's entries");
}

void CheckSort(const std::vector<std::string>& before) {
  std::vector<std::string> cal = FileLines(kCal);
  Blocks in = BlocksOf(before), out = BlocksOf(cal);
  FUZZ_CHECK(out.size() <= static_cast<size_t>(kMaxDaysKept), "more than 14 days after the sort");
  for (size_t i = 1; i < out.size(); ++i)
    FUZZ_CHECK(DateOf(out[i - 1]) < DateOf(out[i]), "days not in ascending order, or a date twice, after the sort");
  // Each block is the last block of its date, unchanged.
  for (const auto& b : out) {
    auto last = std::find_if(in.rbegin(), in.rend(), [&](const auto& x) { return DateOf(x) == DateOf(b); });
    FUZZ_CHECK(last != in.rend() && *last == b, "a block after the sort is not the last of its date");
  }
  // The newest days stay: every date among the last 14 headers is kept.
  size_t first = in.size() > static_cast<size_t>(kMaxDaysKept) ? in.size() - kMaxDaysKept : 0;
  for (size_t i = first; i < in.size(); ++i) {
    bool kept = std::any_of(out.begin(), out.end(), [&](const auto& b) { return DateOf(b) == DateOf(in[i]); });
    FUZZ_CHECK(kept, "a day among the newest 14 was dropped by the sort");
  }
}

void CheckRecall(bool made, const std::vector<std::string>& cal, const std::string& d) {
  Scratch& scratch = Scratch::Get();
  FUZZ_CHECK(made == scratch.Has(kWorking), "RecallDay's answer and the working list file differ");
  if (!made) return;
  std::vector<std::string> t01 = FileLines(kWorking);
  Blocks blocks = BlocksOf(cal);
  // The first header of the date opens the block recalled: the header and
  // the block's entries, what is neither left out.
  auto it = std::find_if(cal.begin(), cal.end(),
                         [&](const std::string& l) { return OpensBlock(l) && l.substr(0, 8) == d; });
  FUZZ_CHECK(it != cal.end(), "a working list file recalled for a date the file does not hold");
  std::vector<std::string> block{*it};
  for (++it; it != cal.end() && !OpensBlock(*it); ++it)
    if (IsEntry(*it)) block.push_back(*it);
  FUZZ_CHECK(t01 == block, "the recalled working list is not the date's block");
}

void CheckErase(const std::vector<std::string>& before, const std::string& d) {
  std::vector<std::string> cal = FileLines(kCal);
  std::vector<std::string> expected;
  bool erasing = false;
  for (const std::string& raw : before) {
    std::string l = TrimLeading(raw);
    if (l.size() >= 3 && l[2] == '/') {
      erasing = l.substr(0, 8) == d;
      expected.push_back(l);
    } else if (!erasing) {
      expected.push_back(l);
    }
  }
  if (!before.empty()) FUZZ_CHECK(cal == expected, "erasing a day did not keep exactly the other lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitInput(data, size, 4);
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  if (!parts[0].empty()) scratch.Write(kCal, parts[0]);
  if (!parts[1].empty()) scratch.Write(kWorking, parts[1]);

  HeadlessPlatform machine;
  CounterState st(machine);
  st.UserName = "ANNA";
  st.CounterDate = "12/21/93";
  st.CounterWeight = LinesOf(parts[3]).empty() ? "150" : LinesOf(parts[3])[0];
  const std::string& ops = parts[2];
  for (size_t i = 0; i < ops.size() && i < 24; ++i) {
    unsigned char op = static_cast<unsigned char>(ops[i]);
    unsigned char arg = i + 1 < ops.size() ? static_cast<unsigned char>(ops[i + 1]) : 0;
    std::vector<std::string> cal = FileLines(kCal);
    switch (op % 5) {
      case 0: {
        std::string d = PickDate(cal, arg);
        bool stored = d.size() >= 3 && d[2] == '/' && d != "12/21/93";
        std::string wanted = stored ? d : ToStoredDate(d);
        std::string weight = st.CounterWeight;
        bool made = RecallDay(st, d, stored ? DateOrder::Stored : DateOrder::Shown);
        if (!scratch.Has(kCal)) FUZZ_CHECK(!made, "a day recalled without a calorie list file");
        CheckRecall(made, cal, wanted);
        if (!made) FUZZ_CHECK(st.CounterWeight == weight, "a failed recall changed the weight");
        break;
      }
      case 1: {
        std::vector<std::string> t01 = FileLines(kWorking);
        SaveWorkingList(st);
        FUZZ_CHECK(!scratch.Has(kWorking), "the working list file is left after a save");
        // A working list of one day block is the calorie list file's block
        // of its date afterwards, with the day's weight in its header.
        bool oneBlock = !t01.empty() && OpensBlock(t01[0]) &&
                        std::none_of(t01.begin() + 1, t01.end(), [](const std::string& l) { return OpensBlock(l); });
        if (oneBlock && cal.size() + t01.size() < static_cast<size_t>(kLineLimit)) {
          std::vector<std::string> block = t01;
          block[0] = block[0].substr(0, 8) + "," + st.CounterWeight;
          Blocks now = BlocksOf(FileLines(kCal));
          bool found = std::find(now.begin(), now.end(), block) != now.end();
          FUZZ_CHECK(found, "the saved working list is not the calorie list file's block of its date");
        }
        break;
      }
      case 2:
      case 3: {
        RebuildDateLists(st);
        CheckRebuild(st, cal);
        std::vector<std::string> rebuilt = FileLines(kCal);
        SortCalorieFile(st);
        CheckSort(rebuilt);
        break;
      }
      case 4: {
        std::string d = PickDate(cal, arg);
        EraseDayEntries(st, d);
        CheckErase(cal, TrimLeading(d).substr(0, 8));
        break;
      }
    }
    ClearSums(st);
    ComputeDaySums(st, 1);
    for (const std::string* sum : {&st.sums.FoodCalories, &st.sums.Protein, &st.sums.Sodium, &st.sums.ExerciseCalories})
      FUZZ_CHECK(std::isfinite(NumericValue(*sum)), "a day sum that is no number");
    scratch.Check();
    for (const std::string& f : scratch.Files())
      FUZZ_CHECK(f == kCal || f == kWorking || f == "datelist.dat" || f == "dtlst3.dat" || f == "temp",
                 "an operation made a file: " + f);
  }
  return 0;
}
