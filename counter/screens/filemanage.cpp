#include "velt/counter/filemanage.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "velt/counter/calfiles.h"
#include "velt/counter/chartmenu.h"
#include "velt/counter/daysums.h"
#include "velt/counter/printing.h"
#include "velt/counter/progresswindow.h"
#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

constexpr int kListedDays = 14;
constexpr int kDatesPerGroup = 7;
constexpr int kDateFieldRow = 7, kDateFieldCol = 51, kDateFieldLength = 8;

// The menu rows, in the order of the letters S C E P R X.
enum Choice { kNone = 0, kSum = 1, kChangeDate = 2, kErase = 3, kPrint = 4, kRecall = 5, kExit = 6 };

constexpr std::array<const char*, 6> kMenuRows = {
    "S  Sum your daily calories",          "C  Change today's calorie counter date",
    "E  Erase today's calorie count list", "P  Print your daily calorie count list",
    "R  Recall old list for today's date", "X  eXit (or press <ESC>)",
};

// File management's own state for one stay: the listed dates (yy/mm/dd,
// newest first) and the date shown on row 1.
struct Screen {
  std::vector<std::string> listed;
  std::string displayDate;  // mm/dd/yy
};

void ShowMemoryFigures(CounterState& st) {
  if (st.ShowMemory) ShowFreeMemoryBox(st.con);
}

std::vector<std::string> NonEmptyLines(const char* fileName) {
  std::string name = fileName;
  std::vector<std::string> lines;
  if (!FileExists(name)) return lines;
  for (std::string& l : ReadLines(name))
    if (!WithoutBlanks(l).empty()) lines.push_back(std::move(l));
  return lines;
}

std::vector<std::string> ListedDates() {
  std::vector<std::string> dates = NonEmptyLines(kListedDatesFile);
  if (dates.size() > static_cast<std::size_t>(kListedDays)) dates.resize(kListedDays);
  for (std::string& d : dates) d = LeftText(TrimLeading(d), 8);
  return dates;
}

bool IsListed(const std::vector<std::string>& listed, const std::string& ymd) {
  return std::find(listed.begin(), listed.end(), ymd) != listed.end();
}

void AppendModifiedDate(const std::string& ymd) { AppendLines(kModifiedDatesFile, {ymd}); }

// Saves the working list and lists the 14 newest stored dates, marking
// those whose block has no entries.  Returns the markers ("*" or " ").
std::vector<char> PrepareDates(CounterState& st, Screen& sc) {
  ProgressWindow progress(st.con, "       Checking Files       ");
  SaveWorkingList(st);
  st.UserName = UpperCase(st.UserName);
  progress.Step("Recalling Calorie Data Dates");
  RebuildDateLists(st);
  sc.listed.clear();
  std::vector<char> markers;
  std::string dateList = kDateListFile;
  if (FileExists(dateList)) {
    progress.Step(" Sorting Calorie Data File  ");
    SortCalorieFile(st);
    progress.Step(" Getting last 14 days' data ");
    std::vector<std::string> dates = NonEmptyLines(kDateListFile);
    std::size_t from = dates.size() > static_cast<std::size_t>(kListedDays) ? dates.size() - kListedDays : 0;
    for (std::size_t i = dates.size(); i-- > from;) sc.listed.push_back(LeftText(dates[i], 8));
    ReplaceFileLines(kListedDatesFile, sc.listed);
    markers.assign(sc.listed.size(), ' ');
    for (const std::string& line : NonEmptyLines(kDateCountFile)) {
      if (MidText(line, 10, 1) != "0" || line.size() != 10) continue;
      for (std::size_t k = 0; k < sc.listed.size(); ++k)
        if (sc.listed[k] == LeftText(line, 8)) markers[k] = '*';
    }
  }
  return markers;
}

void DrawDateLine(CounterState& st, const Screen& sc) {
  SetTextPair(st.con, 0, 2);
  PrintAt(st.con, 1, 1, std::string(19, ' '));
  PrintAt(st.con, 1, 1, " Date: " + sc.displayDate);
}

