/*
 * Runs the graph menu and the interactive graph, and writes or prints the graph on request.
 * RunGraphMenu passes the chosen kind to ShowGraph, which holds the span, the end day, the cursor
 * and the built Graph, and redraws after each key. DrawGraph has PaintGraph fill a canvas of half
 * rows and RenderHalves merge each pair of them into one character cell. PrintGraph saves the
 * PostScript page and may send that page or a text copy of the screen to the printer. Windows
 * nest, so each function closes those it opened before it returns.
 */
#include "velt/plotter/graphscreen.h"

#include <algorithm>
#include <vector>

#include "velt/lib/display.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/postscript.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/plotter/graphpage.h"
#include "velt/userdata/userdata.h"

namespace velt {

namespace {

// The graph window and where its parts stand on the screen.
constexpr int kWinTop = 1, kWinLeft = 1, kWinRows = 24, kWinCols = 80;
// The window's frame takes rows 1 and 24, and the rows between are handed out one after another:
// header 2, plot 3 to 19, axis 20, dates 21, info 22, keys 23. Each constant builds on the one
// before, so a change of kPlotRows moves everything below the plot and must still leave row 24 to
// the frame.
constexpr int kHeaderRow = 2;
constexpr int kPlotTop = 3;                              // rows 3..19
constexpr int kPlotBottom = kPlotTop + kPlotRows - 1;
constexpr int kAxisRow = kPlotBottom + 1;
constexpr int kDateRow = kAxisRow + 1;
constexpr int kInfoRow = kDateRow + 1;
constexpr int kKeysRow = kInfoRow + 1;
constexpr int kLabelCol = 2, kLabelWidth = 7;
constexpr int kAxisCol = kLabelCol + kLabelWidth;       // 9
constexpr int kPlotLeft = kAxisCol + 1;                  // 10..79
constexpr int kInnerRight = kWinCols - 1;                // 79
constexpr int kInnerWidth = kWinCols - 2;

constexpr unsigned char kUpperHalf = 223, kLowerHalf = 220, kFullBlock = 219;
constexpr unsigned char kVLine = 179, kVTick = 180, kCorner = 192, kHLine = 196, kHTick = 194;

constexpr const char* kPrinterNone = "NONE";

// Pads to the full width so that a shorter text wipes out what an earlier draw left in the row.
// LeftText has to return at most width characters, because the padding count must not go below
// zero.
std::string Fit(const std::string& text, int width) {
  std::string t = LeftText(text, width);
  return t + std::string(static_cast<size_t>(width - static_cast<int>(t.size())), ' ');
}

// A text longer than width comes back uncut, so the caller limits it first, as the axis labels do
// through ValueText.
std::string Right(const std::string& text, int width) {
  int pad = width - static_cast<int>(text.size());
  return pad > 0 ? std::string(static_cast<size_t>(pad), ' ') + text : text;
}

// A value as the info line and the header show it: weights the suite's
// way, to one decimal; sums and means to one decimal at most.
std::string Shown(double v) { return TrimLeading(RoundOneDecimal(NumberText(v))); }

// ---- the plot ------------------------------------------------------------------

struct Colours {
  // window is a complete attribute, ready for QPRINT; the others are single colour numbers that
  // are joined into an attribute cell by cell.
  int window, bg, text, data, goal, cursorBg;
};

// The values are matched to the fields by position, so their order must follow the declaration.
Colours ColoursOf(const Console& con) {
  return {PairAttr(con, 5, 1), con.BgColor[1], con.FgColor[5], con.FgColor[4], con.FgColor[1], con.BgColor[3]};
}

// The plot's half rows: what each column and half row shows.
constexpr int kDataPixel = 1, kGoalPixel = 2;
// Level 0 is the bottom half row, and cells are stored level by level: column 3 of level 2 is at 2
// * 70 + 3 = 143. At does not check its arguments, so callers keep within kPlotColumns and
// kPlotLevels.
struct Canvas {
  std::vector<int> px = std::vector<int>(static_cast<size_t>(kPlotColumns * kPlotLevels), kNoHalf);
  int& At(int col, int level) { return px[static_cast<size_t>(level * kPlotColumns + col)]; }
};

// The goal line goes in first, so that values drawn afterwards cover it where they meet.
Canvas PaintGraph(const Graph& g) {
  Canvas cv;
  if (HasValue(g.goal)) {
    int level = LevelOf(g, g.goal);
    for (int col = 0; col < kPlotColumns; ++col) cv.At(col, level) = kGoalPixel;
  }
  int base = LevelOf(g, 0);
  for (const Slot& s : g.slots) {
    if (s.count == 0) continue;  // a gap, never a zero
    // Slots of three or more columns give up their last one as a blank between neighbours;
    // narrower slots are filled whole.
    int width = s.width >= 3 ? s.width - 1 : s.width;
    int top = LevelOf(g, s.value);
    // A bar takes in both its ends: base 0 and top 12 paint 13 half rows, and a negative value
    // with base 20 and top 8 paints 8 to 20. A recorded zero therefore still shows one half row.
    // Without bars the slot is a mark one half row high.
    int from = g.bars ? std::min(base, top) : top, to = g.bars ? std::max(base, top) : top;
    for (int col = s.col; col < s.col + width && col < kPlotColumns; ++col)
      for (int k = from; k <= to; ++k) cv.At(col, k) = kDataPixel;
  }
  return cv;
}

std::string SlotDates(const Slot& s) {
  if (s.firstDay == s.lastDay) return ShownDay(s.firstDay);
  return ShownDay(s.firstDay) + "-" + ShownDay(s.lastDay);
}

std::string InfoLine(const PlotterState& st, const Graph& g, const Slot& s) {
  const GraphInfo& info = InfoOf(g.kind);
  std::string line = SlotDates(s) + "  " + info.title + ": ";
  if (s.count == 0) return line + "no value recorded";
  line += Shown(s.value) + " " + UnitOf(st.data, g.kind);
  // Names the days that really hold a value, not the size of the group: a group of 7 days with 5
  // values reads "(mean of 5 days)".
  if (g.daysPerSlot > 1) line += "  (mean of " + std::to_string(s.count) + (s.count == 1 ? " day)" : " days)");
  return line;
}

// Repaints the whole inside of the window from g, without relying on what was there before. cursor
// must be a valid index into g.slots, as it is used unchecked.
void DrawGraph(PlotterState& st, const Graph& g, size_t cursor) {
  Console& con = st.con;
  Colours c = ColoursOf(con);
  const GraphInfo& info = InfoOf(g.kind);
  std::string unit = UnitOf(st.data, g.kind);

  std::string header = std::string(info.title) + " (" + unit + ")   " + ShownDay(g.firstDay) + " - " +
                       ShownDay(g.lastDay) + "   " + SpanName(g.span);
  if (HasValue(g.goal)) header += "   Goal " + Shown(g.goal) + " " + unit;
  QPRINT(con, kHeaderRow, 2, Fit(" " + header, kInnerWidth), c.window);

  // The value axis and its labels.
  for (int r = kPlotTop; r <= kPlotBottom; ++r) {
    QPRINT(con, r, kLabelCol, std::string(static_cast<size_t>(kLabelWidth), ' '), c.window);
    QPRINT(con, r, kAxisCol, std::string(1, static_cast<char>(kVLine)), c.window);
  }
  for (int i = 0; i <= kLabelSteps; ++i) {
    // A label step is 8 half rows, that is 4 text rows, so the labels stand on rows 19, 15, 11, 7
    // and 3. Label 1 on row 15 matches level 8, the lower half of that row.
    int row = kPlotBottom - i * kLevelsPerStep / 2;
    QPRINT(con, row, kLabelCol, Right(ValueText(LabelValue(g, i), kLabelWidth), kLabelWidth), c.window);
    QPRINT(con, row, kAxisCol, std::string(1, static_cast<char>(kVTick)), c.window);
  }

  // The plot, two half rows a text row.
  Canvas cv = PaintGraph(g);
  const Slot& cur = g.slots[cursor];
  for (int r = 0; r < kPlotRows; ++r) {
    // Screen rows run downwards and levels upwards: the first row shows levels 33 and 32, the last
    // one levels 1 and 0.
    int upper = kPlotLevels - 1 - 2 * r, lower = upper - 1;
    for (int col = 0; col < kPlotColumns; ++col) {
      bool inCursor = col >= cur.col && col < cur.col + cur.width;
      int up = cv.At(col, upper), low = cv.At(col, lower);
      int bg = inCursor ? c.cursorBg : c.bg;
      auto colour = [&](int px) { return px == kGoalPixel ? c.goal : px == kDataPixel ? c.data : kNoHalf; };
      HalfCell h = RenderHalves(colour(up), colour(low), bg, c.text);
      // Where the goal and the values share one colour (the monochrome
      // tables) the goal line is a thin line, so that it stays apart.
      bool goalOnly = up != kDataPixel && low != kDataPixel && (up == kGoalPixel || low == kGoalPixel);
      // The thin line takes up the whole cell, so it is used only where neither half holds a
      // value; otherwise it would erase half of a bar or mark.
      if (goalOnly && c.goal == c.data) h = {kHLine, MakeAttr(c.goal, bg)};
      QPRINT(con, kPlotTop + r, kPlotLeft + col, std::string(1, static_cast<char>(h.ch)), h.attr);
    }
  }

  // The day axis and its dates.  Labels are placed from the last one back,
  // each only where it keeps a blank before the next.
  std::string axis(1, static_cast<char>(kCorner));
  axis += std::string(static_cast<size_t>(kPlotColumns), static_cast<char>(kHLine));
  QPRINT(con, kAxisRow, kAxisCol, axis, c.window);
  QPRINT(con, kDateRow, 2, std::string(static_cast<size_t>(kInnerWidth), ' '), c.window);
  std::vector<size_t> labelled = LabelledSlots(g);
  // Two past the last inner column, so that the rightmost label may end exactly on column 79 and
  // still pass the test in the loop.
  int nextStart = kInnerRight + 2;
  for (auto it = labelled.rbegin(); it != labelled.rend(); ++it) {
    const Slot& s = g.slots[*it];
    int col = kPlotLeft + s.col;
    // Five characters must end by column 79, so a label starts at column 75 at the latest. The
    // tick keeps the slot's true column, even where its label is shifted left.
    int at = std::min(col, kInnerRight - 4);
    // A label covers at to at + 4, and at + 5 has to stay blank. With the next label at 50, one at
    // 44 fits and one at 45 is dropped together with its tick.
    if (at + 5 >= nextStart) continue;
    QPRINT(con, kAxisRow, col, std::string(1, static_cast<char>(kHTick)), c.window);
    QPRINT(con, kDateRow, at, SlotLabel(s), c.window);
    nextStart = at;
  }

  std::string info2 = st.data.days.empty() ? "No day records in " + UserFileName(st.UserName) + " yet"
                                           : InfoLine(st, g, cur);
  QPRINT(con, kInfoRow, 2, Fit(" " + info2, kInnerWidth), c.window);
  QPRINT(con, kKeysRow, 2,
         Fit(" " + std::string("\x1b\x1a day   PgUp/PgDn span   2/M/3/A 2 weeks/month/3 months/all"), kInnerWidth),
         c.window);
  ParkCursor(con);
}

// ---- windows -------------------------------------------------------------------

void ShowHelp(Console& con, bool graph) {
  // The size is fixed for the longer of the two texts; the menu's help uses the same window.
  OpenWindow(con, 4, 12, 17, 58, PairAttr(con, 0, 3), 1, 1, 1);
  WriteTitle(con, 2, "[ HELP ]");
  std::vector<std::string> lines;
  if (graph) {
    lines = {"Left / Right    move the cursor one day (or one group)",
             "Mouse up/down   the same, forward and back",
             "PgUp / PgDn     the span before / after",
             "Home / End      the first / the latest days",
             "2  M  3  A      2 weeks, a month, 3 months, all days",
             "Tab             the next span",
             "P               write the graph page, print it",
             "Esc             back to the graph menu",
             "",
             "Gaps are days without a value; a bar of no",
             "height is a recorded zero.  The goal line comes",
             "from your personal data and goals."};
  } else {
    lines = {"Choose a graph with its letter, or with the bar",
             "and Enter.  W and A show your weight by day and",
             "by week; the others show one food value a day",
             "as bars.  Esc or X goes back to the main menu."};
  }
  for (size_t i = 0; i < lines.size(); ++i) WriteInWindow(con, static_cast<int>(i) + 2, 3, lines[i]);
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// Waits for a key and closes its own window, so the caller's windows are on top again afterwards.
// The height follows the text: two lines make a window of 6 rows.
void MessageWindow(Console& con, const std::string& title, const std::vector<std::string>& lines) {
  OpenWindow(con, 13, 15, static_cast<int>(lines.size()) + 4, 50, PairAttr(con, 7, 1), 4, 1, 1);
  if (!title.empty()) WriteTitle(con, 2, title);
  for (size_t i = 0; i < lines.size(); ++i) WriteCentered(con, static_cast<int>(i) + 2, lines[i]);
  WriteTitle(con, 5, "[ Press any key to return ]");
  ParkCursor(con);
  WaitForAnyKeyOrMouse(con);
  CloseWindow(con);
}

// The graph as plain text lines (the window's rows), for a text printer.
std::string TextPicture(const Console& con) {
  std::string out;
  // Reads the characters off the screen itself, so whatever window is on top at this moment
  // becomes part of the picture.
  for (int r = kWinTop; r < kWinTop + kWinRows; ++r) {
    std::string line = AsciiText(ScreenText(con, r, kWinLeft, kWinCols));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\r\n";
  }
  // The form feed makes the printer eject the page.
  return out + "\x0C\r\n";
}

void PrintGraph(PlotterState& st, const Graph& g) {
  Console& con = st.con;
  std::string name = GraphPageFileName(st.UserName);
  std::vector<std::string> page = GraphPage(st.data, g, st.UserName);
  std::string picture = TextPicture(con);  // the graph as shown, before any window covers it
  OpenWindow(con, 5, 25, 6, 40, PairAttr(con, 7, 1), 4, 1, 1);
  WriteCentered(con, 2, " Graph file " + name);
  WriteCentered(con, 3, " being written to disk.");
  // Saved before the question is asked, so the file is there whatever the answer.
  ReplaceFileLines(name, page);

  std::string type = st.display.PrinterType.empty() ? kPrinterNone : st.display.PrinterType;
  OpenWindow(con, 10, 15, 4, 55, PairAttr(con, 0, 6), 4, 1, 1);
  WriteCentered(con, 1, "Would you like to send your " + name + " graph");
  WriteCentered(con, 2, "to the printer?");
  OpenWindow(con, 13, 25, 4, 30, PairAttr(con, 7, 6), 4, 1, 1);
  WriteTitle(con, 2, "[ Send to Printer? ]");
  WriteTitle(con, 5, "[ " + type + " ]");
  LetterList ask;
  ask.items = {"   Y  Yes", "   N  No "};
  int answer;
  // The help key only asks again. Item 1 is Yes; with another answer nothing is sent.
  do answer = RunLetterList(con, ask);
  while (answer == kLetterListHelp);
  if (answer == 1) {
    std::string bytes;
    // A PostScript printer gets the same lines as the file, while DOT and HP get the text picture.
    // For another type bytes stays empty, and the check below then skips the printer.
    if (type == "PS") {
      for (const std::string& line : page) bytes += line + "\r\n";
    } else if (type == "DOT" || type == "HP") {
      bytes = picture;
    }
    if (type == kPrinterNone) {
      MessageWindow(con, "", {"No printer has been selected."});
    } else if (!bytes.empty() && con.plat.PrinterWrite(bytes) != PrinterStatus::Ok) {
      MessageWindow(con, "[ PRINTER ERROR ]",
                    {"A printer error has been detected. Printer", "could be turned off, out of paper etc.    "});
    }
  }
  // One call for each window opened above: the printer choice, the question and the file notice,
  // in that order.
  CloseWindow(con);
  CloseWindow(con);
  CloseWindow(con);
}

}  // namespace

// A cell has one character, one foreground and one background, so two halves must share them. An
// empty half shows bg, which leaves the foreground for the other half; equal halves become a full
// block.
HalfCell RenderHalves(int upper, int lower, int bg, int blankFg) {
  if (upper == kNoHalf && lower == kNoHalf) return {' ', MakeAttr(blankFg, bg)};
  if (lower == kNoHalf) return {kUpperHalf, MakeAttr(upper, bg)};
  if (upper == kNoHalf) return {kLowerHalf, MakeAttr(lower, bg)};
  if (upper == lower) return {kFullBlock, MakeAttr(upper, bg)};
  // Two colours in one cell: the one that can be a background goes there.
  if (lower < 8) return {kUpperHalf, MakeAttr(upper, lower)};
  // The same picture the other way round, for a lower colour too bright to be a background: upper
  // 4 and lower 14 give a lower half block of 14 over 4.
  if (upper < 8) return {kLowerHalf, MakeAttr(lower, upper)};
  // Neither colour can be a background, so the cell shows the upper one alone.
  return {kFullBlock, MakeAttr(upper, bg)};
}

// g always has to match span and end, so whatever changes either of them rebuilds it and brings
// the cursor back into range. The view opens on the latest two weeks with the cursor on the last
// slot, which needs BuildGraph to return at least one slot.
void ShowGraph(PlotterState& st, GraphKind kind) {
  Console& con = st.con;
  Colours c = ColoursOf(con);
  OpenWindow(con, kWinTop, kWinLeft, kWinRows, kWinCols, c.window, 2, 0, 0);
  WriteTitle(con, 2, "[ VELTRAM GRAPH - " + st.UserName + " ]");
  WriteTitle(con, 5, "[ F1 = Help   P = Print   ESC = Graph menu ]");

  long latest = LatestDay(st.data, st.today), earliest = EarliestDay(st.data, st.today);
  Span span = Span::TwoWeeks;
  long end = latest;
  Graph g = BuildGraph(st.data, kind, span, end);
  size_t cursor = g.slots.size() - 1;
  // The earliest end a span may have: the span that starts on the first day.
  auto lowestEnd = [&] { return std::min(latest, earliest + SpanDays(st.data, span) - 1); };
  // span is set first because lowestEnd reads it by reference. With the first record on day 1000,
  // two weeks may end on day 1013 at the earliest, or on latest if that comes sooner; so the lower
  // bound of the clamp never passes the upper.
  auto setSpan = [&](Span sp) {
    span = sp;
    end = std::clamp(end, lowestEnd(), latest);
    g = BuildGraph(st.data, kind, span, end);
    cursor = g.slots.size() - 1;
  };
  for (;;) {
    DrawGraph(st, g, cursor);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    long days = SpanDays(st.data, span);
    long newEnd = end;
    if (k.key == keys::Esc) break;
    // A key code of 0 marks a key without a character, such as an arrow, which is told apart by
    // its scan code.
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Right:
        case keys::Up:
          // Inside the graph only the cursor moves. On the last slot the days slide on by one slot
          // instead and the cursor keeps its place, so it still advances; at latest nothing
          // changes. Left mirrors this at the other end.
          if (cursor + 1 < g.slots.size()) ++cursor;
          else newEnd = std::min(latest, end + g.daysPerSlot);
          break;
        case keys::Left:
        case keys::Down:
          if (cursor > 0) --cursor;
          else newEnd = std::max(lowestEnd(), end - g.daysPerSlot);
          break;
        // Moves by a whole span: 14 days ending on day 100 become those ending on day 86, unless
        // lowestEnd stops it sooner.
        case keys::PgUp: newEnd = std::max(lowestEnd(), end - days); break;
        case keys::PgDn: newEnd = std::min(latest, end + days); break;
        case keys::Home:
          newEnd = lowestEnd();
          cursor = 0;
          break;
        case keys::End:
          newEnd = latest;
          cursor = g.slots.size() - 1;
          break;
        case keys::F1: ShowHelp(con, true); break;
        default: break;
      }
      if (newEnd != end) {
        end = newEnd;
        g = BuildGraph(st.data, kind, span, end);
        // The new graph may have fewer slots, so the old index is held to its last one.
        cursor = std::min(cursor, g.slots.size() - 1);
      }
      continue;
    }
    switch (UpperCase(std::string(1, static_cast<char>(k.key)))[0]) {
      case '2': setSpan(Span::TwoWeeks); break;
      case 'M': setSpan(Span::Month); break;
      case '3': setSpan(Span::ThreeMonths); break;
      case 'A': setSpan(Span::All); break;
      // Steps through the spans in declaration order and from All back to TwoWeeks; the 4 must
      // equal the number of Span values.
      case keys::Tab: setSpan(static_cast<Span>((static_cast<int>(span) + 1) % 4)); break;
      case 'P': PrintGraph(st, g); break;
      default: break;
    }
  }
  CloseWindow(con);
}

