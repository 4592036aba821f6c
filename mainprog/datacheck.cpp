#include "datacheck.h"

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
    std::string revisionLine = lines.empty() ? std::string() : lines[0];
    std::vector<std::string> backup = WithoutEmptyLines(lines);
    ReplaceFileLines(BackupFileName(s.UserName), backup);
    if (!IsCurrentRevision(revisionLine)) RunTranslationDialogue(s, backup);
  }
  CloseWindow(con);
}

}  // namespace velt
