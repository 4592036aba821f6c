#include "velt/review/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/lib/windows.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {


// The table window and where its rows stand.
constexpr int kTableTop = 1, kTableLeft = 1, kTableRows = 24, kTableCols = 80;
constexpr int kRowFirstCol = 7;   // every row starts here
constexpr int kInnerLastCol = 79; // the right frame is column 80
constexpr int kBarCol = 2, kBarWidth = 78;

// Column widths of a row: date, weight, then the nine sums.
constexpr int kDateWidth = 8;
constexpr double kDateHintPause = 2;  // seconds the refusal of a typed date stays
constexpr int kHintTop = 12, kHintTopAbove = 4;  // its window, under or over the edited row
constexpr std::array<int, 10> kPoundWidths = {5, 8, 7, 6, 6, 6, 6, 6, 6, 5};
constexpr std::array<int, 10> kKiloWidths = {6, 7, 7, 6, 6, 6, 6, 6, 6, 5};

// Where each field of a row is edited: column and width.
struct EditSpot {
  int col, width;
};
constexpr EditSpot kDateSpot{7, 8};
constexpr EditSpot kPoundSpot{17, 3};
constexpr EditSpot kKiloSpot{16, 5};
constexpr std::array<EditSpot, 9> kSumSpots = {
    {{23, 5}, {30, 5}, {37, 4}, {43, 4}, {49, 4}, {55, 4}, {60, 5}, {66, 5}, {73, 3}}};

// What one table row shows, filled from its record line.
struct RowFields {
  std::string date;    // mm/dd/yy
  std::string weight;  // pound mode: whole pounds; kilogram mode: the stored pounds
  std::string kilos;   // kilogram mode: the weight in kilograms
  DaySums sums;        // exercise calories and the eight food sums, as stored
};

// dayreview's run state.
struct ReviewState {
  // The review table's monochrome colour table begins with grey.
  explicit ReviewState(Platform& platform) : con(platform, {.monoFirstColour = 7}) {}

  Console con;
  std::string UserName;
  int BackdropNumber = 0;
  std::string VideoMode;
  std::string UserFile;                  // "<name>.VLT" as FileExists cleaned it
  std::string RevisionLine;              // line 1 of the user data file, kept as read
  std::vector<std::string> RecordTable;  // slots 1..N, each line as read or edited
  bool KiloMode = false;
  int CurrentPage = 1;
  int CurrentRow = 1;
  std::array<RowFields, kReviewPageRows + 1> Rows;  // rows 1..22 of the shown page

  int N() const { return static_cast<int>(RecordTable.size()); }
};

// ---- pages -------------------------------------------------------------------

// With no records the table is one empty page whose bar stays on row 1.
int PageCount(const ReviewState& s) {
  return s.N() == 0 ? 1 : (s.N() + kReviewPageRows - 1) / kReviewPageRows;
}

int RowsOnPage(const ReviewState& s, int page) {
  if (s.N() == 0) return 1;
  int last = PageCount(s);
  if (page < last) return kReviewPageRows;
  return s.N() - kReviewPageRows * (last - 1);
}

int SlotOf(int page, int row) { return kReviewPageRows * (page - 1) + row; }

// ---- rows --------------------------------------------------------------------

std::string WholePounds(const std::string& weight) {
  return DecimalText(std::floor(NumericValue(weight)));
}

// The stored date is yy/mm/dd; the table shows mm/dd/yy.  A date of another
// length is shown as stored, so that it goes back unchanged.
std::string ShownDate(const std::string& stored) {
  return stored.size() == 8 ? ToShownDate(stored) : stored;
}

RowFields FillRow(const std::string& line, bool kiloMode) {
  ItemFields f = SplitItemLine(line);
  RowFields r;
  r.date = ShownDate(f[0]);
  if (kiloMode) {
    r.weight = f[1];
    r.kilos = PoundsToKilograms(f[1]);
  } else {
    r.weight = WholePounds(f[1]);
  }
  for (size_t i = 0; i < r.sums.size(); ++i) r.sums[i] = f[4 + i];
  return r;
}

// Fills the row fields of the current page; the first line that is not a
// day record (an empty line, or a slot past N) leaves it and every later
// row of the page empty.
void FillPage(ReviewState& s) {
  for (RowFields& r : s.Rows) r = RowFields{};
  for (int k = 1; k <= kReviewPageRows; ++k) {
    int j = SlotOf(s.CurrentPage, k);
    if (j > s.N()) break;
    const std::string& line = s.RecordTable[static_cast<size_t>(j - 1)];
    if (!IsDayRecord(line)) break;
    s.Rows[static_cast<size_t>(k)] = FillRow(line, s.KiloMode);
  }
}

