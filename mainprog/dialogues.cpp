#include "velt/mainprog/dialogues.h"

#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

inline constexpr const char* kDemoUser = "VELT";
inline constexpr const char* kDemoIndexInUse = "velt.ndx";
inline constexpr const char* kDemoIndexStored = "velt.ndd";

// The first-name field: 8 characters on the underline of the name window.
inline constexpr int kNameRow = 8, kNameCol = 35;
// The date field of the date dialogue.
inline constexpr int kDateRow = 7, kDateCol = 45, kDateLength = 8;

inline constexpr double kBlankEntryPause = 2.0;

}  // namespace

void AskFirstName(V302State& s) {
  Console& con = s.con;
  OpenWindow(con, 5, 20, 7, 40, PairAttr(con, 0, 3), 1, 1, 1);
  for (;;) {
    WriteCentered(con, 2, "Please Enter Your First Name...");
    WriteInWindow(con, 3, 13, "__________");
    WriteCentered(con, 5, "(Enter VELT for a DEMO)");
    // The typed name shows in the window's own colours.
    SetTextPair(con, 0, 3);
    std::string name;
    EditText(con, kNameRow, kNameCol, kMaxUserNameLength, name, "");
    ParkCursor(con);
    // The name becomes the stem of the user's files: "/" can never be part
    // of it.
    name = UserNameFromEntry(name);
    if (!name.empty()) {
      CloseWindow(con);
      s.UserName = name;
      return;
    }
    OpenWindow(con, 12, 20, 3, 40, PairAttr(con, 5, 2), 2, 1, 1);
    WriteCentered(con, 1, "Blank entry - Please try again...");
    PauseParked(con, kBlankEntryPause);
    CloseWindow(con);
    ClearInside(con);
  }
}

void ShowWelcome(V302State& s) {
  Console& con = s.con;
  std::string dataFile = UserFileName(s.UserName);
  bool known = FileExists(dataFile);
  OpenWindow(con, 5, 15, 9, 50, PairAttr(con, 0, 2), 1, 1, 1);
  WriteTitle(con, 2, "[ V E L T R A M ]");
  WriteCentered(con, 2, known ? "Welcome back" : "Welcome new user");
  WriteCentered(con, 3, s.UserName);
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  if (con.mouseActive) {
    WriteCentered(con, 5, "Mouse active");
    WriteTitle(con, 5, "Left Button = <Return>, Right button = <ESC>");
  } else {
    WriteCentered(con, 5, "Mouse not active");
  }
  // The display type comes from the settings file: it stops inside the frame.
  WriteCentered(con, 6, LeftText("Default video mode = " + s.display.VideoMode, 46));
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  CloseWindow(con);
  s.UserName = UpperCase(s.UserName);
}

void SwapDemoUserFiles(V302State& s) {
  if (s.UserName != kDemoUser) return;
  if (!FileExists(kDemoIndexStored)) return;
  if (!FileExists(kDemoIndexInUse)) {
    RenameFile(kDemoIndexStored, kDemoIndexInUse);
  } else if (s.con.plat.ProgramFound(kFoodTableEditorFile)) {
    RemoveFile(kDemoIndexStored);
  } else {
    RemoveFile(kDemoIndexInUse);
  }
}

void AskTodayDate(V302State& s) {
  Console& con = s.con;
  OpenWindow(con, 5, 9, 9, 60, PairAttr(con, 0, 7), 2, 2, 0);
  WriteInWindow(con, 2, 12, "Enter Today's Date");
  if (con.mouseActive) {
    WriteInWindow(con, 4, 9, " PUSH mouse forward to increase date");
    WriteInWindow(con, 5, 9, " PULL mouse backward to decrease date");
    WriteTitle(con, 5, "[ Left or Right button to accept date ]");
  } else {
    WriteInWindow(con, 4, 7, "   +    to increase date by one day");
    WriteInWindow(con, 5, 7, "   -    to decrease date by one day");
    WriteTitle(con, 5, "[ <ENTER> or <ESC> to accept date shown ]");
  }
  WriteInWindow(con, 6, 8, "  or enter desired date as mm/dd/yy");

  // The hand-over's date when it names a day, else the machine's.
  if (!IsCalendarDate(s.TodayDate)) s.TodayDate = SystemDate(con);
  SetTextPair(con, 7, 1);
  PrintAt(con, kDateRow, kDateCol, s.TodayDate);
  const std::string startDate = s.TodayDate;
  std::string stepped;
  EditField field;
  field.row = kDateRow;
  field.startCol = kDateCol;
  field.col = kDateCol;
  field.maxLen = kDateLength;
  field.pos = 1;
  field.insert = false;
  field.text = s.TodayDate;  // the buffer

  if (DateFieldCancelled(con, field, s.TodayDate, [&](const std::string& date) { stepped = date; })) {
    PrintAt(con, kDateRow, kDateCol, std::string(field.text.size(), ' '));
    field.text.clear();
  }

  // The typed date, else the stepped one, else the date the dialogue
  // started with.  Leading blanks are dropped first, so a field left holding
  // nothing but blanks does not become an empty date.
  std::string typed = TrimLeading(field.text);
  s.TodayDate = !typed.empty() ? typed : !stepped.empty() ? stepped : startDate;
  s.TodayDate = TrimLeading(s.TodayDate);
  PrintAt(con, kDateRow, kDateCol, s.TodayDate);
  PauseParked(con, kDateAcceptPause);
  CloseWindow(con);
}

void ChangeUser(V302State& s) {
  std::string name = kUserSwitchFile;
  if (!FileExists(name)) return;
  std::vector<std::string> lines = ReadLines(name);
  RemoveFile(name);
  // The first line is the user to switch to, taken as it stands; a first
  // line with no name in it keeps the present user.
  if (!lines.empty() && !IsBlankName(lines[0])) s.UserName = SafeUserName(lines[0]);
}

}  // namespace velt
