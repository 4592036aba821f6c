// The graph screen: the graph menu, one graph on the 80 x 25 screen with
// its axes, labels, goal line and day cursor, the help window, and writing
// and printing the graph page.
#pragma once

#include "velt/plotter/plotstate.h"

namespace velt {

// Runs the graph menu until Esc or "X".
void RunGraphMenu(PlotterState& s);
// Shows one graph until Esc.
void ShowGraph(PlotterState& s, GraphKind kind);

// What a cell of the plot shows, from the colours of its upper and lower
// half (kNoHalf for none): a blank, an upper or lower half block or a full
// block, and its attribute over the background bg.
inline constexpr int kNoHalf = -1;
struct HalfCell {
  unsigned char ch;
  int attr;
};
HalfCell RenderHalves(int upper, int lower, int bg, int blankFg);

}  // namespace velt