std::string RightAligned(const std::string& v, int width) {
  int pad = width - static_cast<int>(v.size());
  return pad > 0 ? std::string(static_cast<size_t>(pad), ' ') + v : v;
}

std::string LeftAligned(const std::string& v, int width) {
  int pad = width - static_cast<int>(v.size());
  return pad > 0 ? v + std::string(static_cast<size_t>(pad), ' ') : v;
}

// One row: the date left-aligned, every other value right-aligned; a value
// longer than its column shows the overflow mark, so the row keeps its
// columns and stays inside the frame.
std::string RowText(const RowFields& r, bool kiloMode) {
  const auto& widths = kiloMode ? kKiloWidths : kPoundWidths;
  std::string text = LeftAligned(r.date, kDateWidth);
  text += RightAligned(NumberInField(kiloMode ? r.kilos : r.weight, widths[0]), widths[0]);
  for (size_t i = 0; i < r.sums.size(); ++i) text += RightAligned(NumberInField(r.sums[i], widths[i + 1]), widths[i + 1]);
  return text;
}

// The slot of the latest day (by day number, the later slot of equal
// days), 0 when no record has a date of the calendar.  The file keeps its
// records in the byte order of their yy/mm/dd dates, so a history from 1999
// into 2000 holds the 2000 days first: the latest is not always last.
int LatestDataSlot(const ReviewState& s) {
  int slot = 0;
  long latest = -1;
  for (int j = 1; j <= s.N(); ++j) {
    const std::string& line = s.RecordTable[static_cast<size_t>(j - 1)];
    if (!IsDayRecord(line)) continue;
    long day = StoredDayNumber(SplitItemLine(line)[0]);
    if (day >= 0 && day >= latest) {
      latest = day;
      slot = j;
    }
  }
  return slot;
}

void DrawPage(ReviewState& s) {
  Console& con = s.con;
  ClearInside(con);
  int attr = NewestWindow(con).attr;
  int rows = RowsOnPage(s, s.CurrentPage);
  for (int k = 1; k <= rows; ++k) {
    // A pushed row stops at the frame instead of running over it.
    std::string text = LeftText(RowText(s.Rows[static_cast<size_t>(k)], s.KiloMode),
                                kInnerLastCol - kRowFirstCol + 1);
    QPRINT(con, k + 1, kRowFirstCol, text, attr);
  }
}

// ---- start and load ---------------------------------------------------------

// Line 1 of the user data file is empty: "no data" for the table.  The file
// is deleted only when it holds nothing but empty lines; a file with any
// further text (a record above all) stays on disk untouched.
[[noreturn]] void ShowNoData(ReviewState& s, const std::vector<std::string>& lines) {
  Console& con = s.con;
  bool holdsText = std::any_of(lines.begin() + 1, lines.end(), [](const std::string& l) { return !l.empty(); });
  if (!holdsText) RemoveFile(s.UserFile);
  RemoveFile(kHandOverFile);
  OpenWindow(con, 5, 20, 6, 40, PairAttr(con, 0, 3), 1, 1, 1);
  WriteCentered(con, 2, "There is no data stored for");
  WriteCentered(con, 3, "you in your " + s.UserName + ".VLT file.  ");
  WriteTitle(con, 5, "[ Press any key to exit ]");
  con.plat.ShowCursor(false);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
  con.plat.Present();
  con.plat.StartProgram(kMainProgramFile);
}

// Reads every record of the user data file into the record table, however
// many there are: the table pages through the whole history.  The file on
// disk is not changed until the save.
void LoadUserFile(ReviewState& s) {
  s.UserFile = UserFileName(s.UserName);
  s.RevisionLine.clear();
  s.RecordTable.clear();
  if (FileExists(s.UserFile)) {
    std::vector<std::string> lines = ReadLines(s.UserFile, std::numeric_limits<size_t>::max());
    if (lines.empty() || lines[0].empty()) ShowNoData(s, lines);
    s.RevisionLine = lines[0];
    s.RecordTable.assign(std::make_move_iterator(lines.begin() + 1), std::make_move_iterator(lines.end()));
  }
  s.KiloMode = KilogramMode();
  Console& con = s.con;
  OpenWindow(con, kTableTop, kTableLeft, kTableRows, kTableCols, PairAttr(con, 0, 3), 2, 0, 0);
  WriteTitle(con, 2, "[      DATE     WT   EXCAL   CALS   PRO   CRB   FAT   CHL    NA   POT  FIB  ]");
  WriteTitle(con, 5, "[ <ENTER> = select line to EDIT;  <END> = latest data;  <ESC> = quit ]");
}