// The name box, the date list, the date line, the key line and the menu
// window (left open for the menu).
void DrawScreen(CounterState& st, const Screen& sc, const std::vector<char>& markers) {
  Console& con = st.con;
  OpenWindow(con, 2, 3, 3, 15, PairAttr(con, 0, 2), 2, 0, 1);
  WriteCentered(con, 1, st.UserName);
  OpenWindow(con, 5, 3, 20, 15, PairAttr(con, 0, 3), 2, 0, 1);
  WriteCentered(con, 1, "Daily Calorie");
  WriteCentered(con, 2, "File Dates");
  const std::string rule = "\xCC" + std::string(13, '\xCD') + "\xB9";
  WriteCentered(con, 3, rule);
  WriteCentered(con, 3 + kDatesPerGroup + 1, rule);
  for (std::size_t k = 0; k < sc.listed.size(); ++k) {
    int group = static_cast<int>(k) / kDatesPerGroup;
    int row = 4 + group * (kDatesPerGroup + 1) + static_cast<int>(k) % kDatesPerGroup;
    WriteCentered(con, row, ToShownDate(sc.listed[k]) + std::string(1, markers[k]));
  }
  DrawDateLine(st, sc);
  QPRINTC(con, 24, 1, 80, "* indicates no calorie data; only weight and date is listed", PairAttr(con, 0, 2));
  OpenWindow(con, 11, 19, 8, 48, con.MonoColors ? PairAttr(con, 1, 1) : PairAttr(con, 7, 1), 2, 2, 0);
  WriteTitle(con, 2, "FILE MANAGEMENT SELECTIONS");
}

