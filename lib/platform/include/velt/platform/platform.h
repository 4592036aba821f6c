// The stand-in for the machine the suite runs on: the text screen's cell
// memory, the keyboard, the mouse, the clock, the date, starting another
// program in place and the printer port.  Everything above this seam is
// written against it; two backends implement it: terminal/ (ncursesw, the
// real thing) and headless/ (in memory, for the tests).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velt {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// One cell of the text screen: a code page 437 character byte and an
// attribute byte (low nibble foreground, bits 4..6 background, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The screen's cell memory, row after row.  Like video memory it outlives a
// program: a program started in place sees the cells its starter left.
using CellMemory = std::array<Cell, kScreenCells>;

struct MouseReading {
  int buttons = 0;  // bit 0 left, bit 1 right
  int row = 10;     // 0-based text cells
  int col = 40;
};

struct CalendarDate {
  int year = 1993;
  int month = 1;
  int day = 1;
};

// A failure of the machine the program cannot go on from, with the number
// of the error it stands for (53: a program file that cannot be started).
struct MachineError : std::runtime_error {
  MachineError(int errorNumber, const std::string& what) : std::runtime_error(what), number(errorNumber) {}
  int number;
};

// Result of a printer write.
enum class PrinterStatus { Ok, TimeOut, Fault, OutOfPaper };

// One job for the print service: where it goes, the title the service
// lists it under, and its bytes.  When it is taken, wentTo says where, in
// words for the user: the destination named, "the default printer", or
// the printer device it was written to.
struct PrintJob {
  std::string destination;  // "" or "default": the service's default destination
  std::string title;
  std::string bytes;
  std::string wentTo;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen.  Cells() is the cell memory; the backend shows what changed
  // whenever the program waits (for a key, a mouse event or a pause).
  virtual CellMemory& Cells() = 0;
  virtual void Present() = 0;
  virtual void PlaceCursor(int row, int col) = 0;  // 1-based
  virtual void ShowCursor(bool visible) = 0;
  virtual void SetBorder(int colour) = 0;
  virtual bool ColourDisplay() = 0;

  // Keyboard: a key code is one byte, or two bytes (0, scan) for an
  // extended key, as the DOS keyboard gave them.  KeyWaiting answers at
  // once; asked again with nothing done in between (no key read, nothing
  // drawn, no pause, no new mouse reading), it waits until the keyboard or
  // the mouse has something, so a loop that waits for a key costs nothing.
  // A program that waits for a time uses Pause, never a loop on the clock.
  virtual bool KeyWaiting() = 0;
  virtual std::string ReadKeyCode() = 0;

  // Mouse: presence, buttons and the pointer's cell.  ParkMouse marks the
  // cell against which the next reading's movement is measured.
  virtual bool MousePresent() = 0;
  virtual MouseReading ReadMouse() = 0;
  virtual void ParkMouse(int row, int col) = 0;  // 0-based

  // Clock and calendar.
  virtual double Now() = 0;  // seconds
  virtual void Pause(double seconds) = 0;
  virtual CalendarDate Today() = 0;
  virtual long FreeMemory() = 0;

  // Starts a program of the suite ("v302.exe", "mealtally.exe",
  // "dayreview.exe", "plotter.exe", "dishkit.exe", "toolbox.exe",
  // "onboard.exe") or an outside program in place of the running one.
  // ProgramFound answers whether StartProgram could find it.
  virtual bool ProgramFound(const std::string& fileName) = 0;
  [[noreturn]] void StartProgram(const std::string& fileName);

  // Printer port: writes bytes to the first printer.
  virtual PrinterStatus PrinterWrite(const std::string& bytes) = 0;
  // Sends one job to a destination of the print service named in the
  // user's settings ("" or "default": the first printer).
  virtual PrinterStatus PrinterWriteTo(PrintJob& job) {
    PrinterStatus status = PrinterWrite(job.bytes);
    if (status == PrinterStatus::Ok) job.wentTo = "the printer";
    return status;
  }
  // The destinations the print service offers (none without one).
  virtual std::vector<std::string> PrintDestinations() { return {}; }

 protected:
  // Replaces the running program (exec), or throws to unwind it; a
  // backend never returns from here.
  virtual void DoStartProgram(const std::string& fileName) = 0;
};

// The names of the suite's own programs, as the programs start each other.
bool IsSuiteProgram(const std::string& fileName);
// "mealtally.exe" -> "mealtally"
std::string ProgramStem(const std::string& fileName);

}  // namespace velt
