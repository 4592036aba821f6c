// The bytes the frame writer sends, from real terminal descriptions: only
// what changed, in the fewest bytes the description allows, and never a
// byte the terminal's character set does not have.
#include "velt/terminal/frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velt::term {
namespace {

// The strings of a terminal type from the system's terminfo.
TermStrings Described(const char* type) {
  setenv("TERM", type, 1);
  EXPECT_TRUE(LoadTerminalDescription(STDOUT_FILENO)) << type;
  return LoadTermStrings();
}

std::size_t At(int row, int col) { return static_cast<std::size_t>(row * kScreenCols + col); }

// A menu window on a shaded backdrop, its bar on row `bar` (0-based).
CellMemory Menu(int bar) {
  CellMemory cells;
  for (Cell& c : cells) c = Cell{178, 0x44};
  for (int r = 7; r < 17; ++r)
    for (int c = 15; c < 62; ++c) cells[At(r, c)] = Cell{' ', 0x5e};
  for (int r = 8; r < 15; ++r)
    for (int c = 20; c < 50; ++c) cells[At(r, c)] = Cell{static_cast<std::uint8_t>('A' + r), r == bar ? std::uint8_t{0x70} : std::uint8_t{0x5e}};
  return cells;
}

std::string Escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c == 0x1b ? std::string("\\e") : std::string(1, static_cast<char>(c));
  return out;
}

TEST(FrameWriter, ABarMoveSendsItsTwoRowsInTheFewestBytes) {
  FrameWriter w(Described("xterm-256color"), ColourDepth::Sixteen, Utf8Glyphs());
  Shown shown;
  std::string out;
  w.Update(Menu(8), shown, 0, 0, 25, 80, out);
  out.clear();
  w.Update(Menu(9), shown, 0, 0, 25, 80, out);
  // Each row: one move, one joined colour change, its 30 characters.
  std::string expected = "\x1b[9;21H\x1b[93;45m" + std::string(30, 'I') + "\x1b[10;21H\x1b[30;47m" + std::string(30, 'J');
  EXPECT_EQ(Escaped(out), Escaped(expected));

  out.clear();
  w.Update(Menu(9), shown, 0, 0, 25, 80, out);
  EXPECT_EQ(out, "") << "a screen that did not change sends nothing";
}

// What a program started in place is handed: the terminal shows the
// screen already, so its first frame sends only what differs.
TEST(FrameWriter, AScreenTheTerminalShowsAlreadyIsNotSentAgain) {
  FrameWriter w(Described("xterm-256color"), ColourDepth::Sixteen, Utf8Glyphs());
  Shown first;
  std::string out;
  w.Update(Menu(8), first, 0, 0, 25, 80, out);
  Shown carried = first;  // as the starter left it
  out.clear();
  CellMemory next = Menu(8);
  next[At(20, 5)] = Cell{'Q', 0x44};
  w.Update(next, carried, 0, 0, 25, 80, out);
  EXPECT_EQ(Escaped(out), Escaped("\x1b[21;6HQ")) << "the pen in force was handed on too";
}

TEST(FrameWriter, MovesTakeTheShortestFormTheDescriptionHas) {
  FrameWriter w(Described("xterm-256color"), ColourDepth::Sixteen, Utf8Glyphs());
  struct Case {
    int fromRow, fromCol, row, col;
    const char* bytes;
  } cases[] = {
      {-1, -1, 4, 9, "\x1b[5;10H"},  // from nowhere known: the absolute move
      {4, 2, 4, 30, "\x1b[31G"},     // along the row, far: to the column
      {4, 2, 4, 3, "\x1b[C"},        // along the row, next cell: one forward
      {12, 9, 13, 9, "\x1b[1B"},     // down the column, one row
      {12, 9, 2, 9, "\x1b[3d"},      // up the column, far: to the row
      {4, 9, 4, 9, ""},              // already there
  };
  for (const Case& c : cases) {
    Shown shown;
    shown.row = c.fromRow;
    shown.col = c.fromCol;
    std::string out;
    w.MoveTo(c.row, c.col, shown, out);
    EXPECT_EQ(Escaped(out), Escaped(c.bytes)) << c.fromRow << "," << c.fromCol << " -> " << c.row << "," << c.col;
  }
}

