#include "velt/counter/calfiles.h"

#include <algorithm>
#include <new>

#include "velt/counter/memorywindows.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

constexpr size_t kDateLength = 8;  // yy/mm/dd

// Only a day header opens a day block.  A line that is neither a header
// nor an entry (a chart line without its item marker, say) opens nothing
// and adds nothing: every reader passes over it, so the entries after it
// stay in their day.
bool OpensBlock(std::string_view line) { return IsDayHeader(line); }

// The list entries of the block whose header is lines[header]: up to the
// next day header, lines that are no entry passed over.
size_t EntriesOfBlock(const std::vector<std::string>& lines, size_t header, std::vector<std::string>* out) {
  size_t n = 0;
  for (size_t j = header + 1; j < lines.size() && !OpensBlock(lines[j]); ++j) {
    if (!IsListEntry(lines[j])) continue;
    ++n;
    if (out) out->push_back(lines[j]);
  }
  return n;
}

size_t BytesOf(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const auto& l : lines) n += l.size() + 2;
  return n;
}

// The whole calorie list file, or bad_alloc when it is bigger than the
// step may hold.
std::vector<std::string> ReadCalorieFile(const CounterState& st, const std::string& cal) {
  long size = FileSize(cal);
  if (size > 0 && static_cast<size_t>(size) > st.calorieMemoryBytes) throw std::bad_alloc();
  return ReadLines(cal);
}

// The line limit: while the file holds kLineLimit lines or more, its first
// day block (every line before its second day header) is dropped.  A first
// block that alone reaches the limit, or is the only block left, keeps its
// header and loses its oldest entries (those just after the header), as
// many as the file must lose to hold kLineLimit - 1 lines; entries before
// the first header, which belong to no day, go first.  Returns true when
// lines were dropped.
bool EnforceLineLimit(std::vector<std::string>& lines) {
  const size_t limit = kLineLimit;
  bool changed = false;
  while (lines.size() >= limit) {
    changed = true;
    size_t first = lines.size(), second = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!OpensBlock(lines[i])) continue;
      if (first == lines.size()) {
        first = i;
      } else {
        second = i;
        break;
      }
    }
    if (first == lines.size()) {  // no day header at all: keep the newest lines
      lines.erase(lines.begin(), lines.end() - static_cast<long>(limit - 1));
      break;
    }
    if (first > 0) {
      lines.erase(lines.begin(), lines.begin() + static_cast<long>(first));
      continue;
    }
    size_t blockLines = second;  // header and entries of the first block
    if (second < lines.size() && blockLines < limit) {
      lines.erase(lines.begin(), lines.begin() + static_cast<long>(second));
      continue;
    }
    size_t drop = std::min(lines.size() - (limit - 1), blockLines - 1);
    lines.erase(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(drop));
  }
  return changed;
}

void ShowMemoryFigures(CounterState& st) {
  if (st.ShowMemory) ShowFreeMemoryBox(st.con);
}

void ClearTables(CounterState& st) {
  st.DateTable.clear();
  st.DateLineTable.clear();
  st.LineTable.clear();
}

std::string UserFile(const CounterState& st, const char* extension) {
  return PerUserFileName(st.UserName, extension);
}

}  // namespace

std::string CalorieFileName(const CounterState& st) { return UserFile(st, ".CAL"); }
std::string WorkingFileName(const CounterState& st) { return UserFile(st, ".T01"); }
std::string SetAsideFileName(const CounterState& st) { return UserFile(st, ".CAK"); }

bool RecallDay(CounterState& st) { return RecallDay(st, st.CounterDate, DateOrder::Shown); }

std::vector<std::string> DayBlock(const CounterState& st, std::string_view date, DateOrder form) {
  std::string d = form == DateOrder::Shown ? ToStoredDate(date) : std::string(date);
  std::string cal = CalorieFileName(st);
  std::vector<std::string> block;
  if (!d.empty() && FileExists(cal)) {
    std::vector<std::string> lines = ReadLines(cal);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (!OpensBlock(line) || LeftText(line, kDateLength) != d) continue;
      block.push_back(line);
      EntriesOfBlock(lines, i, &block);
      break;
    }
  }
  return block;
}

bool RecallDay(CounterState& st, std::string_view date, DateOrder form) {
  std::string working = WorkingFileName(st);
  std::vector<std::string> block = DayBlock(st, date, form);
  if (!block.empty() && block[0].size() > kDateLength)
    st.CounterWeight = HeaderWeight(block[0]);
  if (block.empty()) {
    RemoveFile(working);
    return false;
  }
  ReplaceFileLines(working, block);
  return true;
}

void SaveWorkingList(CounterState& st) {
  std::string working = WorkingFileName(st);
  if (FileExists(working)) {
    std::vector<std::string> list = ReadLines(working);
    // "temp" is a copy of the working list as it stood; the list itself
    // stays in the working list file until the calorie list file holds it.
    // Nothing reads the copy back: it waits on no disk.
    ReplaceScratchFileLines(kSaveCopyFile, list);
    if (list.empty()) list.emplace_back();
    list[0] = LeftText(list[0], kDateLength) + "," + st.CounterWeight;
    ReplaceFileLines(working, list);
    std::string cal = CalorieFileName(st);
    if (FileExists(cal)) {
      std::vector<std::string> lines = ReadLines(cal);
      lines.insert(lines.end(), list.begin(), list.end());
      ReplaceFileLines(cal, lines);
      RemoveFile(working);
    } else {
      RenameFile(working, cal);
    }
  }
  RebuildDateLists(st);
  SortCalorieFile(st);
}

