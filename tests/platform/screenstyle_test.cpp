// Attribute bytes as terminal colours, and the cells a frame has to send.
#include "platform/terminal/screenstyle.h"

#include <gtest/gtest.h>

#include <set>

namespace velt::term {
namespace {

TEST(ScreenStyle, DosColoursMapToTheTerminalsOrder) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey.
  const int expected[16] = {kTermBlack, kTermBlue,        kTermGreen,       kTermCyan,
                            kTermRed,   kTermMagenta,     kTermYellow,      kTermWhite,
                            kTermBlack + 8, kTermBlue + 8, kTermGreen + 8, kTermCyan + 8,
                            kTermRed + 8, kTermMagenta + 8, kTermYellow + 8, kTermWhite + 8};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(TermColour(c), expected[c]) << "DOS colour " << c;
}

TEST(ScreenStyle, AttributeBytesAsStyles) {
  struct Case {
    std::uint8_t attr;
    ColourDepth depth;
    CellStyle style;  // fg, bg, bold, blink, reverse, underline, pair
  };
  const Case cases[] = {
      // bright yellow on blue: bright colour with 16, bold brown with 8
      {0x1E, ColourDepth::Sixteen, {kTermYellow + 8, kTermBlue, false, false, false, false, 1 + 1 * 16 + 14}},
      {0x1E, ColourDepth::Eight, {kTermYellow, kTermBlue, true, false, false, false, 1 + 1 * 8 + 6}},
      // red on cyan, blinking
      {0xB4, ColourDepth::Sixteen, {kTermRed, kTermCyan, false, true, false, false, 1 + 3 * 16 + 4}},
      {0xB4, ColourDepth::Eight, {kTermRed, kTermCyan, false, true, false, false, 1 + 3 * 8 + 4}},
      // grey on black, the screen's start
      {0x07, ColourDepth::Sixteen, {kTermWhite, kTermBlack, false, false, false, false, 1 + 7}},
      // black on black (the shadow)
      {0x00, ColourDepth::Eight, {kTermBlack, kTermBlack, false, false, false, false, 1}},
      // without colours: light background is inverse, bright is bold,
      // blue on black is underlined
      {0x70, ColourDepth::None, {kTermWhite, kTermBlack, false, false, true, false, 0}},
      {0x0F, ColourDepth::None, {kTermWhite, kTermBlack, true, false, false, false, 0}},
      {0x01, ColourDepth::None, {kTermWhite, kTermBlack, false, false, false, true, 0}},
      {0x87, ColourDepth::None, {kTermWhite, kTermBlack, false, true, false, false, 0}},
  };
  for (const Case& c : cases) {
    CellStyle s = StyleForAttr(c.attr, c.depth);
    EXPECT_EQ(s, c.style) << "attr " << int(c.attr) << " depth " << int(c.depth) << ": fg " << s.fg << " bg "
                          << s.bg << " bold " << s.bold << " blink " << s.blink << " pair " << s.pair;
  }
}

TEST(ScreenStyle, EveryColourCombinationHasItsOwnPair) {
  for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
    std::set<int> pairs;
    for (int attr = 0; attr < 256; ++attr) {
      CellStyle s = StyleForAttr(static_cast<std::uint8_t>(attr), depth);
      ASSERT_GE(s.pair, 1);
      ASSERT_LE(s.pair, PairCount(depth));
      int fg = -1, bg = -1;
      PairColours(s.pair, depth, fg, bg);
      EXPECT_EQ(fg, s.fg) << "attr " << attr;
      EXPECT_EQ(bg, s.bg) << "attr " << attr;
      pairs.insert(s.pair);
    }
    EXPECT_EQ(static_cast<int>(pairs.size()), PairCount(depth));
  }
}

TEST(FrameDiff, OnlyChangedCellsAreSent) {
  CellMemory sent{};
  CellMemory now{};
  EXPECT_TRUE(ChangedRuns(sent, now).empty());

  auto at = [&](int row, int col) -> Cell& { return now[static_cast<std::size_t>(row * kScreenCols + col)]; };
  at(0, 0).ch = 'A';                  // a character
  at(3, 10).attr = 0x1E;              // only the colour
  at(3, 11).ch = 'B';                 // next to it: the same run
  at(3, 13).ch = 'C';                 // one unchanged cell between: a run of its own
  at(5, 79).ch = 'D';                 // the end of a row and
  at(6, 0).ch = 'E';                  // the start of the next are separate runs
  for (int c = 0; c < kScreenCols; ++c) at(24, c).ch = '=';  // the whole last row

  std::vector<CellRun> expected = {{0, 0, 1}, {3, 10, 2}, {3, 13, 1}, {5, 79, 1}, {6, 0, 1}, {24, 0, 80}};
  EXPECT_EQ(ChangedRuns(sent, now), expected);

  // Once sent, nothing is left to send.
  sent = now;
  EXPECT_TRUE(ChangedRuns(sent, now).empty());
  // Writing a cell with what it already holds sends nothing.
  at(3, 13).ch = 'C';
  EXPECT_TRUE(ChangedRuns(sent, now).empty());
}

}  // namespace
}  // namespace velt::term
