// The keyboard and the mouse.
#pragma once

#include <string>

namespace velt {

struct MouseReading {
  int buttons = 0;  // bit 0 left, bit 1 right
  int row = 10;     // 0-based text cells
  int col = 40;
};

class Input {
 public:
  virtual ~Input() = default;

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
};

}  // namespace velt
