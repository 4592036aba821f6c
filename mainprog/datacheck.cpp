#include "datacheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display.h"
#include "errors.h"
#include "files.h"
#include "input.h"
#include "text.h"
#include "translation.h"
#include "userdata.h"
#include "windows.h"

namespace velt {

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
void RestoreDataFile(V302State& s, const std::vector<std::string>& backup) {
  Console& con = s.con;
  ClearInside(con);
  WriteCentered(con, 1, "Error Detected");
  WriteCentered(con, 2, "Wrong Revision Translated");
  WriteTitle(con, 5, "[ press any key... ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  ClearInside(con);
  WriteCentered(con, 1, "Will now correct error");
  WriteCentered(con, 2, "Copying " + s.UserName + ".BAK into " + s.UserName + ".VLT");
  WriteTitle(con, 5, "[ press any key... ]");
  ParkCursor(con);
  ReplaceFileLines(UserFileName(s.UserName), backup);
  WaitForAnyKeyOrMouse(con);
}

// Translates the backup as the revision given into a new data file.  The
// new file replaces the old one in one step, and only when the revision was
// the right one; otherwise the data file is restored from the backup.
// Returns whether the translation was kept.
bool TranslateFrom(V302State& s, const std::vector<std::string>& backup, int revision) {
  Console& con = s.con;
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
    RestoreDataFile(s, backup);
  } else {
    ReplaceFileLines(UserFileName(s.UserName), t.lines);
  }
  CloseWindow(con);
  return !t.wrongRevision;
}

// The offer to convert an old file.  A wrong guess is undone and followed
// by the other revision; when that fails too the file is of neither
// revision: it stays as the backup holds it and the offer is made again,
// so the user can leave it alone.
void RunTranslationDialogue(V302State& s, const std::vector<std::string>& backup) {
  Console& con = s.con;
  OpenWindow(con, 7, 17, 5, 46, PairAttr(con, 4, 4), 2, 2, 0);
  WriteTitle(con, 2, "[ OLD VELTRAM " + s.UserName + ".VLT FILE ? ]");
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
    if (TranslateFrom(s, backup, first)) break;
    if (TranslateFrom(s, backup, 3 - first)) break;
    menu.result = kDoNothing;
  }
  CloseWindow(con);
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
bool MayReplaceBackup(const V302State& s, const std::vector<std::string>& backup) {
  if (DayRecordCount(backup) > 0) return true;
  std::string name = BackupFileName(s.UserName);
  return !FileExists(name) || DayRecordCount(ReadLines(name)) == 0;
}

}  // namespace

void CheckAndBackUpDataFile(V302State& s) {
  Console& con = s.con;
  OpenWindow(con, 18, 5, 5, 33, PairAttr(con, 0, 2), 1, 1, 1);
  WriteCentered(con, 2, "Checking files...");
  ParkCursor(con);
  if (static_cast<int>(s.UserName.size()) > kMaxUserNameLength) s.UserName = LeftText(s.UserName, kMaxUserNameLength);
  std::string dataFile = UserFileName(s.UserName);
  if (FileExists(dataFile)) {
    ClearInside(con);
    WriteCentered(con, 2, "Backing up files...");
    con.plat.Present();
    std::vector<std::string> lines = ReadLines(dataFile);
    bool repaired = RepairRevisionLine(lines);
    std::string revisionLine = lines.empty() ? std::string() : lines[0];
    std::vector<std::string> backup = WithoutEmptyLines(lines);
    if (!IsCurrentRevision(revisionLine) || MayReplaceBackup(s, backup))
      ReplaceFileLines(BackupFileName(s.UserName), backup);
    if (repaired) ReplaceFileLines(dataFile, lines);
    if (!IsCurrentRevision(revisionLine)) RunTranslationDialogue(s, backup);
  }
  CloseWindow(con);
}

}  // namespace velt
