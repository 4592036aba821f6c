/*
 * Gives the console its colour or monochrome look from a user's saved settings, and keeps those
 * settings in a per-user file. Start-up and reload both end in ApplyDisplaySettings, which loads
 * the tables in Console before it paints, since the plain colour backdrops are looked up in them.
 * The flags MonoColors and monoDisplay outrank the saved mode there, and ApplyChosenSettings is
 * the step that clears them.
 */
#include "velt/lib/display.h"

#include "velt/platform/suitenames.h"

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

void LoadDefaultTables(Console& con) {
  con.FgColor = {0, 3, 4, 7, 14, 15, 31, 14};
  con.BgColor = {0, 1, 2, 3, 4, 5, 6, 7};
}

void LoadMonoTables(Console& con) {
  con.FgColor = {con.options.monoFirstColour, 15, 15, 15, 15, 15, 31, 0};
  con.BgColor = {0, 7, 0, 0, 0, 0, 0, 0};
  // Makes the choice stick: ApplyDisplaySettings stays monochrome, whatever mode it is given,
  // until ApplyChosenSettings clears the flag.
  con.MonoColors = true;
}

bool IsMonochromeMode(const std::string& v) {
  return v == "Monochrome" || v == "CGA Monochrome" || v == "EGA Monochrome" || v == "VGA Monochrome";
}

bool ProbeMonochromeDisplay(Console& con) { return !con.plat.ColourDisplay(); }

// Only the low three bits of an index count, so one outside 0 to 7 wraps round the eight entries:
// 9 picks entry 1.
int PairAttr(const Console& con, int n, int m) {
  return MakeAttr(con.FgColor[static_cast<size_t>(n & 7)], con.BgColor[static_cast<size_t>(m & 7)]);
}

void SetTextPair(Console& con, int n, int m) {
  SetTextColours(con, con.FgColor[static_cast<size_t>(n & 7)], con.BgColor[static_cast<size_t>(m & 7)]);
}

void FillShade(Console& con, int fg, int bg) {
  QFILL(con, 1, 1, kScreenRows, kScreenCols, kShade, MakeAttr(fg, bg));
}

// Below 8 the screen is blank in that entry of BgColor, negatives held at 0. From 8 up, one colour
// serves as both text and background: 11 gives 4, while 8 or anything past 12 gives 0.
void PaintBackdrop(Console& con, int n) {
  if (n < 8) {
    QFILL(con, 1, 1, kScreenRows, kScreenCols, kBlank,
          MakeAttr(con.FgColor[4], con.BgColor[static_cast<size_t>(std::max(n, 0) & 7)]));
    return;
  }
  int c = n == 9 ? 14 : n == 10 ? 1 : n == 11 ? 4 : n == 12 ? 3 : 0;
  QFILL(con, 1, 1, kScreenRows, kScreenCols, kShade, MakeAttr(c, c));
}

void PaintMonoBackdrop(Console& con, int n) {
  if (n <= 1) {
    QFILL(con, 1, 1, kScreenRows, kScreenCols, kBlank, MakeAttr(0, 0));
  } else if (n == 2) {
    QFILL(con, 1, 1, kScreenRows, kScreenCols, kBlank, MakeAttr(7, 7));
  } else if (n <= 6) {
    static const int attrs[4][2] = {{7, 0}, {0, 7}, {15, 0}, {15, 7}};
    con.lastMonoBackdropAttr = MakeAttr(attrs[n - 3][0], attrs[n - 3][1]);
    QFILL(con, 1, 1, kScreenRows, kScreenCols, kShade, con.lastMonoBackdropAttr);
  } else {
    // Numbers from 7 up repeat the shade last painted by 3 to 6, or 0 on 0 while the kept value is
    // still negative.
    int attr = con.lastMonoBackdropAttr >= 0 ? con.lastMonoBackdropAttr : MakeAttr(0, 0);
    QFILL(con, 1, 1, kScreenRows, kScreenCols, kShade, attr);
  }
}

