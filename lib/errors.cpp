/*
 * Turns exceptions into error numbers and texts, shows them on the screen, and holds the file test
 * used before a file is opened or deleted. ErrorNumberOf and ErrorPositionOf supply the two values
 * ErrorScreen prints, and ErrorMessage adds the text. FileExists does more than look: it rewrites
 * the name it is given and deletes empty files.
 */
#include "velt/lib/errors.h"

#include <map>
#include <new>

#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

const char* ErrorMessage(int number) {
  static const std::map<int, const char*> table = {
      {2, "Syntax error"}, {3, "RETURN without GOSUB"}, {4, "Out of data"},
      {5, "Illegal function call"}, {6, "Overflow"}, {7, "Not enough memory"},
      {9, "Subscript out of range"}, {10, "Duplicate definition"}, {11, "Division by zero"},
      {13, "Type mismatch"}, {14, "Out of string space"}, {15, "String too long"},
      {19, "No RESUME"}, {20, "RESUME without error"}, {24, "Device time-out"},
      {25, "Device fault"}, {27, "Out of paper"}, {50, "Field overflow"},
      {51, "Internal error"}, {52, "Bad file number"}, {53, "File not found"},
      {54, "Bad file mode"}, {55, "File already open"}, {57, "Device I/O error"},
      {58, "File already exists"}, {61, "Disk full"}, {62, "Input past end"},
      {63, "Bad record number"}, {64, "Bad file name"}, {67, "Too many files"},
      {68, "Device unavailable"}, {69, "Communications buffer overflow"}, {70, "Permission denied"},
      {71, "Disk not ready"}, {72, "Disk media error"}, {74, "Rename across disks"},
      {75, "Path/File access error"}, {76, "Path not found"}, {202, "Out of string temp space"},
      {203, "Mismatched common variables"}, {204, "Mismatched program options"},
      {205, "Mismatched program revisions"}, {206, "Invalid program file"},
      {242, "String/array memory corrupt"}, {243, "CHAIN/RUN from .EXE file only"},
  };
  auto it = table.find(number);
  // An unlisted number gives an empty text, not null, so the result can be printed as it is.
  return it == table.end() ? "" : it->second;
}

int ErrorNumberOf(const std::exception& e) {
  // An exception that carries its own number keeps it; the standard ones are mapped, and whatever
  // is left becomes 51.
  if (auto* v = dynamic_cast<const VeltError*>(&e)) return v->number;
  if (auto* m = dynamic_cast<const MachineError*>(&e)) return m->number;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
  if (dynamic_cast<const std::length_error*>(&e)) return 14;
  if (dynamic_cast<const std::out_of_range*>(&e)) return 9;
  return 51;
}

int ErrorPositionOf(const std::exception& e) {
  if (auto* v = dynamic_cast<const VeltError*>(&e)) return v->position;
  return 0;
}

// The name is changed in place, even when the answer is false. A leading dot or a slash means no.
// RemoveFile can throw, so this test can too.
bool FileExists(std::string& name) {
  name = WithoutBlanks(name);
  if (name.empty() || name[0] == '.') return false;
  name = UpperCase(name);
  if (!IsPlainFileName(name)) return false;
  long size = FileSize(name);
  if (size < 0) return false;
  if (size == 0) {
    RemoveFile(name);
    return false;
  }
  return true;
}

// Works on a copy, so the caller does not see the adjusted name.
bool FileExists(const char* name) {
  std::string n = name;
  return FileExists(n);
}

// Taken by value because FileExists changes it. An empty file is already gone when FileExists
// answers false.
void DeleteIfExists(std::string name) {
  if (FileExists(name)) RemoveFile(name);
}

void ShowFileNotFound(Console& con, const std::string& name) {
  OpenWindow(con, 5, 20, 7, 40, PairAttr(con, 0, 3), 1, 1, 1);
  WriteCentered(con, 1, "File not Found...");
  WriteCentered(con, 2, name);
  WriteCentered(con, 4, "Please place file in current");
  // The trailing blanks make this 29 characters against 28 above, so centring by length starts
  // both lines at nearly the same column.
  WriteCentered(con, 5, "directory and try again.     ");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// Takes over the whole screen and restores nothing: border, colours and the hidden cursor stay as
// set here, so the caller must repaint after the key press.
void ErrorScreen(Console& con, int number, int position) {
  con.plat.SetBorder(0);
  SetTextColours(con, 7, 0);
  ClearScreen(con);
  ParkCursor(con);
  PrintText(con, "Error # " + std::to_string(number) + " in line " + std::to_string(position) + ".");
  NewLine(con);
  PrintAt(con, 2, 1, ErrorMessage(number));
  PrintAt(con, 10, 1, "press any key to return");
  con.plat.ShowCursor(false);
  WaitForAnyKeyOrMouse(con);
}

}  // namespace velt