void TakeDayWeights(CounterState& st, const std::map<std::string, std::string>& weights) {
  std::string cal = CalorieFileName(st);
  if (weights.empty() || !FileExists(cal)) return;
  // The lines the rebuild just read, when it could hold them (the table
  // then follows the change); else the file.
  std::vector<std::string> read;
  if (st.LineTable.empty()) read = ReadLines(cal);
  std::vector<std::string>& lines = st.LineTable.empty() ? read : st.LineTable;
  bool changed = false;
  for (std::string& line : lines) {
    if (!OpensBlock(line)) continue;
    auto it = weights.find(LeftText(line, kDateLength));
    if (it == weights.end()) continue;
    if (HeaderWeight(line) == it->second) continue;
    line = LeftText(line, kDateLength) + "," + it->second;
    changed = true;
  }
  if (changed) ReplaceFileLines(cal, lines);
}

int RebuildDateLists(CounterState& st) {
  ClearTables(st);
  std::string cal = CalorieFileName(st);
  if (FileExists(cal)) {
    try {
      std::vector<std::string> lines = ReadCalorieFile(st, cal);
      if (EnforceLineLimit(lines)) ReplaceFileLines(cal, lines);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!OpensBlock(lines[i])) continue;
        st.DateTable.push_back(LeftText(lines[i], kDateLength));
        st.DateLineTable.push_back(static_cast<int>(i) + 1);
      }
      st.LineTable = std::move(lines);

      std::vector<std::string> dateCounts;
      for (size_t k = 0; k < st.DateTable.size(); ++k) {
        size_t header = static_cast<size_t>(st.DateLineTable[k]) - 1;
        size_t entries = EntriesOfBlock(st.LineTable, header, nullptr);
        dateCounts.push_back(st.DateTable[k] + "," + DecimalText(static_cast<double>(entries)));
      }
      // Made again from the calorie list file at every start and save,
      // and deleted at every start before anything reads them: scratch.
      ReplaceScratchFileLines(kDateListFile, st.DateTable);
      ReplaceScratchFileLines(kDateCountFile, dateCounts);
    } catch (const std::bad_alloc&) {
      ClearTables(st);
      ShowRebuildMemoryWindow(st.con);
    }
  }
  ShowMemoryFigures(st);
  return static_cast<int>(st.DateTable.size());
}

void SortCalorieFile(CounterState& st) {
  const size_t n = st.DateTable.size();
  if (n > 0) {
    try {
      // The sort holds the file twice: as read and as rewritten.
      if (2 * BytesOf(st.LineTable) > st.calorieMemoryBytes) throw std::bad_alloc();
      struct Block {
        std::string date;
        size_t begin, end;  // 0-based line range in the line table
      };
      std::vector<Block> blocks;
      size_t firstKept = n > static_cast<size_t>(kMaxDaysKept) ? n - kMaxDaysKept : 0;
      for (size_t k = firstKept; k < n; ++k) {
        bool laterOfSameDate = false;
        for (size_t j = k + 1; j < n; ++j)
          if (st.DateTable[j] == st.DateTable[k]) laterOfSameDate = true;
        if (laterOfSameDate) continue;
        size_t begin = static_cast<size_t>(st.DateLineTable[k]) - 1;
        size_t end = k + 1 < n ? static_cast<size_t>(st.DateLineTable[k + 1]) - 1 : st.LineTable.size();
        blocks.push_back({st.DateTable[k], std::min(begin, st.LineTable.size()),
                          std::min(end, st.LineTable.size())});
      }
      std::stable_sort(blocks.begin(), blocks.end(),
                       [](const Block& a, const Block& b) { return a.date < b.date; });
      std::vector<std::string> sorted;
      sorted.reserve(st.LineTable.size());
      for (const Block& b : blocks)
        sorted.insert(sorted.end(), st.LineTable.begin() + static_cast<long>(b.begin),
                      st.LineTable.begin() + static_cast<long>(b.end));
      if (sorted != st.LineTable) ReplaceFileLines(CalorieFileName(st), sorted);
    } catch (const std::bad_alloc&) {
      ShowSortMemoryWindow(st.con);
    }
  }
  ShowMemoryFigures(st);
}

void EraseDayEntries(CounterState& st, std::string d) {
  d = TrimLeading(d);
  std::string cal = CalorieFileName(st);
  if (FileExists(cal)) {
    std::vector<std::string> lines = ReadLines(cal);
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    bool erasing = false;
    for (const std::string& raw : lines) {
      std::string line = TrimLeading(raw);
      if (IsDayHeader(line)) {
        erasing = LeftText(line, kDateLength) == d;
        kept.push_back(std::move(line));
      } else if (!erasing) {
        kept.push_back(std::move(line));
      }
    }
    ReplaceFileLines(cal, kept);
  }
  RemoveFile(kEraseScratchFile);
  std::string working = WorkingFileName(st);
  if (FileExists(working)) {
    std::vector<std::string> first = ReadLines(working, 1);
    if (!first.empty() && LeftText(first[0], kDateLength) == d) RemoveFile(working);
  }
}

}  // namespace velt