bool ReadSettingsFile(const std::string& userName, DisplaySettings& s) {
  if (userName.empty()) return false;
  std::string name = PerUserFileName(userName, ".cfg");
  // FileExists deletes a file of zero length, so an empty settings file counts as missing and
  // start-up writes a new one.
  if (!FileExists(name)) return false;
  std::vector<std::string> lines = ReadLines(name, 4);
  if (lines.size() >= 1) s.BackdropNumber = IntegerValue(lines[0]);
  if (lines.size() >= 2) s.VideoMode = lines[1];
  if (lines.size() >= 3) s.PrinterType = lines[2];
  if (lines.size() >= 4) s.PrintDestination = lines[3];
  return true;
}

// Lines after the fourth belong to settings of other programs: they are
// kept as they stand, and line 4 with them, empty if need be.
void WriteSettingsFile(const std::string& userName, const DisplaySettings& s) {
  if (UserFileStem(userName).empty()) return;
  std::string name = PerUserFileName(userName, ".cfg");
  std::vector<std::string> later;
  // FileExists rewrites its argument, so it gets a copy.
  std::string test = name;
  if (FileExists(test)) {
    std::vector<std::string> old = ReadLines(name);
    if (old.size() > 4) later.assign(old.begin() + 4, old.end());
  }
  std::vector<std::string> lines{NumberText(s.BackdropNumber), s.VideoMode, s.PrinterType};
  if (!s.PrintDestination.empty() || !later.empty()) lines.push_back(s.PrintDestination);
  lines.insert(lines.end(), later.begin(), later.end());
  ReplaceFileLines(name, lines);
}

void ApplyDisplaySettings(Console& con, const std::string& userName, const DisplaySettings& s) {
  if (IsMonochromeMode(s.VideoMode) || con.MonoColors || con.monoDisplay) {
    LoadMonoTables(con);
    if (userName.empty())
      FillShade(con, 15, 15);
    else
      PaintMonoBackdrop(con, s.BackdropNumber);
  } else {
    con.MonoColors = false;
    LoadDefaultTables(con);
    PaintBackdrop(con, s.BackdropNumber);
  }
}

void StartUpDisplaySettings(Console& con, const std::string& userName, DisplaySettings& s) {
  // With no file, a named user gets backdrop 6 on a monochrome console and 11 otherwise. Without a
  // user name nothing is written and s stays as passed.
  if (!ReadSettingsFile(userName, s)) {
    if (con.MonoColors || con.monoDisplay) {
      if (!userName.empty()) {
        s.BackdropNumber = 6;
        s.VideoMode = "Monochrome";
        WriteSettingsFile(userName, s);
        FillShade(con, 15, 15);
      }
    } else if (!userName.empty()) {
      s.BackdropNumber = 11;
      s.VideoMode = "CGA Color";
      WriteSettingsFile(userName, s);
      FillShade(con, 4, 4);
    }
  }
  ApplyDisplaySettings(con, userName, s);
}

void ApplyChosenSettings(Console& con, const std::string& userName, const DisplaySettings& s) {
  // Both flags must go before the apply step, which would otherwise stay monochrome despite the
  // colour mode. Any other mode, an empty one included, leaves them alone.
  if (s.VideoMode == "CGA Color" || s.VideoMode == "EGA Color" || s.VideoMode == "VGA Color") {
    con.MonoColors = false;
    con.monoDisplay = false;
  }
  ApplyDisplaySettings(con, userName, s);
}

void ReloadDisplaySettings(Console& con, const std::string& userName, DisplaySettings& s) {
  // The result can be ignored: with no file, s keeps its values and they are applied again.
  ReadSettingsFile(userName, s);
  ApplyChosenSettings(con, userName, s);
}

void ShowFreeMemoryBox(Console& con) {
  if (!FileExists(kMemoryFlagFile)) return;
  SetTextPair(con, 0, 3);
  PrintAt(con, 21, 71, "Available");
  PrintAt(con, 22, 71, " Memory  ");
  // Blanks the row first, so a shorter number leaves no digits of a longer one.
  PrintAt(con, 23, 71, "         ");
  PrintAt(con, 23, 71, NumberText(static_cast<double>(con.plat.FreeMemory())));
  ParkCursor(con);
}

void ShowMemoryAvailableWindow(Console& con) {
  OpenWindow(con, 20, 10, 5, 40, PairAttr(con, 0, 2), 1, 1, 1);
  WriteTitle(con, 2, "[ Memory Available ]");
  WriteCentered(con, 2, NumberText(static_cast<double>(con.plat.FreeMemory())));
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  CloseWindow(con);
}

}  // namespace velt