TEST(FrameWriter, BlanksAtTheEndOfARowAreErasedNotWritten) {
  FrameWriter w(Described("xterm-256color"), ColourDepth::Sixteen, Utf8Glyphs());
  CellMemory before;
  for (Cell& c : before) c = Cell{'x', 0x1e};
  Shown shown;
  std::string out;
  w.Update(before, shown, 0, 0, 25, 80, out);
  CellMemory after = before;
  for (int c = 40; c < 80; ++c) after[At(3, c)] = Cell{' ', 0x1e};
  out.clear();
  w.Update(after, shown, 0, 0, 25, 80, out);
  EXPECT_EQ(Escaped(out), Escaped("\x1b[4;41H\x1b[40X"));
}

TEST(FrameWriter, RenditionsJoinIntoOne) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x1b[30m\x1b[47m", "\x1b[30;47m"},
      {"\x1b(B\x1b[m\x1b[1m\x1b[34m", "\x1b(B\x1b[;1;34m"},  // a reset stays first
      {"\x1b[31m\x1b[m\x1b[32m", "\x1b[;32m"},             // what a reset undoes is dropped
      {"\x1b[31mA\x1b[32m", "\x1b[31mA\x1b[32m"},           // text between: two changes
      {"\x1b[?25l\x1b[31m", "\x1b[?25l\x1b[31m"},           // no rendition: left as it is
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(JoinRenditions(c.in)), Escaped(c.out)) << Escaped(c.in);
}

// Without UTF-8 the box and shade characters come out through the
// terminal's line-drawing set, or as plain ASCII where it has none.
TEST(FrameWriter, AnotherCharacterSetGetsLineDrawingOrAscii) {
  auto none = [](char32_t) { return std::string(); };
  TermStrings xterm = Described("xterm-256color");
  GlyphTable g = LocaleGlyphs(xterm, none);
  EXPECT_TRUE(g[201].lineDrawing);
  EXPECT_EQ(g[201].text, "l");
  EXPECT_EQ(g[205].text, "q");
  EXPECT_EQ(g[178].text, "a");
  EXPECT_EQ(g['A'].text, "A");
  for (const Glyph& glyph : g)
    for (unsigned char b : glyph.text) EXPECT_LT(b, 0x80) << "a byte the character set does not have";

  TermStrings bare = xterm;
  bare.acsc.clear();
  GlyphTable plain = LocaleGlyphs(bare, none);
  EXPECT_FALSE(plain[201].lineDrawing);
  EXPECT_EQ(plain[201].text, "+");
  EXPECT_EQ(plain[205].text, "-");
  EXPECT_EQ(plain[186].text, "|");
  EXPECT_EQ(plain[178].text, "#");

  // A frame switches the set on for the lines and off for the letters.
  FrameWriter w(xterm, ColourDepth::Sixteen, g);
  CellMemory cells;
  for (Cell& c : cells) c = Cell{' ', 7};
  cells[At(0, 0)] = Cell{201, 7};
  cells[At(0, 1)] = Cell{'x', 7};
  Shown shown;
  shown.cellsKnown = true;
  for (Cell& c : shown.cells) c = Cell{' ', 7};
  shown.pen.known = true;
  shown.row = shown.col = 0;
  std::string out;
  w.Update(cells, shown, 0, 0, 25, 80, out);
  EXPECT_EQ(Escaped(out), Escaped("\x1b(0l\x1b(Bx"));
}

TEST(FrameWriter, OldTerminalsPaddingIsNeverSent) {
  TermStrings vt100 = Described("vt100");
  for (const std::string* s : {&vt100.sgr0, &vt100.clear, &vt100.bold, &vt100.cup})
    EXPECT_EQ(s->find("$<"), std::string::npos) << Escaped(*s);
  EXPECT_EQ(Escaped(Expand(vt100.cup, 4, 9)), Escaped("\x1b[5;10H"));
}

// A terminal that wraps as soon as its last cell is written would scroll
// the whole screen: that one cell is left alone.
TEST(FrameWriter, TheLastCellOfATerminalThatWrapsAtOnceIsLeftAlone) {
  TermStrings s = Described("xterm-256color");
  s.autoMargins = true;
  s.wrapGlitch = false;
  FrameWriter w(s, ColourDepth::Sixteen, Utf8Glyphs());
  CellMemory cells;
  for (Cell& c : cells) c = Cell{'z', 7};
  Shown shown;
  std::string out;
  w.Update(cells, shown, 0, 0, 25, 80, out);
  std::size_t letters = 0;
  for (char c : out) letters += c == 'z' ? 1 : 0;
  EXPECT_EQ(letters, 25u * 80u - 1u);
}

}  // namespace
}  // namespace velt::term
