#include "velt/counter/tagging.h"

#include "velt/charts/foodtable.h"
#include "velt/counter/calfiles.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

constexpr char kFrameLine = '\xBA';
constexpr int kPromptCol = 48;

struct TagRecord {
  int page = 0, line = 0;
  std::string factor;
};

// A record is page, comma, line, comma, factor text; blanks around the
// numbers are allowed.
TagRecord ParseTagRecord(const std::string& text) {
  TagRecord r;
  size_t first = text.find(',');
  size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  r.page = IntegerValue(text.substr(0, first));
  if (first != std::string::npos) r.line = IntegerValue(text.substr(first + 1, second - first - 1));
  if (second != std::string::npos) r.factor = text.substr(second + 1);
  return r;
}

std::string TagRecordText(int page, int line, const std::string& factor) {
  return DecimalText(page) + "," + DecimalText(line) + "," + factor;
}

std::vector<std::string> ReadTagList() {
  std::string name = kTagListFile;
  if (!FileExists(name)) return {};
  return ReadLines(name);
}

int ListAttr(const CounterState& st) { return PairAttr(st.con, 0, 7); }
int MarkAttr(const CounterState& st) { return PairAttr(st.con, 7, 1); }

void WriteFrameByte(CounterState& st, int row) { QPRINT(st.con, row, 1, std::string(1, kFrameLine), ListAttr(st)); }
void WriteTagMark(CounterState& st, int row) {
  QPRINT(st.con, row, 1, std::string(1, static_cast<char>(kTagMark)), MarkAttr(st));
}

// The text colours of the console, put back when the field is done.
struct TextColours {
  Console& con;
  int fg, bg;
  explicit TextColours(Console& c) : con(c), fg(c.textFg), bg(c.textBg) {}
  TextColours(const TextColours&) = delete;
  TextColours& operator=(const TextColours&) = delete;
  ~TextColours() { SetTextColours(con, fg, bg); }
};

bool IsDigitOrPoint(unsigned char k) { return (k >= '0' && k <= '9') || k == '.'; }

}  // namespace

void ShowTagMarks(CounterState& st, int page) {
  for (const std::string& text : ReadTagList()) {
    TagRecord r = ParseTagRecord(text);
    if (r.page == page && r.line >= 1 && r.line <= kPageLines) WriteTagMark(st, kFirstItemRow - 1 + r.line);
  }
}

void ToggleTag(CounterState& st, BrowseState& b, int line, int page) {
  // A line past the last item holds nothing to tag (an empty chart has its
  // bar on an empty line 1).
  if (BrowseState::ItemNumber(page, line) > b.ItemCount()) return;
  // Nor does a chart line without its item marker (shown as a blank row):
  // in a day's list it would be neither a header nor an entry.
  if (!IsListEntry(b.ItemAt(page, line))) return;
  Console& con = st.con;
  int row = kFirstItemRow - 1 + line;
  if (static_cast<unsigned char>(ScreenText(con, row, 1, 1)[0]) == kTagMark) {
    WriteFrameByte(st, row);
    RemoveTag(page, line);
    ParkCursor(con);
    return;
  }
  WriteTagMark(st, row);
  ShowFactorPrompt(st);
  bool exercise = b.rows[static_cast<size_t>(line - 1)][field::Item] == "Exercise";
  std::string factor = ScaleFactorField(st, kPromptRow, kFactorColumn, kFactorWidth, kDefaultFactor,
                                        exercise ? FactorSteps::Ones : FactorSteps::Tenths);
  // A field cleared (or holding only blanks) tags nothing: its factor
  // would be stored empty, which counts as 0.
  if (WithoutBlanks(factor).empty()) {
    WriteFrameByte(st, row);
    RemoveTag(page, line);
  } else {
    AddTag(page, line, factor);
  }
  RestoreBottomFrame(st);
  ParkCursor(con);
}

// The tag list is rewritten whole rather than appended to, so that a last
// record left without its line end by a crash never runs into the new one.
// It is scratch (the tags reach the working list file when the chart is
// left), so a tag waits on no disk.
void AddTag(int page, int line, const std::string& factor) {
  std::vector<std::string> records = ReadTagList();
  records.push_back(TagRecordText(page, line, factor));
  ReplaceScratchFileLines(kTagListFile, records);
}

