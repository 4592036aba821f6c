#include "velt/terminal_parts/mousetrack.h"

#include <algorithm>

namespace velt::term {

namespace {
int ButtonBit(int button) {
  switch (button) {
    case 0: return 1;  // left
    case 2: return 2;  // right
    default: return 0; // the middle button is no button of the suite
  }
}
}  // namespace

void MouseTracker::Apply(const MouseEvent& e) {
  using Kind = MouseEvent::Kind;
  if (e.kind == Kind::WheelUp || e.kind == Kind::WheelDown) {
    int step = e.kind == Kind::WheelUp ? -1 : 1;
    wheel_ = std::clamp(wheel_ + step, -kMaxWheelSteps, kMaxWheelSteps);
    return;
  }
  pointerRow_ = e.row;
  pointerCol_ = e.col;
  pointerKnown_ = true;
  if (!anchored_) {
    // The first report after a park with the pointer unseen: it stands at
    // the park cell.
    anchorRow_ = e.row;
    anchorCol_ = e.col;
    anchored_ = true;
  }
  if (e.kind == Kind::Press) {
    held_ |= ButtonBit(e.button);
    latched_ |= ButtonBit(e.button);
  } else if (e.kind == Kind::Release) {
    held_ = e.button < 0 ? 0 : held_ & ~ButtonBit(e.button);
  }
}

void MouseTracker::Park(int row, int col) {
  parkRow_ = row;
  parkCol_ = col;
  anchored_ = pointerKnown_;
  anchorRow_ = pointerRow_;
  anchorCol_ = pointerCol_;
}

MouseReading MouseTracker::Read() {
  MouseReading m;
  m.buttons = held_ | latched_;
  latched_ = 0;
  m.row = parkRow_;
  m.col = parkCol_;
  if (anchored_) {
    m.row += pointerRow_ - anchorRow_;
    m.col += pointerCol_ - anchorCol_;
  }
  if (wheel_ != 0) {
    int step = wheel_ < 0 ? -1 : 1;
    wheel_ -= step;
    m.row = parkRow_ + step * kWheelRows;
  }
  return m;
}

}  // namespace velt::term
