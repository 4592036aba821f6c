// The hand-over file "temp1.dat": the run state v302 passes to the program
// it starts, and gets back when that program starts v302 again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "velt/lib/display.h"
#include "velt/lib/windows.h"
#include "velt/platform/suitenames.h"

namespace velt {

inline constexpr const char* kVersion = "3.02b";
// A first name as typed: at most this many characters make the file stem.
inline constexpr int kMaxUserNameLength = 8;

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
// Adds line 7, the menu item chosen, to what WriteHandOver(h) wrote: the
// file of both replaces the old in one step, with nothing read back.
void AppendLastChoice(const HandOver& h, int choice);

// A user name as it may become a file stem: "/" (and NUL) can never reach
// the file system as a path, and a leading "." would hide the user's files
// from the file test, so they become "_".
std::string SafeUserName(const std::string& name);

// A name with nothing in it but blanks and tabs is no name.
bool IsBlankName(std::string_view name);
// The user name a typed first name gives: upper case, made safe as a file
// stem; "" when the entry is blank.
std::string UserNameFromEntry(std::string_view typed);
// Why a typed first name cannot be stored where the programs started by
// v302 keep it ("" when it can): blank, or holding a comma (the
// separator of the revision line) or a character of a path.
std::string FirstNameRefusal(std::string_view entry);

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

// The first step of every program v302 hands over to: the colour tables,
// then "temp1.dat" read into h; without it the refusal window, and false.
// Monochrome tables follow the display type handed over.
bool ReadHandOverOrRefuse(Console& con, HandOver& h);

// The whole run of a program v302 hands over to: StartFromHandOver (after
// the refusal it returns 0), then the body, and at its end "v302.exe" is
// started, also after an unexpected failure, which first shows the error
// screen.
int RunStartedProgram(Console& con, HandOver& h, const std::function<void()>& body);

}  // namespace velt
