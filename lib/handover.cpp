/*
 * Carries the run state between programs through a small text file in which a value's line
 * position is its only label. Starting reads that file into a HandOver, picks colour or monochrome
 * tables from it, paints the backdrop and sets up the mouse; without the file, a refusal window is
 * shown instead. RunStartedProgram wraps this start around a program's body and afterwards
 * launches the main program. The name helpers keep user names fit for use as file stems.
 */
#include "velt/lib/handover.h"

#include <vector>

#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"

namespace velt {

std::string SafeUserName(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c == '/' || c == '\0') c = '_';
  // The file test never sees a name that starts with ".", so such a user's
  // files would be hidden from every program.
  if (!s.empty() && s[0] == '.') s[0] = '_';
  return s;
}

bool IsBlankName(std::string_view name) { return WithoutBlanks(name).empty(); }

// Blankness is tested after upper-casing and replacement, so ".ab/c" gives "_AB_C" while an entry
// of blanks alone gives "".
std::string UserNameFromEntry(std::string_view typed) {
  std::string name = SafeUserName(UpperCase(typed));
  return IsBlankName(name) ? std::string() : name;
}

std::string FirstNameRefusal(std::string_view entry) {
  if (IsBlankName(entry)) return "Blank entry - Please try again...";
  if (entry.find_first_of(",./\\") != std::string_view::npos) return "A first name cannot hold , . / or \\";
  return "";
}

// A file of three lines sets UserName, BackdropNumber and VideoMode; the later fields keep what
// the caller had in them.
bool ReadHandOver(HandOver& h) {
  std::string name = kHandOverFile;
  if (!FileExists(name)) return false;
  std::vector<std::string> lines = ReadLines(name, 7);
  h.lines = static_cast<int>(lines.size());
  auto line = [&](size_t i, std::string& field) {
    if (lines.size() > i) field = lines[i];
  };
  line(0, h.UserName);
  // Cleaned again here because the file's text has not passed through UserNameFromEntry.
  h.UserName = SafeUserName(h.UserName);
  if (lines.size() > 1) h.display.BackdropNumber = IntegerValue(lines[1]);
  line(2, h.display.VideoMode);
  line(3, h.TodayDate);
  line(4, h.display.PrinterType);
  line(5, h.Version);
  line(6, h.lastChoiceText);
  return true;
}

namespace {

// The order must match the indexes in ReadHandOver: inserting a value in the middle shifts each
// later field.
std::vector<std::string> HandOverLines(const HandOver& h) {
  return {h.UserName, NumberText(h.display.BackdropNumber), h.display.VideoMode, h.TodayDate,
          h.display.PrinterType, h.Version};
}

}  // namespace

// The hand-over file is made anew on every start of v302, so it is
// replaced in one step but never waited for on the disk.
void WriteHandOver(const HandOver& h) { ReplaceScratchFileLines(kHandOverFile, HandOverLines(h)); }

void AppendLastChoice(const HandOver& h, int choice) {
  std::vector<std::string> lines = HandOverLines(h);
  lines.push_back(std::to_string(choice));
  ReplaceScratchFileLines(kHandOverFile, lines);
}

void ShowRefusal(Console& con) {
  OpenWindow(con, 5, 20, 7, 40, PairAttr(con, 0, 3), 1, 1, 1);
  WriteCentered(con, 2, "   This program is called by");
  WriteCentered(con, 3, "VELTRAM Rev 3.0 and will not");
  WriteCentered(con, 4, "function independently.     ");
  WriteTitle(con, 5, "[ Press any key to exit ]");
  con.plat.ShowCursor(false);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
  con.plat.SetBorder(0);
  SetTextColours(con, 7, 0);
  ClearScreen(con);
  con.plat.ShowCursor(false);
  con.plat.Present();
}

bool ReadHandOverOrRefuse(Console& con, HandOver& h) {
  // Comes before the read because the refusal window needs colour tables when no VideoMode is
  // known.
  LoadDefaultTables(con);
  if (!ReadHandOver(h)) {
    ShowRefusal(con);
    return false;
  }
  if (IsMonochromeMode(h.display.VideoMode)) LoadMonoTables(con);
  return true;
}

bool StartFromHandOver(Console& con, HandOver& h) {
  if (!ReadHandOverOrRefuse(con, h)) return false;
  if (IsMonochromeMode(h.display.VideoMode)) {
    PaintMonoBackdrop(con, h.display.BackdropNumber);
  } else {
    PaintBackdrop(con, h.display.BackdropNumber);
  }
  DetectMouse(con);
  if (con.mouseActive) ReadMouseSpeedFile(con);
  ParkCursor(con);
  return true;
}

}  // namespace velt

namespace velt {

int RunStartedProgram(Console& con, HandOver& h, const std::function<void()>& body) {
  try {
    if (!StartFromHandOver(con, h)) return 0;
    body();
  } catch (const std::exception& e) {
    // Exceptions from the start and from the body both end here, then go on to the same window
    // clean-up and restart.
    ErrorScreen(con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  while (con.windowCount > 0) CloseWindow(con);
  SetTextColours(con, 7, 0);
  con.plat.ShowCursor(false);
  con.plat.Present();
  con.plat.StartProgram(kMainProgramFile);
}

}  // namespace velt