// Choices count from 1 in the order of GraphKinds, so choice n shows entry n - 1. The exit item is
// added after the graphs, which gives it a number one past the last of them.
void RunGraphMenu(PlotterState& st) {
  Console& con = st.con;
  OpenWindow(con, 3, 21, 18, 38, PairAttr(con, 4, 5), 2, 2, 0);
  WriteTitle(con, 2, "[ GRAPH YOUR PROGRESS ]");
  WriteTitle(con, 5, "[ F1 = Help   ESC = Main menu ]");
  LetterList menu;
  for (const GraphInfo& g : GraphKinds()) menu.items.push_back(g.menuText);
  menu.items.push_back("X  eXit to the main menu");
  menu.firstRow = 2;
  menu.current = st.LastGraph;
  for (;;) {
    int choice = RunLetterList(con, menu);
    if (choice == kLetterListHelp) {
      ShowHelp(con, false);
      continue;
    }
    // Ends the menu both for a choice of zero or less and for the exit item, before the number is
    // used as an index.
    if (choice <= 0 || choice > static_cast<int>(GraphKinds().size())) break;
    // Kept in the shared state so that the menu starts on this graph the next time it is opened.
    st.LastGraph = choice;
    ShowGraph(st, GraphKinds()[static_cast<size_t>(choice - 1)].kind);
  }
  CloseWindow(con);
}

}  // namespace velt