// ---- editing -----------------------------------------------------------------

std::string PadLeading(const std::string& v, int width) { return RightAligned(v, width); }

// A typed date is a day of the calendar as mm/dd/yy; an empty field erases
// the day, and the date the row showed (whatever the file held) is kept.
bool DateFieldTakes(const std::string& typed, const std::string& shown) {
  std::string date = WithoutBlanks(typed);
  return date.empty() || date == WithoutBlanks(shown) || DateEntryProblem(date).empty();
}

// The one line that refuses a typed date, in a window of its own clear of
// the row being edited; the caller closes it.
void OpenDateHint(Console& con, int editedRow) {
  const int top = editedRow >= kHintTop && editedRow < kHintTop + 3 ? kHintTopAbove : kHintTop;
  OpenWindow(con, top, 20, 3, 40, PairAttr(con, 5, 2), 2, 0, 0);
  WriteCentered(con, 1, kDateEntryHint);
}

// Edits the current row field by field and puts the rebuilt record into
// its slot.  The fields start from the row's own record line, so that a row
// left empty on screen (below an empty line of the file) can never be
// overwritten with blanks it did not show.
void EditRow(ReviewState& s) {
  int slot = SlotOf(s.CurrentPage, s.CurrentRow);
  if (slot < 1 || slot > s.N()) return;  // no record here: nothing could be saved
  Console& con = s.con;
  std::string& line = s.RecordTable[static_cast<size_t>(slot - 1)];
  ItemFields stored = SplitItemLine(line);
  RowFields r = FillRow(line, s.KiloMode);

  struct Field {
    std::string* value;
    EditSpot spot;
  };
  std::array<Field, 11> fields = {{{&r.date, kDateSpot},
                                   {s.KiloMode ? &r.kilos : &r.weight, s.KiloMode ? kKiloSpot : kPoundSpot}}};
  for (size_t i = 0; i < r.sums.size(); ++i) fields[i + 2] = {&r.sums[i], kSumSpots[i]};

  SetTextPair(con, 7, 1);
  int screenRow = s.CurrentRow + 1;
  bool weightReached = false;
  const std::string shownDate = r.date;
  bool hinted = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    std::string initial = PadLeading(*f.value, f.spot.width);
    std::string text;
    bool esc = EditText(con, screenRow, f.spot.col, f.spot.width, text, initial);
    *f.value = text;
    if (hinted) {
      CloseWindow(con);
      hinted = false;
    }
    if (i == 0 && !DateFieldTakes(text, shownDate)) {
      // The row keeps its date; the field is offered again, with the line
      // that says why until it is left.  Esc leaves the row with its date.
      r.date = shownDate;
      PrintAt(con, screenRow, f.spot.col, PadLeading(r.date, f.spot.width));
      OpenDateHint(con, screenRow);
      if (esc) {
        PauseParked(con, kDateHintPause);
        CloseWindow(con);
        break;
      }
      SetTextPair(con, 7, 1);
      hinted = true;
      --i;
      continue;
    }
    if (i == 1) weightReached = true;
    if (esc) break;
  }

  // Pound mode writes back the whole pounds shown or typed; kilogram mode
  // turns the kilograms back into pounds once the weight field was reached,
  // without changing a weight whose kilograms were left as shown.
  std::string weight = r.weight;
  if (s.KiloMode) weight = weightReached ? PoundsOfKilogramField(r.kilos, stored[1]) : stored[1];
  // The length is that of the date without the blanks the field added.
  std::string date = WithoutBlanks(r.date);
  if (date == WithoutBlanks(shownDate) && !(ToShownDate(stored[0]) == stored[0] && IsCalendarDate(stored[0]))) {
    // Left as shown: the date goes back as stored, also one that names no
    // day (26/13/45 shows as it is, and turned it would become 45/26/13).
    // Only a date of the old mm/dd/yy form is turned.
    date = WithoutBlanks(stored[0]);
  } else if (date.size() == 8) {
    date = ToStoredDate(date);
  }
  line = WithoutBlanks(BuildDayRecord(date, weight, r.sums));
}

