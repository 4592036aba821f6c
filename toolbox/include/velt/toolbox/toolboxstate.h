// toolbox's run state: the hand-over from v302 and the user's settings as
// "<name>.cfg" holds them.
#pragma once

#include "velt/lib/display.h"
#include "velt/lib/handover.h"
#include "velt/lib/windows.h"

namespace velt {

struct ToolboxState {
  explicit ToolboxState(Platform& platform) : con(platform) {}

  Console con;
  HandOver handOver;          // who is working, and on which day
  DisplaySettings settings;   // "<name>.cfg", or the hand-over's values while it is missing
  bool leave = false;         // the user switch is written: back to v302
};

// Draws the utilities screen from nothing: the backdrop, the status
// window and the menu window (the newest).
void DrawToolboxScreen(ToolboxState& s);
// Rewrites the status lines under the menu.
void ShowToolboxStatus(ToolboxState& s);
// Closes every window, applies the settings and draws the screen again.
void RedrawWithSettings(ToolboxState& s, const DisplaySettings& shown);

}  // namespace velt
