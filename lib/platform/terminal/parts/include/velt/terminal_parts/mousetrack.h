// The mouse as the suite reads it, built from the terminal's reports.  A
// terminal cannot move the pointer, so parking the pointer marks where it
// stands now: a reading then gives the park cell moved by as many cells as
// the pointer has moved since.  A wheel step counts as the pointer pushed up
// or pulled down by two rows.  A click that came and went between two
// readings still shows in the next one.
#pragma once

#include "velt/platform/input.h"
#include "velt/terminal_parts/keyparser.h"

namespace velt::term {

inline constexpr int kWheelRows = 2;       // rows one wheel step stands for
inline constexpr int kMaxWheelSteps = 3;   // wheel steps kept for the readings to come

class MouseTracker {
 public:
  void Apply(const MouseEvent& e);
  void Park(int row, int col);
  MouseReading Read();
  // A click or wheel steps are still to be read.
  bool Pending() const { return latched_ != 0 || wheel_ != 0; }

 private:
  bool pointerKnown_ = false;
  int pointerRow_ = 0, pointerCol_ = 0;
  bool anchored_ = false;  // the pointer's cell at the last park is known
  int anchorRow_ = 0, anchorCol_ = 0;
  int parkRow_ = 10, parkCol_ = 40;
  int held_ = 0;     // buttons down now: bit 0 left, bit 1 right
  int latched_ = 0;  // buttons pressed since the last reading
  int wheel_ = 0;    // wheel steps not yet read: < 0 up, > 0 down
};

}  // namespace velt::term
