#include "velt/userdata/translation.h"

#include <algorithm>
#include <cmath>

#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// An old date (mm/dd/yy) in the stored yy/mm/dd form.  The old files hold
// mm/dd/yy dates only, so the date is turned whatever its year; an empty
// date stays empty.
std::string OldDateToStored(const std::string& date) { return date.empty() ? date : ToStoredDate(date); }

// Whether a field read where a day's date belongs can be an old date: the
// date order switch must give it a "/" as third character (the check of
// the old reader), and it must hold a "/" at all.  A calories figure in a
// date's place (a revision 2 file read as revision 1) fails, also a figure
// such as 1800 whose first two digits could be a month.
bool CanBeOldDate(const std::string& date) {
  std::string switched = date;
  ConvertDateForm(switched, "ymd");
  return MidText(switched, 3, 1) == "/" && date.find('/') != std::string::npos;
}

// An old field as the text of a revision 3 field: the bytes that open and
// close the fields of a record are no part of any value (left in, they
// would split the record at another place), and a comma, which a quoted
// old field may hold, is stored as the comma code like every stored comma:
// the revision line is read item by item at its commas.
std::string StoredOldValue(const std::string& field) {
  std::string v;
  for (char c : field) {
    auto b = static_cast<unsigned char>(c);
    if (b == kLineEndMarker || std::find(kFieldMarkers.begin(), kFieldMarkers.end(), b) != kFieldMarkers.end()) continue;
    v += c == ',' ? kCommaCode : c;
  }
  return v;
}

// Fat in grams from old fat calories: the whole grams, empty when empty.
std::string FatGrams(const std::string& fatCalories) {
  if (fatCalories.empty()) return fatCalories;
  return DecimalText(std::floor(NumericValue(fatCalories) / kFatCaloriesPerGram));
}

}  // namespace

std::vector<std::string> OldRevisionFields(const std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    size_t i = 0, n = line.size();
    for (;;) {
      while (i < n && IsBlankOrTab(line[i])) ++i;
      std::string f;
      if (i < n && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
          f = line.substr(i + 1);
          i = n;
        } else {
          f = line.substr(i + 1, close - i - 1);
          i = close + 1;
        }
        while (i < n && line[i] != ',') ++i;  // anything after the quotes
      } else {
        size_t end = line.find(',', i);
        if (end == std::string::npos) end = n;
        f = line.substr(i, end - i);
        while (!f.empty() && IsBlankOrTab(f.back())) f.pop_back();
        i = end;
      }
      fields.push_back(std::move(f));
      if (i < n && line[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
  }
  return fields;
}

Translation TranslateOldFile(const std::vector<std::string>& lines, int revision) {
  std::vector<std::string> fields = OldRevisionFields(lines);
  size_t next = 0;
  auto read = [&]() -> std::string { return next < fields.size() ? StoredOldValue(fields[next++]) : std::string(); };

  Translation t;
  // Lines that are day records already (the 01h marker) belong to a file of
  // the current revision: translating them would turn records into header
  // fields and lose them.
  for (const std::string& line : lines)
    if (IsDayRecord(line)) {
      t.wrongRevision = true;
      return t;
    }
  std::string header = kRevision3;
  for (int h = 1; h <= kOldHeaderFields; ++h) {
    std::string value = read();
    if (h == 4) value = OldDateToStored(value);
    if (h < kOldHeaderFields) header += "," + value;  // h9 is not carried over
  }
  t.lines.push_back(WithoutBlanks(header));

  while (next < fields.size()) {
    std::string date = read();
    std::string weight = read();
    DaySums sums;
    if (revision == 1) {
      date = TrimLeading(date);
      weight = TrimLeading(weight);
    } else {
      sums[daysum::FoodCals] = read();
      sums[daysum::Fat] = FatGrams(read());
      // A date in the food calories' place: a revision 1 file.
      if (sums[daysum::FoodCals].find('/') != std::string::npos) t.wrongRevision = true;
    }
    if (!CanBeOldDate(date)) t.wrongRevision = true;
    t.lines.push_back(WithoutBlanks(BuildDayRecord(OldDateToStored(date), weight, sums)));
  }
  return t;
}

namespace {

enum TranslationChoice { kDoNothing = 1, kFromRev1 = 2, kFromRev2 = 3 };

std::vector<std::string> WithoutEmptyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (const std::string& l : lines)
    if (!l.empty()) kept.push_back(l);
  return kept;
}

// After a wrong guess: tells the user and puts the backup's lines back as
// the data file.
void RestoreDataFile(Console& con, const std::string& userName, const std::vector<std::string>& backup) {
  ClearInside(con);
  WriteCentered(con, 1, "Error Detected");
  WriteCentered(con, 2, "Wrong Revision Translated");
  WriteTitle(con, 5, "[ press any key... ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  ClearInside(con);
  WriteCentered(con, 1, "Will now correct error");
  WriteCentered(con, 2, "Copying " + userName + ".BAK into " + userName + ".VLT");
  WriteTitle(con, 5, "[ press any key... ]");
  ParkCursor(con);
  ReplaceFileLines(UserFileName(userName), backup);
  WaitForAnyKeyOrMouse(con);
}

// Translates the backup as the revision given into a new data file.  The
// new file replaces the old one in one step, and only when the revision was
// the right one; otherwise the data file is restored from the backup.
// Returns whether the translation was kept.
bool TranslateFrom(Console& con, const std::string& userName, const std::vector<std::string>& backup,
                   int revision) {
  if (revision == 1) {
    OpenWindow(con, 20, 30, 4, 50, PairAttr(con, 7, 1), 2, 2, 0);
    WriteCentered(con, 1, "       Please Wait......   ");
    WriteCentered(con, 2, " Translating Rev 1 to Rev 3");
  } else {
    OpenWindow(con, 20, 30, 4, 40, PairAttr(con, 7, 1), 2, 2, 0);
    WriteCentered(con, 1, "Please Wait......");
    WriteCentered(con, 2, " Translating Rev 2 to Rev 3");
  }
  ParkCursor(con);
  con.plat.Present();
  Translation t = TranslateOldFile(backup, revision);
  if (t.wrongRevision) {
    RestoreDataFile(con, userName, backup);
  } else {
    ReplaceFileLines(UserFileName(userName), t.lines);
  }
  CloseWindow(con);
  return !t.wrongRevision;
}

size_t DayRecordCount(const std::vector<std::string>& lines) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), IsDayRecord));
}