void WaitAndClose(Console& con) {
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// The calorie counter date entry: the date offered is stepped a day at a
// time, or a date is typed over it; Esc (the right button too) drops what
// was typed and gives back the date offered last, so either button accepts
// a date stepped with the mouse.  A typed text that is no date of the
// calendar gives back the date offered as well: it would become the header
// of a day block.
std::string EnterCounterDate(CounterState& st, const std::string& displayDate) {
  Console& con = st.con;
  OpenWindow(con, 5, 15, 9, 50, PairAttr(con, 0, 7), 2, 2, 0);
  WriteInWindow(con, 2, 7, " Enter Calorie Counter Date");
  if (con.mouseActive) {
    WriteInWindow(con, 4, 7, "PUSH mouse forward  to increase date");
    WriteInWindow(con, 5, 7, "PULL mouse backward to decrease date");
    WriteTitle(con, 5, "[ Press EITHER button to accept date ]");
  } else {
    WriteInWindow(con, 4, 7, "   +    to increase date by one day");
    WriteInWindow(con, 5, 7, "   -    to decrease date by one day");
    WriteTitle(con, 5, "[ Press <ENTER> to accept date shown ]");
  }
  WriteInWindow(con, 6, 7, "   or enter desired date as mm/dd/yy");
  std::string offered = displayDate.empty() ? SystemDate(con) : displayDate;
  SetTextPair(con, 7, 1);
  PrintAt(con, kDateFieldRow, kDateFieldCol, offered);
  EditField field;
  field.row = kDateFieldRow;
  field.startCol = field.col = kDateFieldCol;
  field.maxLen = kDateFieldLength;
  field.text = offered;
  bool cancelled = DateFieldCancelled(con, field, st.CounterDate, [&](const std::string& stepped) {
    if (IsCalendarDate(stepped)) offered = stepped;
  });
  std::string date = cancelled ? offered : WithoutBlanks(field.text);
  if (!IsCalendarDate(date)) date = offered;
  SetTextPair(con, 7, 1);
  PrintAt(con, kDateFieldRow, kDateFieldCol, std::string(kDateFieldLength, ' '));
  PrintAt(con, kDateFieldRow, kDateFieldCol, date);
  PauseParked(con, kDateAcceptPause);
  CloseWindow(con);
  return date;
}

// Select old date: the listed dates as rows A, B, ...  Returns the chosen
// date (mm/dd/yy), "" for a row without a date; `block` is that day's
// list as stored.  The working list file is not touched: it never holds
// the old day, so nothing can save the old day under another day's weight.
std::string SelectOldDate(CounterState& st, const std::vector<std::string>& listed, bool& chosen,
                          std::vector<std::string>& block) {
  Console& con = st.con;
  chosen = false;
  LetterMenu menu{kOldDateMenuId, {}, 1, 0};
  int n = 0;
  for (int k = 1; k <= static_cast<int>(listed.size()); ++k)
    if (!listed[static_cast<std::size_t>(k - 1)].empty()) n = k;
  for (int k = 1; k <= n; ++k) {
    const std::string& d = listed[static_cast<std::size_t>(k - 1)];
    menu.items.push_back(d.empty() ? std::string() : std::string(1, static_cast<char>('A' + k - 1)) + "  " + ToShownDate(d));
  }
  OpenWindow(con, 8, 25, 2 + n, 30, PairAttr(con, 4, 2), 4, 1, 1);
  WriteTitle(con, 2, "[ Select Old File Date ]");
  LetterMenuResult r = RunLetterMenu(st, menu);
  std::string date;
  if (r.item >= 1 && r.item <= n) {
    chosen = true;
    const std::string& row = menu.items[static_cast<std::size_t>(r.item - 1)];
    if (listed[static_cast<std::size_t>(r.item - 1)].empty()) {
      OpenWindow(con, 15, 10, 3, 20, PairAttr(con, 7, 1), 4, 1, 1);
      WriteCentered(con, 1, "NO DATA IN FILE ");
      WaitAndClose(con);
    } else {
      date = RightText(row, 8);
      block = DayBlock(st, date, DateOrder::Shown);
    }
  }
  CloseWindow(con);
  return date;
}

// Copies the old day's list to the day shown: one replace of the working
// list file, which then holds the old day's entries under the shown day's
// header.  The day shown keeps its own weight.
void CopyOldList(CounterState& st, Screen& sc, const std::string& oldDate, const std::vector<std::string>& old) {
  Console& con = st.con;
  if (!oldDate.empty() && !old.empty()) {
    std::vector<std::string> list{ToStoredDate(st.CounterDate) + "," + TrimLeading(st.CounterWeight)};
    for (std::size_t i = 1; i < old.size(); ++i)
      if (!old[i].empty()) list.push_back(old[i]);
    ReplaceFileLines(WorkingFileName(st), list);
    AppendModifiedDate(ToStoredDate(sc.displayDate));
  }
  if (!IsListed(sc.listed, ToStoredDate(st.CounterDate))) {
    OpenWindow(con, 15, 25, 6, 46, PairAttr(con, 7, 1), 4, 1, 1);
    WriteTitle(con, 2, "[ Old List copied to " + st.CounterDate + " ]");
    WriteCentered(con, 2, "Today's file will be saved using an old");
    WriteCentered(con, 3, "calorie count data file.               ");
  } else {
    OpenWindow(con, 15, 25, 6, 45, PairAttr(con, 0, 2), 4, 1, 1);
    WriteTitle(con, 2, "[ " + oldDate + " file copied to " + st.CounterDate + " ]");
    WriteCentered(con, 2, "Go to: [ Edit Calorie Counter List ...]");
    WriteCentered(con, 3, "to edit and/or view data.             ");
  }
  WriteTitle(con, 5, "[ Press any key to continue ]");
  WaitAndClose(con);
}

// Asks whether to erase the day shown; true for "y" or "Y".
bool ConfirmErase(CounterState& st) {
  Console& con = st.con;
  OpenWindow(con, 10, 30, 5, 43, PairAttr(con, 7, 1), 2, 2, 0);
  WriteCentered(con, 2, "Erase the data for " + st.CounterDate + "?");
  WriteTitle(con, 5, "[ Press y or Y to erase data... ]");
  ParkCursor(con);
  KeyPair k = WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
  return k.key == 'y' || k.key == 'Y';
}

void ShowNotRecorded(CounterState& st, const Screen& sc) {
  Console& con = st.con;
  OpenWindow(con, 10, 23, 5, 50, PairAttr(con, 7, 1), 2, 2, 0);
  WriteCentered(con, 2, sc.displayDate + " has no calorie count data recorded.");
  WriteTitle(con, 5, "[ Press any key.... ]");
  WaitAndClose(con);
}

// The day header's date of the working list file, "" when there is none.
std::string WorkingListDate(CounterState& st) {
  std::string working = WorkingFileName(st);
  if (!FileExists(working)) return "";
  std::vector<std::string> first = ReadLines(working, 1);
  return first.empty() ? std::string() : LeftText(first[0], 8);
}

// One stay from the start to the leave; returns the restart row (0 when
// file management is left).
int RunOnce(CounterState& st, int startRow) {
  Console& con = st.con;
  ShowMemoryFigures(st);
  ParkCursor(con);
  Screen sc;
  std::vector<char> markers = PrepareDates(st, sc);
  sc.displayDate = st.CounterDate;
  DrawScreen(st, sc, markers);

  int restart = 0;
  LetterMenu menu{kFileManagementMenuId, {kMenuRows.begin(), kMenuRows.end()}, startRow > 0 ? startRow : 1, 0};
  bool leave = false;
  while (!leave) {
    LetterMenuResult r = RunLetterMenu(st, menu);
    if (r.item != kNone && !r.byLetter) ShowMemoryFigures(st);
    switch (r.item) {
      case kSum:
        sc.listed = ListedDates();
        if (!RecallDay(st)) ShowNoItemsWindow(con);
        else ComputeDaySums(st, 0);
        break;
      case kChangeDate:
        st.CounterDate = EnterCounterDate(st, sc.displayDate);
        sc.displayDate = st.CounterDate;
        DrawDateLine(st, sc);
        sc.listed = ListedDates();
        RecallDay(st);
        AppendModifiedDate(ToStoredDate(st.CounterDate));
        break;
      case kErase: {
        sc.listed = ListedDates();
        if (!RecallDay(st)) {
          ShowNoItemsWindow(con);
          break;
        }
        const std::string day = ToStoredDate(st.CounterDate);
        if (WorkingListDate(st) != day) {
          ShowNoItemsWindow(con);
          leave = true;
          break;
        }
        bool confirmed = ConfirmErase(st);
        OpenWindow(con, 20, 7, 3, 20, PairAttr(con, 7, 1), 2, 2, 0);
        WriteCentered(con, 1, "Please wait.....");
        ParkCursor(con);
        con.plat.Present();
        if (confirmed) {
          EraseDayEntries(st, day);
          DeleteIfExists(kDateListFile);
          restart = kErase;
          leave = true;
        }
        CloseWindow(con);
        break;
      }
      case kPrint: {
        std::string dateList = kDateListFile;
        if (!FileExists(dateList)) RebuildDateLists(st);
        if (!RecallDay(st)) {
          ShowNoItemsWindow(con);
          break;
        }
        if (IsListed(sc.listed, WorkingListDate(st))) PrintDayReport(st);
        else ShowNotRecorded(st, sc);
        break;
      }
      case kRecall: {
        sc.listed = ListedDates();
        bool chosen = false;
        std::vector<std::string> block;
        std::string oldDate = SelectOldDate(st, sc.listed, chosen, block);
        if (!chosen) break;
        CopyOldList(st, sc, oldDate, block);
        restart = kRecall;
        leave = true;
        break;
      }
      default: leave = true; break;
    }
  }
  CloseWindow(con);  // menu
  CloseWindow(con);  // date list
  CloseWindow(con);  // name box
  ShowMemoryFigures(st);
  return restart;
}

}  // namespace

void FileManagement(CounterState& st) {
  int restart = 0;
  do {
    restart = RunOnce(st, restart);
  } while (restart != 0);
  RepaintRow(st, 24);
}

}  // namespace velt
