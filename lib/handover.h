// The hand-over file "temp1.dat": the run state v302 passes to the program
// it starts, and gets back when that program starts v302 again.
#pragma once

#include <string>

#include "display.h"
#include "windows.h"

namespace velt {

inline constexpr const char* kHandOverFile = "temp1.dat";
inline constexpr const char* kVersion = "3.02b";

struct HandOver {
  std::string UserName;
  DisplaySettings display;
  std::string TodayDate;
  std::string Version = kVersion;
  std::string lastChoiceText = "0";
  int lines = 0;  // how many lines the file held
};

// Reads "temp1.dat" when FileExists finds it; a missing line leaves its
// field as it was.  Returns false when there is no hand-over file.
bool ReadHandOver(HandOver& h);
// Re-creates "temp1.dat" with lines 1 to 6.
void WriteHandOver(const HandOver& h);
// Appends line 7, the menu item chosen.
void AppendLastChoice(int choice);

// A user name as it may become a file stem: "/" (and NUL) can never reach
// the file system as a path, and a leading "." would hide the user's files
// from the file test, so they become "_".
std::string SafeUserName(const std::string& name);

// The window every program but v302 shows when it is started without
// "temp1.dat": it waits for a key and leaves the screen cleared, grey on
// black.  The caller then ends without starting v302.
void ShowRefusal(Console& con);

// The start of a program v302 hands over to (lines 1 to 4 of "temp1.dat"):
// the default colour tables, the hand-over file, the monochrome tables for
// a monochrome display type, the mouse and its speed file, and the screen
// backdrop for the user's backdrop number.  Without "temp1.dat" it shows
// the refusal window and returns false: the caller then ends at once.
bool StartFromHandOver(Console& con, HandOver& h);

}  // namespace velt