void RemoveTag(int page, int line) {
  std::vector<std::string> records = ReadTagList();
  if (records.empty()) return;
  std::vector<std::string> kept;
  for (const std::string& text : records) {
    TagRecord r = ParseTagRecord(text);
    if (r.page != page || r.line != line) kept.push_back(text);
  }
  if (kept.size() == records.size()) return;
  if (kept.empty()) RemoveFile(kTagListFile);
  else ReplaceScratchFileLines(kTagListFile, kept);
}

void TransferTags(CounterState& st, const BrowseState& b) {
  std::vector<std::string> records = ReadTagList();
  if (records.empty()) return;
  std::vector<std::string> entries;
  for (const std::string& text : records) {
    TagRecord r = ParseTagRecord(text);
    // A record naming no item of the chart (a page past its last, as a
    // broken or foreign tag list may hold) adds nothing.
    int pages = (b.ItemCount() + kPageLines - 1) / kPageLines;
    if (r.line < 1 || r.line > kPageLines || r.page < 1 || r.page > pages) continue;
    int k = BrowseState::ItemNumber(r.page, r.line);
    if (k > b.ItemCount()) continue;
    if (!IsListEntry(b.ItemAt(r.page, r.line))) continue;  // no item line: nothing to list
    entries.push_back(JoinListEntry(b.ItemAt(r.page, r.line), WithoutBlanks(r.factor)));
  }
  if (!entries.empty()) {
    // The day's list with the new entries after it replaces the list in one
    // step: a failure leaves it as it was, and a last line a crash left
    // without its line end stays a line of its own.
    std::string working = WorkingFileName(st);
    std::vector<std::string> list;
    if (FileExists(working)) list = ReadLines(working);
    else list.push_back(ToStoredDate(st.CounterDate) + "," + st.CounterWeight);
    list.insert(list.end(), entries.begin(), entries.end());
    ReplaceFileLines(working, list);
  }
  // Only once the items stand in the working list file: a failure before
  // this leaves the tag list, which the next browse clears.
  RemoveFile(kTagListFile);
}

void ClearTagList() {
  RemoveFile(kTagListFile);
  RemoveFile(kTagScratchFile);
}

void ShowFactorPrompt(CounterState& st) {
  QPRINT(st.con, kPromptRow, kPromptCol, "SCALE FACTOR =   ", MarkAttr(st));
  QPRINT(st.con, kPromptRow, kFactorColumn, std::string(kFactorWidth, ' '), MarkAttr(st));
}

void RestoreBottomFrame(CounterState& st) {
  QPRINT(st.con, kPromptRow, kPromptCol, std::string(14, '\xCD') + "\xCA" + std::string(2, '\xCD'), ListAttr(st));
  QPRINT(st.con, kPromptRow, kFactorColumn, "\xCD\xCA\xCD\xCD\xCD", ListAttr(st));
}

// Up and Down step the factor; a step never takes it to 0 or below, so the
// field always shows the factor that will be stored, and stepping down
// stops at the smallest step (.1, or 1 for an exercise while tagging).  A
// step's result is cut to the field's width, as the field shows it.
std::string ScaleFactorField(CounterState& st, int row, int col, int width, const std::string& defaultText,
                             FactorSteps steps) {
  Console& con = st.con;
  TextColours keep(con);
  SetTextPair(con, 7, 1);
  if (row == 0) row = con.cursorRow;
  if (col == 0) col = con.cursorCol;
  EditField f;
  f.row = row;
  f.startCol = col;
  f.maxLen = width;
  f.padToWidth = true;
  f.text = LeftText(defaultText, width);
  PrintAt(con, row, col, f.text);
  f.pos = 1;
  f.col = col;
  f.insert = false;
  const double step = steps == FactorSteps::Ones ? 1 : 0.1;
  const double top = steps == FactorSteps::Ones ? 100 : 10;
  for (;;) {
    ShowCursorAt(con, row, f.col);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (k.key == keys::Esc) {
      f.text = "1";
      f.Redisplay(con);
      con.plat.ShowCursor(false);
      return f.text;
    }
    if (k.key == keys::Enter) {
      con.plat.ShowCursor(false);
      return f.text;
    }
    if (k.key == 0 && (k.scan == keys::Up || k.scan == keys::Down)) {
      double v = NumericValue(f.text);
      double next = k.scan == keys::Up ? (v < top ? v + step : v) : v - step;
      next = ComputedValue(next);
      if (next != v && next > 0) {
        f.text = LeftText(DecimalText(next), width);
        f.Redisplay(con);
      }
      continue;
    }
    if (k.key != 0 && k.key != keys::Backspace && !IsDigitOrPoint(k.key)) continue;
    f.HandleKey(con, k);
  }
}

}  // namespace velt