// ---- the table ---------------------------------------------------------------

void RunTable(ReviewState& s) {
  Console& con = s.con;
  int& page = s.CurrentPage;
  int& row = s.CurrentRow;
  for (;;) {
    con.plat.ShowCursor(false);
    FillPage(s);
    DrawPage(s);
    int attr = NewestWindow(con).attr;
    int lastPage = PageCount(s);
    int rows = RowsOnPage(s, page);
    QATTR(con, row + 1, kBarCol, 1, kBarWidth, MakeAttr(0, 7));
    KeyPair k = WaitForAnyKeyOrMouse(con);
    QATTR(con, row + 1, kBarCol, 1, kBarWidth, attr);
    if (k.key == keys::Esc) return;
    if (k.key == keys::Enter) {
      EditRow(s);
      continue;
    }
    if (k.key != 0) continue;
    switch (k.scan) {
      case keys::Up:
        if (row > 1) {
          --row;
        } else if (page > 1) {
          --page;
          row = kReviewPageRows;
        }
        break;
      case keys::Down:
        if (page == lastPage && row >= rows) break;
        if (row < kReviewPageRows) {
          ++row;
        } else {
          ++page;
          row = 1;
        }
        break;
      case keys::PgUp:
        if (row != 1) {
          row = 1;
        } else if (page != 1) {
          --page;
          row = kReviewPageRows;
        }
        break;
      case keys::PgDn:
        if (row != rows) {
          row = rows;
        } else if (page != lastPage) {
          ++page;
          row = 1;
        }
        break;
      case keys::Home:
        page = 1;
        row = 1;
        break;
      case keys::End: {
        int slot = LatestDataSlot(s);
        page = slot == 0 ? lastPage : (slot - 1) / kReviewPageRows + 1;
        row = slot == 0 ? RowsOnPage(s, lastPage) : (slot - 1) % kReviewPageRows + 1;
        break;
      }
      default:
        break;
    }
  }
}

// Writes the user data file anew (when it had a revision line) and starts
// v302.  The new file replaces the old one in one step, so a failure while
// writing leaves the old file whole.
[[noreturn]] void SaveAndExit(ReviewState& s) {
  Console& con = s.con;
  CloseWindow(con);
  OpenWindow(con, 20, 30, 4, 40, PairAttr(con, 7, 1), 2, 2, 2);
  WriteCentered(con, 1, "Please Wait......");
  WriteCentered(con, 2, "       Saving Files       ");
  if (!s.RevisionLine.empty()) {
    std::vector<std::string> out;
    out.reserve(s.RecordTable.size() + 1);
    out.push_back(s.RevisionLine);
    for (const std::string& line : s.RecordTable) {
      // An empty slot, or a record whose date was erased or begins with "/".
      if (line.empty()) continue;
      if (line.size() >= 2 && (line[1] == '/' || line[1] == '\x03')) continue;
      out.push_back(WithoutBlanks(line));
    }
    ReplaceFileLines(s.UserFile, out);
  }
  SetTextColours(con, 7, 0);
  CloseWindow(con);
  con.plat.Present();
  con.plat.StartProgram(kMainProgramFile);
}

// Returns only when dayreview refuses to run on its own.
int RunDayreview(ReviewState& s) {
  Console& con = s.con;
  HandOver h;
  if (!ReadHandOverOrRefuse(con, h)) return 0;
  s.UserName = h.UserName;
  s.BackdropNumber = h.display.BackdropNumber;
  s.VideoMode = h.display.VideoMode;
  DetectMouse(con);
  if (con.mouseActive) ReadMouseSpeedFile(con);
  if (s.BackdropNumber >= 0 && s.BackdropNumber < 8 && !con.MonoColors)
    SetTextColours(con, con.FgColor[0], con.BgColor[static_cast<size_t>(s.BackdropNumber)]);
  else
    SetTextPair(con, 7, 1);
  LoadUserFile(s);
  RunTable(s);
  SaveAndExit(s);
}

}  // namespace

int DayreviewMain(Platform& platform, const std::vector<std::string>&) {
  ReviewState s(platform);
  try {
    return RunDayreview(s);
  } catch (const std::exception& e) {
    // Edits not saved are lost; the file on disk is as it was.
    ErrorScreen(s.con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  platform.StartProgram(kMainProgramFile);
}

}  // namespace velt
