// Attribute bytes as terminal colours, and the cells a frame has to send.
#include "velt/terminal_parts/screenstyle.h"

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
    CellStyle style;  // fg, bg, bold, blink, reverse, underline, combination
  };
  const Case cases[] = {
      // bright yellow on blue: bright colour with 16, bold brown with 8
      {0x1E, ColourDepth::Sixteen, {kTermYellow + 8, kTermBlue, false, false, false, false, 1 * 16 + 14}},
      {0x1E, ColourDepth::Eight, {kTermYellow, kTermBlue, true, false, false, false, 1 * 8 + 6}},
      // red on cyan, blinking
      {0xB4, ColourDepth::Sixteen, {kTermRed, kTermCyan, false, true, false, false, 3 * 16 + 4}},
      {0xB4, ColourDepth::Eight, {kTermRed, kTermCyan, false, true, false, false, 3 * 8 + 4}},
      // grey on black, the screen's start
      {0x07, ColourDepth::Sixteen, {kTermWhite, kTermBlack, false, false, false, false, 7}},
      // black on black (the shadow)
      {0x00, ColourDepth::Eight, {kTermBlack, kTermBlack, false, false, false, false, 0}},
      // without colours: light background is inverse, bright is bold,
      // blue on black is underlined
      {0x70, ColourDepth::None, {kTermWhite, kTermBlack, false, false, true, false, -1}},
      {0x0F, ColourDepth::None, {kTermWhite, kTermBlack, true, false, false, false, -1}},
      {0x01, ColourDepth::None, {kTermWhite, kTermBlack, false, false, false, true, -1}},
      {0x87, ColourDepth::None, {kTermWhite, kTermBlack, false, true, false, false, -1}},
  };
  for (const Case& c : cases) {
    CellStyle s = StyleForAttr(c.attr, c.depth);
    EXPECT_EQ(s, c.style) << "attr " << int(c.attr) << " depth " << int(c.depth) << ": fg " << s.fg << " bg "
                          << s.bg << " bold " << s.bold << " blink " << s.blink << " combination " << s.combination;
  }
}

TEST(ScreenStyle, EveryColourCombinationIsItsOwn) {
  for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
    std::set<int> seen;
    for (int attr = 0; attr < 256; ++attr) {
      CellStyle s = StyleForAttr(static_cast<std::uint8_t>(attr), depth);
      ASSERT_GE(s.combination, 0);
      ASSERT_LT(s.combination, CombinationCount(depth));
      int fg = -1, bg = -1;
      CombinationColours(s.combination, depth, fg, bg);
      EXPECT_EQ(fg, s.fg) << "attr " << attr;
      EXPECT_EQ(bg, s.bg) << "attr " << attr;
      seen.insert(s.combination);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), CombinationCount(depth));
  }
}

TEST(PairTable, PairsAreGivenOutAsCombinationsAppear) {
  // A terminal of 64 pairs: pair 0 is its own, 63 are ours, while 8 x 8
  // combinations exist.
  PairTable pairs(ColourDepth::Eight, 64);
  bool isNew = false;
  EXPECT_EQ(pairs.PairFor(3 * 8 + 4, isNew), 1);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(pairs.PairFor(3 * 8 + 4, isNew), 1);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(pairs.PairFor(0, isNew), 2);
  EXPECT_TRUE(isNew);

  std::set<int> given{1, 2};
  for (int c = 1; c < 64; ++c) {
    if (c == 3 * 8 + 4) continue;
    int p = pairs.PairFor(c, isNew);
    if (given.size() < 63) {
      EXPECT_TRUE(isNew) << c;
      EXPECT_TRUE(given.insert(p).second) << "pair " << p << " given twice";
      EXPECT_LT(p, 64);
    } else {
      // The last combination finds no pair left: it shares one with its
      // background (7), never pair 0.
      EXPECT_FALSE(isNew);
      int fg = -1, bg = -1, fgShared = -1, bgShared = -1;
      CombinationColours(c, ColourDepth::Eight, fg, bg);
      for (int other = 56; other < 63; ++other) {
        bool again = false;
        if (pairs.PairFor(other, again) == p) CombinationColours(other, ColourDepth::Eight, fgShared, bgShared);
      }
      EXPECT_EQ(bgShared, bg);
    }
  }
  EXPECT_EQ(given.size(), 63u);

  // Without colours there are no pairs.
  PairTable none(ColourDepth::None, 0);
  EXPECT_EQ(none.PairFor(-1, isNew), 0);
  EXPECT_FALSE(isNew);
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