// A file that holds day records is of the current revision, whatever its
// first line says (an empty one, say): its revision line is put back in
// front, the first one found below or else a bare "V3.0", and every other
// line stays as it was.  Returns false when the lines need no repair.
bool RepairRevisionLine(std::vector<std::string>& lines) {
  if (lines.empty() || IsCurrentRevision(lines[0]) || DayRecordCount(lines) == 0) return false;
  auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return IsCurrentRevision(l); });
  std::string revisionLine = found == lines.end() ? std::string(kRevision3) : *found;
  if (found != lines.end()) lines.erase(found);
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  lines.insert(lines.begin(), revisionLine);
  return true;
}

// The backup is the copy that could bring lost days back: a data file
// without a single day record never takes the place of a backup that
// holds some.
bool MayReplaceBackup(const std::string& userName, const std::vector<std::string>& backup) {
  if (DayRecordCount(backup) > 0) return true;
  std::string name = BackupFileName(userName);
  return !FileExists(name) || DayRecordCount(ReadLines(name)) == 0;
}

}  // namespace

DataFileBackup BackUpUserFile(const std::string& userName) {
  std::string dataFile = UserFileName(userName);
  std::vector<std::string> lines = ReadLines(dataFile);
  bool repaired = RepairRevisionLine(lines);
  DataFileBackup b;
  b.revisionLine = lines.empty() ? std::string() : lines[0];
  b.lines = WithoutEmptyLines(lines);
  if (!IsCurrentRevision(b.revisionLine) || MayReplaceBackup(userName, b.lines))
    ReplaceFileLines(BackupFileName(userName), b.lines);
  if (repaired) ReplaceFileLines(dataFile, lines);
  return b;
}

// A wrong guess is undone and followed by the other revision; when that
// fails too the file is of neither revision: it stays as the backup holds
// it and the offer is made again, so the user can leave it alone.
void RunTranslationDialogue(Console& con, const std::string& userName, const std::vector<std::string>& backup) {
  OpenWindow(con, 7, 17, 5, 46, PairAttr(con, 4, 4), 2, 2, 0);
  WriteTitle(con, 2, "[ OLD VELTRAM " + userName + ".VLT FILE ? ]");
  WriteTitle(con, 5, "[ Press ESC to Return ]");
  MenuItems menu;
  menu.text[1] = "Do Nothing / Return";
  menu.text[2] = "Convert VELTRAM Rev 1 file to Rev 3";
  menu.text[3] = "Convert VELTRAM Rev 2 file to Rev 3";
  menu.count = 3;
  menu.defaultItem = kDoNothing;
  for (;;) {
    ParkCursor(con);
    BarMenu(con, menu);
    if (menu.result != kFromRev1 && menu.result != kFromRev2) break;
    int first = menu.result == kFromRev1 ? 1 : 2;
    if (TranslateFrom(con, userName, backup, first)) break;
    if (TranslateFrom(con, userName, backup, 3 - first)) break;
    menu.result = kDoNothing;
  }
  CloseWindow(con);
}

}  // namespace velt
