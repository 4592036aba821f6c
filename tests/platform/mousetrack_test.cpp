// The mouse as ReadKeyOrMouse sees it: movement measured from the parked
// cell, wheel steps as pushes, clicks that never get lost.
#include "velt/terminal_parts/mousetrack.h"

#include <gtest/gtest.h>

namespace velt::term {
namespace {

using K = MouseEvent::Kind;

MouseEvent Move(int row, int col) { return {K::Motion, 3, row, col}; }
MouseEvent Press(int button, int row = 5, int col = 5) { return {K::Press, button, row, col}; }
MouseEvent Release(int button, int row = 5, int col = 5) { return {K::Release, button, row, col}; }

TEST(MouseTracker, MovementCountsFromTheCellAtTheLastPark) {
  MouseTracker m;
  m.Park(10, 40);
  // Nothing seen yet: the pointer stands on the park cell.
  MouseReading r = m.Read();
  EXPECT_EQ(r.row, 10);
  EXPECT_EQ(r.col, 40);
  EXPECT_EQ(r.buttons, 0);

  // The first report defines where the pointer is: no jump.
  m.Apply(Move(3, 70));
  r = m.Read();
  EXPECT_EQ(r.row, 10);
  EXPECT_EQ(r.col, 40);

  // A slow push down, one row at a time, adds up between readings.
  m.Apply(Move(4, 70));
  EXPECT_EQ(m.Read().row, 11);
  m.Apply(Move(5, 71));
  r = m.Read();
  EXPECT_EQ(r.row, 12);
  EXPECT_EQ(r.col, 41);

  // Parking again measures from where the pointer stands now.
  m.Park(10, 40);
  EXPECT_EQ(m.Read().row, 10);
  m.Apply(Move(2, 71));
  EXPECT_EQ(m.Read().row, 7);
}

TEST(MouseTracker, ButtonsHeldAndClicksKept) {
  MouseTracker m;
  m.Park(10, 40);
  m.Apply(Press(0));
  EXPECT_EQ(m.Read().buttons, 1);
  EXPECT_EQ(m.Read().buttons, 1);  // still held
  m.Apply(Release(0));
  EXPECT_EQ(m.Read().buttons, 0);

  // A click that came and went between two readings shows once.
  m.Apply(Press(2));
  m.Apply(Release(2));
  EXPECT_EQ(m.Read().buttons, 2);
  EXPECT_EQ(m.Read().buttons, 0);

  // Both buttons; a release that names no button lets go of both.
  m.Apply(Press(0));
  m.Apply(Press(2));
  EXPECT_EQ(m.Read().buttons, 3);
  m.Apply(Release(-1));
  EXPECT_EQ(m.Read().buttons, 0);

  // The middle button is no button of the suite.
  m.Apply(Press(1));
  EXPECT_EQ(m.Read().buttons, 0);
}

TEST(MouseTracker, WheelStepsArePushesOfTwoRows) {
  MouseTracker m;
  m.Park(10, 40);
  m.Apply({K::WheelUp, 0, 0, 0});
  EXPECT_EQ(m.Read().row, 8);
  EXPECT_EQ(m.Read().row, 10);  // one step, one reading
  m.Apply({K::WheelDown, 0, 0, 0});
  EXPECT_EQ(m.Read().row, 12);

  // A step survives a park: it waits for the next reading.
  m.Apply({K::WheelDown, 0, 0, 0});
  m.Park(10, 40);
  EXPECT_EQ(m.Read().row, 12);

  // A long spin is not stored up without end.
  for (int i = 0; i < 20; ++i) m.Apply({K::WheelUp, 0, 0, 0});
  int steps = 0;
  while (m.Read().row == 8) ++steps;
  EXPECT_EQ(steps, kMaxWheelSteps);
}

}  // namespace
}  // namespace velt::term
