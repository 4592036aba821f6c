#include "velt/counter/browser.h"

#include <algorithm>

#include "velt/charts/foodtable.h"
#include "velt/counter/filemanage.h"
#include "velt/counter/listeditor.h"
#include "velt/counter/tagging.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

std::string BrowseState::ItemAt(int onPage, int onLine) const {
  int k = ItemNumber(onPage, onLine);
  if (onLine < 1 || onLine > kPageLines || k < 1 || k > ItemCount()) return {};
  return items[static_cast<size_t>(k - 1)];
}

namespace {

// ---- the list's frame ---------------------------------------------------------

constexpr char kV = '\xBA';  // the frame's vertical line

// Column areas of the list: ITEM, DESCR1, DESCR2, QUA, UNITS, CALS.
constexpr std::array<int, 6> kColumnWidths = {20, 19, 19, 3, 8, 4};

std::string FrameRule(char left, char cross, char right) {
  std::string s(1, left);
  for (size_t i = 0; i < kColumnWidths.size(); ++i) {
    s.append(static_cast<size_t>(kColumnWidths[i]), '\xCD');
    s += i + 1 < kColumnWidths.size() ? cross : right;
  }
  return s;
}

const std::string& TopRule() {
  static const std::string s = FrameRule('\xC9', '\xCB', '\xBB');
  return s;
}
const std::string& HeaderRule() {
  static const std::string s = FrameRule('\xCC', '\xCE', '\xB9');
  return s;
}
const std::string& BottomRule() {
  static const std::string s = FrameRule('\xC8', '\xCA', '\xBC');
  return s;
}
const std::string& HeaderLine() {
  static const std::string s = std::string(1, kV) + "          ITEM      " + kV + "      DESCR1       " + kV +
                               "      DESCR2       " + kV + "QUA" + kV + "  UNITS " + kV + "CALS" + kV;
  return s;
}
const std::string& EmptyRow() {
  static const std::string s = [] {
    std::string r(1, kV);
    for (int w : kColumnWidths) {
      r.append(static_cast<size_t>(w), ' ');
      r += kV;
    }
    return r;
  }();
  return s;
}

// Item row columns.
constexpr int kItemCol = 2, kDescr1Col = 23, kDescr2Col = 43, kQuaCol = 63, kUnitsCol = 67, kCalsCol = 76;
// The column rule that a negative CALS value is written over.
constexpr int kCalsRuleCol = 75;

// Verbose panel columns: the rules and the places of the values on row 2.
constexpr std::array<int, 10> kPanelRules = {28, 32, 41, 46, 51, 56, 61, 66, 71, 76};

const char* kChartMouseStatus = "F1 = help    V = verbose toggle    Left Button = tag item   ESC = quit";
const char* kChartKeysStatus = "F1 = help    V = verbose toggle    Space Bar = tag item     ESC = quit";
const char* kEditorMouseStatus = "F1 = help    Left Button = scale again   V = verbose toggle    ESC = quit";
const char* kEditorKeysStatus = "F1 = help         F2 = scale again       V = verbose toggle    ESC = quit";

const std::array<const char*, 9> kHelpLines = {
    "   Up Arrow        Move bar up one line     ", "   Down Arrow      Move bar down one line   ",
    "   V or v          Toggle Verbose Listing   ", "   Q or q          Quit this Food List      ",
    "   home            Page 1                   ", "   end             Last page                ",
    "   Pg Dn           Next page                ", "   Pg Up           Previous page            ",
    "   Esc             Quit This Food List      ",
};

int ListAttr(const CounterState& st) { return PairAttr(st.con, 0, 7); }
int BarAttr(const CounterState& st) { return PairAttr(st.con, 7, 1); }
int RowOf(int line) { return kFirstItemRow - 1 + line; }

// Writes a field's text after blanking its column area.  Numbers are shown
// as stored, even where they are wider than their column, but nothing is
// written past the screen's right edge into the next row.
void PutField(Console& con, int row, int col, int width, int areaCol, std::string_view text, int attr) {
  QFILL(con, row, areaCol, 1, width, kBlank, attr);
  QPRINT(con, row, col, LeftText(ShowCommas(text), kScreenCols - col + 1), attr);
}

// A numeric field: shown as stored while it fits the room up to the next
// field (or the screen's edge), else the overflow mark in its own column,
// so that the next field never cuts it into another number.
void PutNumber(Console& con, int row, int col, int width, int areaCol, int nextCol, std::string_view text, int attr) {
  int room = nextCol - col;
  bool fits = static_cast<int>(TrimLeading(text).size()) <= room;
  PutField(con, row, col, width, areaCol, NumberInField(text, fits ? room : width), attr);
}

// ---- the browse's screen ------------------------------------------------------

std::string TitleOf(const CounterState& st, const BrowseState& b) {
  if (b.editorMode) return "EDIT " + st.CounterDate + " CALORIE COUNTER LIST FOR " + st.UserName;
  return "FOOD TABLE FILE " + UpperCase(b.fileName);
}

void DrawBrowseScreen(CounterState& st, const BrowseState& b) {
  Console& con = st.con;
  OpenWindow(con, 1, 1, 3, 80, PairAttr(con, 4, 4), 2, 0, 0);
  WriteCentered(con, 1, TitleOf(st, b));
  OpenWindow(con, 5, 1, 19, 80, ListAttr(st), 2, 0, 0);
  int attr = ListAttr(st);
  QPRINT(con, 5, 1, TopRule(), attr);
  QPRINT(con, 6, 1, HeaderLine(), attr);
  QPRINT(con, 7, 1, HeaderRule(), attr);
  for (int line = 1; line <= kPageLines; ++line) QPRINT(con, RowOf(line), 1, EmptyRow(), attr);
  QPRINT(con, kPromptRow, 1, BottomRule(), attr);
  const char* status = b.editorMode ? (con.mouseActive ? kEditorMouseStatus : kEditorKeysStatus)
                                    : (con.mouseActive ? kChartMouseStatus : kChartKeysStatus);
  QPRINTC(con, 24, 1, 80, status, BarAttr(st));
}

void OpenVerbosePanel(CounterState& st) {
  Console& con = st.con;
  int attr = ListAttr(st);
  OpenWindow(con, 1, 1, 5, 80, attr, 2, 0, 0);
  QPRINT(con, 1, 12, "ITEM\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCBQUA\xCB\xCDUNITS\xCD\xCD\xCB" "CALS", attr);
  QPRINT(con, 1, 46, "\xCBPRO\xCD\xCB" "CRB\xCD\xCB" "FAT\xCD\xCB" "CHL\xCD\xCBSOD\xCD\xCBPOT\xCD\xCB" "FIB", attr);
  for (int c : kPanelRules) {
    for (int r = 2; r <= 4; ++r) QPRINT(con, r, c, std::string(1, kV), attr);
    QPRINT(con, 5, c, "\xCA", attr);
  }
}

// The bar item's every field in the verbose panel.
void FillVerbosePanel(CounterState& st, const ItemFields& f) {
  Console& con = st.con;
  int bar = BarAttr(st);
  // A negative CALS value stands over the rule before it; the rules come
  // back before every fill.
  for (int c : kPanelRules) QPRINT(con, 2, c, std::string(1, kV), ListAttr(st));
  QPRINT(con, 2, kScreenCols, std::string(1, kV), ListAttr(st));
  PutField(con, 2, 2, 26, 2, LeftText(f[field::Item], 26), bar);
  PutField(con, 3, 3, 26, 2, LeftText(f[field::Descr1], 25), bar);
  PutField(con, 4, 3, 26, 2, LeftText(f[field::Descr2], 25), bar);
  PutNumber(con, 2, 29, 3, 29, 33, f[field::Qua], bar);
  PutField(con, 2, 33, 8, 33, LeftText(f[field::Units], 8), bar);
  bool negative = NumericValue(f[field::Cals]) < 0;
  PutNumber(con, 2, negative ? 41 : 42, 4, 42, 47, f[field::Cals], bar);
  if (negative) QPRINT(con, 2, 46, std::string(1, kV), ListAttr(st));
  constexpr std::array<std::pair<int, int>, 6> nutrients = {{{field::Pro, 47}, {field::Crb, 52}, {field::Fat, 57},
                                                             {field::Chl, 62}, {field::Sod, 67}, {field::Pot, 72}}};
  for (auto [k, c] : nutrients) PutNumber(con, 2, c, 4, c, c + 5, f[static_cast<size_t>(k)], bar);
  PutNumber(con, 2, 77, 3, 77, kScreenCols + 1, f[field::Fib], bar);
}

void DrawRow(CounterState& st, const BrowseState& b, int line) {
  Console& con = st.con;
  int row = RowOf(line);
  int attr = line == b.line ? BarAttr(st) : ListAttr(st);
  // The row's rules first (column 1 holds the tag mark and stays), so a
  // value that ran over a rule on an earlier draw leaves no trace.
  QPRINT(con, row, 2, std::string_view(EmptyRow()).substr(1), ListAttr(st));
  const ItemFields& f = b.rows[static_cast<size_t>(line - 1)];
  PutField(con, row, kItemCol, 20, kItemCol, LeftText(f[field::Item], 20), attr);
  PutField(con, row, kDescr1Col, 19, kDescr1Col, LeftText(f[field::Descr1], 19), attr);
  PutField(con, row, kDescr2Col, 19, kDescr2Col, LeftText(f[field::Descr2], 19), attr);
  PutNumber(con, row, kQuaCol, 3, kQuaCol, kUnitsCol, f[field::Qua], attr);
  PutField(con, row, kUnitsCol, 8, kUnitsCol, LeftText(f[field::Units], 8), attr);
  bool negative = NumericValue(f[field::Cals]) < 0;
  PutNumber(con, row, negative ? kCalsRuleCol : kCalsCol, 4, kCalsCol, kScreenCols + 1, f[field::Cals], attr);
}

// Redraws the rows: only those from the old to the new bar line when the
// bar moved on the page drawn last, else all 15.
void DrawRows(CounterState& st, BrowseState& b) {
  int from = 1, to = kPageLines;
  if (b.page == b.drawnPage && b.drawnLine >= 1) {
    from = std::min(b.drawnLine, b.line);
    to = std::max(b.drawnLine, b.line);
  }
  for (int line = from; line <= to; ++line) DrawRow(st, b, line);
  if (b.verbose) FillVerbosePanel(st, b.rows[static_cast<size_t>(b.line - 1)]);
  b.drawnPage = b.page;
  b.drawnLine = b.line;
  if (st.valueWarning.raised) ShowValueWarning(st);
}

void DrawPage(CounterState& st, BrowseState& b) {
  Console& con = st.con;
  for (int line = 1; line <= kPageLines; ++line) {
    QPRINT(con, RowOf(line), 1, std::string(1, kV), ListAttr(st));
    QPRINT(con, RowOf(line), kCalsRuleCol, std::string(1, kV), ListAttr(st));
  }
  ShowTagMarks(st, b.page);
  QPRINT(con, 6, 2, std::string(8, ' '), BarAttr(st));
  QPRINT(con, 6, 2, "PAGE " + NumberText(b.page), BarAttr(st));
  for (int line = 1; line <= kPageLines; ++line)
    b.rows[static_cast<size_t>(line - 1)] = SplitItemLine(b.ItemAt(b.page, line));
  b.drawnPage = 0;
  DrawRows(st, b);
}

void ShowHelp(CounterState& st, const BrowseState& b) {
  Console& con = st.con;
  OpenWindow(con, 3, 10, 16, 60, PairAttr(con, 0, 3), 2, 2, 0);
  WriteCentered(con, 2, b.editorMode ? "HELP FOR CALORY COUNTER EDITOR" : "HELP FOR CALORY COUNTER ROUTINE");
  for (size_t i = 0; i < kHelpLines.size(); ++i) WriteCentered(con, 4 + static_cast<int>(i), kHelpLines[i]);
  WriteCentered(con, 13, b.editorMode ? "   F2              Scale Item Again         "
                                      : "   Space Bar       Tag Selected Items       ");
  WriteTitle(con, 5, "[ Press any key to continue ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// ---- moving the bar -----------------------------------------------------------

// The bar line of the last page; an empty chart still has its line 1.
int LastLine(const BrowseState& b) { return std::max(b.lastPageCount, 1); }

void PreviousPage(BrowseState& b, bool fromArrow) {
  if (b.page == 1 || b.line > 1) {
    b.line = 1;
    return;
  }
  --b.page;
  b.line = fromArrow ? kPageLines : 1;
}

void NextPage(BrowseState& b, bool fromArrow) {
  if (b.page >= b.pageCount) {
    b.line = LastLine(b);
    return;
  }
  if (b.line < kPageLines) {
    b.line = kPageLines;
    return;
  }
  ++b.page;
  if (fromArrow) b.line = 1;
  else b.line = b.page == b.pageCount ? LastLine(b) : kPageLines;
}

void Up(BrowseState& b) {
  if (b.line > 1) --b.line;
  else PreviousPage(b, true);
}

void Down(BrowseState& b) {
  if (b.line < kPageLines) {
    if (b.page < b.pageCount || b.line < b.lastPageCount) ++b.line;
  } else {
    NextPage(b, true);
  }
}

enum class Command { None, Quit, Tag, Help, Scale, Up, Down, Home, End, PreviousPage, NextPage, Verbose };

Command CommandOf(KeyPair k) {
  if (k.key == 0) {
    switch (k.scan) {
      case keys::F1: return Command::Help;
      case keys::F2: return Command::Scale;
      case keys::Up: return Command::Up;
      case keys::Down: return Command::Down;
      case keys::Home: return Command::Home;
      case keys::End: return Command::End;
      case keys::PgUp: return Command::PreviousPage;
      case keys::PgDn: return Command::NextPage;
      default: return Command::None;
    }
  }
  switch (k.key) {
    case keys::Esc: case 'q': case 'Q': return Command::Quit;
    case keys::Enter: case ' ': return Command::Tag;
    case 'v': case 'V': return Command::Verbose;
    default: return Command::None;
  }
}

// Closes every window the browse opened, also when a failure unwinds it.
struct BrowseWindows {
  Console& con;
  int base;
  explicit BrowseWindows(Console& c) : con(c), base(c.windowCount) {}
  BrowseWindows(const BrowseWindows&) = delete;
  BrowseWindows& operator=(const BrowseWindows&) = delete;
  ~BrowseWindows() { CloseAll(); }
  void CloseAll() {
    while (con.windowCount > base) CloseWindow(con);
  }
};

enum class BrowseEnd { Quit, StartOver };

// Steps 2 to 5 of a browse and its key loop.
BrowseEnd RunBrowse(CounterState& st, BrowseState& b) {
  Console& con = st.con;
  BrowseWindows windows(con);
  if (b.editorMode) {
    if (!BuildEditFile(st)) return BrowseEnd::Quit;
    b.verbose = false;
  }
  if (!FileExists(b.fileName)) return BrowseEnd::Quit;
  b.items = ReadChart(b.fileName);
  int n = b.ItemCount();
  b.pageCount = n <= kPageLines ? 1 : (n + kPageLines - 1) / kPageLines;
  b.lastPageCount = std::max(n - kPageLines * (b.pageCount - 1), 0);
  b.page = b.line = 1;
  b.drawnPage = b.drawnLine = 0;

  DrawBrowseScreen(st, b);
  if (b.verbose) OpenVerbosePanel(st);
  DrawPage(st, b);
  ParkCursor(con);

  for (;;) {
    Command c = CommandOf(ReadKeyOrMouse(con));
    int oldPage = b.page, oldLine = b.line;
    switch (c) {
      case Command::None: continue;
      case Command::Quit:
        TransferTags(st, b);
        windows.CloseAll();
        return BrowseEnd::Quit;
      case Command::Help: ShowHelp(st, b); continue;
      case Command::Scale:
      case Command::Tag:
        if (b.editorMode) {
          ScaleAgain(st, b);
          windows.CloseAll();
          return BrowseEnd::StartOver;
        }
        if (c == Command::Tag) ToggleTag(st, b, b.line, b.page);
        continue;
      case Command::Verbose:
        if (b.verbose) {
          CloseWindow(con);
          b.verbose = false;
        } else {
          b.verbose = true;
          OpenVerbosePanel(st);
          b.drawnPage = 0;
          DrawRows(st, b);
        }
        ParkCursor(con);
        continue;
      case Command::Up: Up(b); break;
      case Command::Down: Down(b); break;
      case Command::Home: b.page = b.line = 1; break;
      case Command::End:
        b.page = b.pageCount;
        b.line = LastLine(b);
        break;
      case Command::PreviousPage: PreviousPage(b, false); break;
      case Command::NextPage: NextPage(b, false); break;
    }
    if (b.page != oldPage) DrawPage(st, b);
    else if (b.line != oldLine) DrawRows(st, b);
    ParkCursor(con);
  }
}

}  // namespace

void BrowseChart(CounterState& st, std::string fileName) {
  DeleteIfExists(kEditFile);
  if (fileName == kFileManagementEntry) {
    FileManagement(st);
    return;
  }
  // A tag list names pages and lines of the chart it was made on; one left
  // by a browse that never ended must not tag items of this chart.
  ClearTagList();
  BrowseState b;
  b.fileName = fileName;
  b.editorMode = UpperCase(WithoutBlanks(fileName)) == kEditFile;
  while (RunBrowse(st, b) == BrowseEnd::StartOver) {
    // After a scale-again the list editor shows the changed list afresh,
    // from page 1, the verbose panel closed.
    st.valueWarning.raised = false;
    DeleteIfExists(kEditFile);
    b = BrowseState{};
    b.fileName = kEditFile;
    b.editorMode = true;
  }
}

}  // namespace velt
