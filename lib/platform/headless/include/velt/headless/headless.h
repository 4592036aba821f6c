// The in-memory machine the tests run the programs on: scripted keys and
// mouse events, a clock that advances without sleeping, a fixed date, and
// program starts that are recorded instead of carried out.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

// Thrown by StartProgram: the running program unwinds, and whoever runs the
// programs continues with the named one on the same cell memory.
struct ProgramSwitch {
  std::string fileName;
};

// Thrown when a script has run dry and the program keeps asking for keys
// well past the fallback allowance: a test must never hang.
// Not a std::exception, so that no program's error screen swallows it.
struct ScriptExhausted {};

class HeadlessPlatform : public Platform {
 public:
  struct Event {
    enum class Kind { Key, Mouse, Check } kind = Kind::Key;
    std::string code;            // Key
    MouseReading mouse;          // Mouse
    std::function<void()> check; // Check: run when the program next waits
  };

  HeadlessPlatform();

  // ---- script --------------------------------------------------------
  void PushKeyCode(const std::string& code);
  void PushMouse(const MouseReading& reading);
  void PushCheck(std::function<void()> check);
  bool ScriptEmpty() const { return script_.empty(); }
  // Checks still in the script: the program never waited where they stand.
  int PendingChecks() const;
  // Drops the checks still in the script (keys and mouse events stay).
  void DropChecks();
  // The key given once the script is empty (Esc by default), at most
  // fallbackAllowance times before ScriptExhausted is thrown.
  std::string fallbackKey{"\x1b"};
  int fallbackAllowance = 200;

  // ---- settings a test may change -------------------------------------
  bool mousePresent = false;
  bool colourDisplay = true;
  CalendarDate today{1993, 12, 21};
  long freeMemory = 123456;
  // Program files ProgramFound answers yes for (the suite's own programs
  // are there unless listed in missingPrograms).
  std::vector<std::string> outsidePrograms;
  // The suite's own programs ProgramFound answers no for (as if their file
  // were not installed).
  std::vector<std::string> missingPrograms;
  std::vector<std::string> printed;  // bytes sent to the printer, per write
  std::vector<std::string> printedTo;  // the destination of each write
  std::vector<std::string> printedTitles;  // the title of each job
  // When set, the writes go to this printer instead (a test that prints
  // through a real print service).
  std::function<PrinterStatus(PrintJob& job)> printerPort;
  PrinterStatus printerStatus = PrinterStatus::Ok;
  std::vector<std::string> printDestinations;  // what the print service lists

  // ---- what a test reads back -------------------------------------------
  std::vector<std::string> started;  // every StartProgram, in order
  int border = 0;
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = false;
  double pausedSeconds = 0;          // sum of all pauses
  int presents = 0;

  // ---- Display -------------------------------------------------------
  CellMemory& Cells() override { return cells_; }
  void Present() override { ++presents; }
  void PlaceCursor(int row, int col) override { cursorRow = row; cursorCol = col; }
  void ShowCursor(bool visible) override { cursorVisible = visible; }
  void SetBorder(int colour) override { border = colour; }
  bool ColourDisplay() override { return colourDisplay; }
  // ---- Input (the script) --------------------------------------------
  bool KeyWaiting() override;
  std::string ReadKeyCode() override;
  bool MousePresent() override { return mousePresent; }
  MouseReading ReadMouse() override;
  void ParkMouse(int row, int col) override;
  // ---- Machine -------------------------------------------------------
  double Now() override { return clock_; }
  void Pause(double seconds) override;
  CalendarDate Today() override { return today; }
  long FreeMemory() override { return freeMemory; }
  // ---- Programs ------------------------------------------------------
  bool ProgramFound(const std::string& fileName) override;
  void DoStartProgram(const std::string& fileName) override;
  // ---- Printer -------------------------------------------------------
  PrinterStatus PrinterWrite(const std::string& bytes) override;
  PrinterStatus PrinterWriteTo(PrintJob& job) override;
  std::vector<std::string> PrintDestinations() override { return printDestinations; }

 private:
  void RunChecks();
  CellMemory cells_{};
  std::deque<Event> script_;
  MouseReading pointer_{};
  double clock_ = 0;
  int fallbacksGiven_ = 0;
  int unreadMousePolls_ = 0;
  bool pollArmed_ = false;
};

}  // namespace velt
