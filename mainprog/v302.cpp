#include "velt/mainprog/v302.h"

#include <regex>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/handover.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/mainprog/datacheck.h"
#include "velt/mainprog/dialogues.h"
#include "velt/mainprog/mainmenu.h"
#include "velt/mainprog/v302state.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

void Pause(V302State& s, double seconds) {
  ParkCursor(s.con);
  s.con.plat.Pause(seconds);
}

void RunTitleScreen(V302State& s) {
  Console& con = s.con;
  OpenWindow(con, 4, 15, 10, 30, PairAttr(con, 2, 3), 4, 1, 1);
  OpenWindow(con, 3, 36, 13, 40, PairAttr(con, 5, 2), 3, 1, 1);
  OpenWindow(con, 9, 10, 13, 40, PairAttr(con, 0, 5), 2, 1, 1);
  OpenWindow(con, 12, 42, 11, 36, PairAttr(con, 1, 4), 1, 1, 1);
  OpenWindow(con, 3, 5, 7, 40, PairAttr(con, 0, 7), 2, 1, 1);
  WriteCentered(con, 3, "Presenting...");
  Pause(s, 0.5);
  OpenWindow(con, 8, 16, 7, 50, PairAttr(con, 0, 3), 2, 1, 1);
  WriteCentered(con, 1, "V E L T R A M");
  WriteCentered(con, 2, s.Version);
  WriteCentered(con, 4, "Weight Reduction Program with");
  WriteCentered(con, 5, "Calorie Counter and Food Tables");
  Pause(s, 0.5);
  Pause(s, 0.5);
  OpenWindow(con, 20, 5, 3, 30, PairAttr(con, 0, 2), 1, 1, 1);
  WriteCentered(con, 1, "press any key to continue...");
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  for (int i = 0; i < 7; ++i) CloseWindow(con);
}

// A search result file listed in "tempdat.dat": a plain name of the shape
// the search gives its results (up to 8 capital letters, digits or "_",
// then ".DAT") whose first line is a search result header (byte 0Eh).
// The name is matched without regard to case, as every file test of the
// suite matches it.  Nothing else is ever deleted on the strength of that
// list.
bool IsSearchResultFile(const std::string& name) {
  static const std::regex shape("[A-Z0-9_]{1,8}\\.DAT");
  if (!std::regex_match(UpperCase(name), shape)) return false;
  std::string n = name;
  if (!FileExists(n)) return false;
  std::vector<std::string> first = ReadLines(n, 1);
  return !first.empty() && !first[0].empty() && first[0][0] == '\x0E';
}

void RunExitSequence(V302State& s) {
  // The user's working list file is not among the scratch files deleted
  // here: the calorie counter removes it at its own exit, so one found now
  // was left by a counter that was cut off, and holds the day's unsaved
  // entries for the counter's next start to store.
  for (const SuiteName& own : kSuiteNames)
    if (own.goneAtExit) DeleteIfExists(std::string(own.name));
  std::string list = kSearchListFile;
  if (FileExists(list)) {
    for (const std::string& line : ReadLines(list)) {
      std::string name = WithoutBlanks(line);
      if (IsSearchResultFile(name)) RemoveFile(name);
    }
    RemoveFile(list);
  }
  if (s.UserName == "VELT" && FileExists("velt.ndx") && !FileExists("velt.ndd")) RenameFile("velt.ndx", "velt.ndd");
  s.con.plat.SetBorder(0);
  SetTextColours(s.con, 7, 0);
  ClearScreen(s.con);
  s.con.plat.ShowCursor(false);
  s.con.plat.Present();
}

void RunV302(V302State& s, const std::vector<std::string>& args) {
  Console& con = s.con;
  // The scratch copies of replaces that a crash or a kill cut off: no
  // program of the suite writes now (on the terminal the data folder's
  // lock is held before any program of the suite starts).
  RemoveLeftScratchFiles();
  LoadDefaultTables(con);
  DetectMouse(con);
  if (con.mouseActive) ReadMouseSpeedFile(con);
  s.LastChoice = 0;
  s.display.PrinterType = "NONE";
  ParkCursor(con);

  HandOver h;
  h.display = s.display;
  bool handedOver = ReadHandOver(h);
  if (handedOver) {
    // Records a cut-off counter exit left waiting belong to the user it
    // was handed: they are settled before any program may change his file.
    SettlePendingRecords(h.UserName);
    s.UserName = h.UserName;
    s.display = h.display;
    s.TodayDate = h.TodayDate;
    s.Version = h.Version;
  }
  s.LastChoice = IntegerValue(h.lastChoiceText);
  if (s.LastChoice < 0 || s.LastChoice > 6) s.LastChoice = 0;
  // On a return the main menu makes the hand-over file anew as it opens,
  // once it is shown; any other start deletes it now.
  if (handedOver && s.LastChoice == 0) RemoveFile(kHandOverFile);
  if (s.LastChoice == 0) ClearScreen(con);

  if (s.LastChoice == 0) {
    s.Version = kVersion;
    if (ProbeMonochromeDisplay(con)) {
      con.monoDisplay = true;
      con.MonoColors = true;
      s.display.VideoMode = "Monochrome";
      s.display.BackdropNumber = 6;
      FillShade(con, 15, 15);
    }
    ParkCursor(con);

    std::string tail;
    for (const std::string& a : args) tail += (tail.empty() ? "" : " ") + a;
    tail = UpperCase(tail);
    bool bw = LeftText(tail, 2) == "BW";
    if (!tail.empty()) {
      s.UserName = tail;
      if (bw) {
        con.MonoColors = true;
        s.UserName = tail == "BW" ? "" : MidText(tail, 4);
      } else {
        con.MonoColors = false;
      }
      s.UserName = SafeUserName(s.UserName);
    } else {
      con.MonoColors = false;
      s.display.BackdropNumber = 11;
      s.display.VideoMode = "CGA Color";
      FillShade(con, 4, 4);
    }
    if (bw || con.monoDisplay) {
      LoadMonoTables(con);
      FillShade(con, 15, 15);
    }
    StartUpDisplaySettings(con, s.UserName, s.display);
    bool nameGiven = !s.UserName.empty();
    if (!nameGiven) {
      RunTitleScreen(s);
      AskFirstName(s);
      StartUpDisplaySettings(con, s.UserName, s.display);
      if (!con.monoDisplay && !con.MonoColors && s.display.BackdropNumber == 0 && !s.display.VideoMode.empty()) {
        con.plat.SetBorder(1);
        QFILL(con, 1, 1, kScreenRows, kScreenCols, kBlank, PairAttr(con, 5, 1));
      }
      ParkCursor(con);
    }
    ShowWelcome(s);
    SwapDemoUserFiles(s);
    AskTodayDate(s);
  }

  ChangeUser(s);
  ReloadDisplaySettings(con, s.UserName, s.display);
  if (s.LastChoice <= 0) CheckAndBackUpDataFile(s);

  s.ShowMemory = FileExists(kMemoryFlagFile);
  RunMainMenu(s);
  RunExitSequence(s);
}

}  // namespace

int V302Main(Platform& platform, const std::vector<std::string>& args) {
  V302State s(platform);
  try {
    RunV302(s, args);
    return 0;
  } catch (const std::exception& e) {
    ErrorScreen(s.con, ErrorNumberOf(e), ErrorPositionOf(e));
    SetTextColours(s.con, 7, 0);
    ClearScreen(s.con);
    return 1;
  }
}

}  // namespace velt
