// A machine that does nothing, for code that needs a Platform to be handed
// one but uses no more of it than the cell memory: the cells are there and
// blank, presenting, the cursor and the border do nothing, a pause only
// moves the clock, no program is found and no printer takes a job.  There
// is no keyboard: a key asked for is a fault of the caller, thrown rather
// than waited for, so that nothing hangs on it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

class NullPlatform final : public Platform {
 public:
  NullPlatform() { cells_.fill(Cell{' ', 7}); }

  // ---- Display -------------------------------------------------------
  CellMemory& Cells() override { return cells_; }
  void Present() override {}
  void PlaceCursor(int, int) override {}
  void ShowCursor(bool) override {}
  void SetBorder(int) override {}
  bool ColourDisplay() override { return true; }
  // ---- Input ---------------------------------------------------------
  bool KeyWaiting() override { throw NoKeyboard(); }
  std::string ReadKeyCode() override { throw NoKeyboard(); }
  bool MousePresent() override { return false; }
  MouseReading ReadMouse() override { return MouseReading{}; }
  void ParkMouse(int, int) override {}
  // ---- Machine -------------------------------------------------------
  double Now() override { return clock_; }
  void Pause(double seconds) override {
    if (seconds > 0) clock_ += seconds;
  }
  CalendarDate Today() override { return CalendarDate{}; }
  long FreeMemory() override { return 0; }
  // ---- Programs ------------------------------------------------------
  bool ProgramFound(const std::string&) override { return false; }
  // ---- Printer -------------------------------------------------------
  PrinterStatus PrinterWrite(const std::string&) override { return PrinterStatus::Fault; }
  PrinterStatus PrinterWriteTo(PrintJob&) override { return PrinterStatus::Fault; }
  std::vector<std::string> PrintDestinations() override { return {}; }

 protected:
  void DoStartProgram(const std::string& fileName) override { throw MachineError(53, "File not found: " + fileName); }

 private:
  static std::logic_error NoKeyboard() { return std::logic_error("a key was asked of the null platform, which has none"); }
  CellMemory cells_{};
  double clock_ = 0;
};

}  // namespace velt
