/*
 * Turns a finished Graph into the lines of a one-page PostScript file. GraphPage appends drawing
 * commands in painting order, and since PostScript paint is opaque, whatever comes later covers
 * what came before: grid, date labels, values, goal line, axes, then the footer. ColumnX and
 * ValueY convert the graph's columns and values to points, so the page follows the same slots and
 * scale as the Graph it is given. Nothing is written to disk here; the caller gets the lines and
 * the file name separately.
 */
#include "velt/plotter/graphpage.h"

#include <algorithm>

#include "velt/lib/files.h"
#include "velt/lib/postscript.h"
#include "velt/lib/text.h"

namespace velt {

namespace {

// The plot box on the page, in points.
constexpr double kLeft = 108, kRight = 540, kBottom = 330, kTop = 690;

// Takes fractions, so that a slot's middle can be addressed. Column 0 is at 108 points and column
// 70 at 540, about 6.17 points a column.
double ColumnX(double col) { return kLeft + col * (kRight - kLeft) / kPlotColumns; }

// The top of the box stands for the highest half row, 33/8 steps above lo. With lo 0 and step 100
// that is 412.5, so a value of 100 lands at 330 + 100 / 412.5 * 360, about 417.3. Values off the
// scale are held at the box's edge.
double ValueY(const Graph& g, double v) {
  double top = g.lo + g.step * (kPlotLevels - 1) / kLevelsPerStep;
  double y = kBottom + (v - g.lo) / (top - g.lo) * (kTop - kBottom);
  return std::clamp(y, kBottom, kTop);
}

std::string N(double v) { return PostScriptNumber(v); }

}  // namespace

std::string GraphPageFileName(const std::string& userName) {
  return PerUserFileName(userName, ".GPS");
}

std::vector<std::string> GraphPage(const PlotData& data, const Graph& g, const std::string& userName) {
  const GraphInfo& info = InfoOf(g.kind);
  std::string unit = UnitOf(data, g.kind);
  // The two procedures must be defined before the labels use them: rshow moves back by the
  // string's width so that the text ends at the current point, cshow by half of it so that the
  // text is centred there.
  std::vector<std::string> p = {
      "%!PS-Adobe-3.0",
      "%%Title: " + AsciiText("VELTRAM graph for " + userName),
      "%%Creator: VELTRAM plotter 3.02b",
      "%%Pages: 1",
      "%%BoundingBox: 0 0 612 792",
      "%%EndComments",
      "%%Page: 1 1",
      "/rshow { dup stringwidth pop neg 0 rmoveto show } def",
      "/cshow { dup stringwidth pop 2 div neg 0 rmoveto show } def",
      "/Helvetica-Bold findfont 16 scalefont setfont",
      "72 740 moveto " + PostScriptString(std::string("VELTRAM ") + info.title + " (" + unit + ")") + " show",
      "/Helvetica findfont 10 scalefont setfont",
      "72 722 moveto " +
          PostScriptString(userName + "   " + ShownDay(g.firstDay) + " - " + ShownDay(g.lastDay) + "   " +
                           SpanName(g.span)) +
          " show",
  };
  // Grid lines and value labels.
  p.push_back("0.5 setlinewidth");
  for (int i = 0; i <= kLabelSteps; ++i) {
    double y = ValueY(g, LabelValue(g, i));
    p.push_back("0.85 setgray newpath " + N(kLeft) + " " + N(y) + " moveto " + N(kRight) + " " + N(y) +
                " lineto stroke");
    // The grey of the grid line is still set, so black is chosen again for each label. Three
    // points down brings the text level with its line.
    p.push_back("0 setgray " + N(kLeft - 6) + " " + N(y - 3) + " moveto " +
                PostScriptString(ValueText(LabelValue(g, i))) + " rshow");
  }
  // Date labels under the axis.
  for (size_t i : LabelledSlots(g)) {
    const Slot& s = g.slots[i];
    double x = ColumnX(s.col + s.width / 2.0);
    p.push_back("newpath " + N(x) + " " + N(kBottom) + " moveto 0 -4 rlineto stroke");
    p.push_back(N(x) + " " + N(kBottom - 16) + " moveto " + PostScriptString(SlotLabel(s)) + " cshow");
  }
  // The values.
  if (g.bars) {
    p.push_back("0.45 setgray");
    // Bars grow from zero, or from the nearest edge of the box when zero is off the scale. A value
    // below zero hangs under this base, which is why the rectangle starts at the lower of the two
    // heights.
    double base = ValueY(g, 0);
    for (const Slot& s : g.slots) {
      if (s.count == 0) continue;
      // One column is left free between bars: a slot 5 columns wide gets a bar of 4, starting half
      // a column in. A slot of a single column is filled whole.
      double barWidth = s.width >= 2 ? s.width - 1 : s.width;
      double x = ColumnX(s.col + (s.width - barWidth) / 2.0);
      double y = ValueY(g, s.value);
      // The least height keeps a recorded zero visible and so distinct from a gap.
      double h = std::max(0.8, std::abs(y - base));
      p.push_back(N(x) + " " + N(std::min(y, base)) + " " + N(ColumnX(barWidth) - kLeft) + " " + N(h) + " rectfill");
    }
  } else {
    p.push_back("0 0 0.6 setrgbcolor 1.2 setlinewidth");
    const Slot* last = nullptr;
    for (const Slot& s : g.slots) {
      if (s.count == 0) {
        last = nullptr;  // a gap breaks the line
        continue;
      }
      double x = ColumnX(s.col + s.width / 2.0), y = ValueY(g, s.value);
      if (last)
        p.push_back("newpath " + N(ColumnX(last->col + last->width / 2.0)) + " " + N(ValueY(g, last->value)) +
                    " moveto " + N(x) + " " + N(y) + " lineto stroke");
      p.push_back(N(x - 2) + " " + N(y - 2) + " 4 4 rectfill");
      last = &s;
    }
  }
  if (HasValue(g.goal)) {
    double y = ValueY(g, g.goal);
    // gsave and grestore confine the dash pattern to this line; without them the axes would be
    // dashed too.
    p.push_back("gsave 0.8 0 0 setrgbcolor 1 setlinewidth [6 3] 0 setdash newpath " + N(kLeft) + " " + N(y) +
                " moveto " + N(kRight) + " " + N(y) + " lineto stroke grestore");
    p.push_back("0.8 0 0 setrgbcolor " + N(kRight) + " " + N(y + 3) + " moveto " +
                PostScriptString("Goal " + ValueText(g.goal) + " " + unit) + " rshow");
  }
  // The axes last, over the bars.
  p.push_back("0 setgray 1 setlinewidth newpath " + N(kLeft) + " " + N(kTop) + " moveto " + N(kLeft) + " " +
              N(kBottom) + " lineto " + N(kRight) + " " + N(kBottom) + " lineto stroke");
  // Counts days, not slots: two groups holding 7 and 3 values give 10.
  int shown = 0;
  for (const Slot& s : g.slots) shown += s.count;
  p.push_back("0 setgray 72 " + N(kBottom - 48) + " moveto " +
              PostScriptString(std::to_string(shown) + (shown == 1 ? " day" : " days") + " with a value" +
                               (g.daysPerSlot > 1 ? "; each point is the mean of " +
                                                        std::to_string(g.daysPerSlot) + " days"
                                                  : "")) +
              " show");
  p.push_back("showpage");
  p.push_back("%%EOF");
  return p;
}

}  // namespace velt
