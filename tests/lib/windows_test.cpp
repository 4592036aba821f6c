/*
 * Checks windows, frames, titles and direct writes by reading back the cells of a headless
 * machine. Tests of the fixture start from a patterned screen, draw through the console and
 * compare single cells or whole snapshots. Calls count rows and columns from 1, while the cell
 * array counts from 0 with 80 cells a row.
 */
#include <gtest/gtest.h>

#include "velt/headless/nullplatform.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

struct WindowsTest : ::testing::Test {
  // Must stay above con, which is built from it: members are initialised in the order they are
  // declared.
  NullPlatform machine;  // the windows need the cells and nothing else
  Console con{machine};
  void SetUp() override {
    // A patterned screen shows any cell a window fails to put back.
    for (int i = 0; i < kScreenCells; ++i)
      machine.Cells()[static_cast<size_t>(i)] = Cell{static_cast<std::uint8_t>('a' + i % 26), static_cast<std::uint8_t>(i % 256)};
  }
  // Returns a copy, so later drawing does not change a snapshot already taken.
  CellMemory Snapshot() { return machine.Cells(); }
  std::string Text(int row, int col, int n) { return ScreenText(con, row, col, n); }
};

TEST_F(WindowsTest, OpenAndCloseRestoresScreenIncludingShadow) {
  CellMemory before = Snapshot();
  OpenWindow(con, 5, 20, 7, 40, MakeAttr(0, 3), 1, 1, 1);
  // Left shadow: columns 18-19 from row 6 down, and the row below the window.
  EXPECT_EQ(machine.Cells()[5 * 80 + 17].attr, 0);
  // The window covers rows 5 to 11, so this is row 12, column 18. The pattern gave this cell
  // attribute 897 % 256 = 129; the 0 can only come from the shadow.
  EXPECT_EQ(machine.Cells()[11 * 80 + 17].attr, 0);
  EXPECT_EQ(Text(5, 20, 1), "\xDA");
  CloseWindow(con);
  EXPECT_TRUE(before == Snapshot());
}

TEST_F(WindowsTest, ZoomEndsWithTheSameImageAsWithoutZoom) {
  OpenWindow(con, 3, 10, 10, 30, MakeAttr(7, 1), 2, 2, 0);
  CellMemory plain = Snapshot();
  // Closing brings the pattern back, so both openings start from the same screen.
  CloseWindow(con);
  OpenWindow(con, 3, 10, 10, 30, MakeAttr(7, 1), 2, 2, 1);
  EXPECT_TRUE(plain == Snapshot());
}

TEST_F(WindowsTest, NestedWindowsCloseNewestFirst) {
  CellMemory before = Snapshot();
  OpenWindow(con, 2, 5, 10, 30, MakeAttr(0, 3), 2, 1, 0);
  CellMemory one = Snapshot();
  // This window overlaps the first and reaches beyond it, so what it puts back on closing includes
  // part of the first window.
  OpenWindow(con, 6, 10, 8, 50, MakeAttr(0, 2), 1, 2, 0);
  CloseWindow(con);
  EXPECT_TRUE(one == Snapshot());
  CloseWindow(con);
  EXPECT_TRUE(before == Snapshot());
}

TEST_F(WindowsTest, TitlesAndCentring) {
  OpenWindow(con, 2, 15, 6, 30, MakeAttr(0, 3), 1, 0, 0);
  WriteTitle(con, 3, "[abc]");
  // Place 3 is at the right: the window ends at column 44 and the title at 42.
  EXPECT_EQ(Text(2, 43 - 5, 5), "[abc]");
  WriteTitle(con, 2, "XY");  // centred between col 15 and 44: (15+44)/2 - 1 = 28
  EXPECT_EQ(Text(2, 28, 2), "XY");
  WriteCentered(con, 1, "XY");  // between 15 and 45: 30 - 1 = 29
  EXPECT_EQ(Text(3, 29, 2), "XY");
  WriteTitle(con, 4, "low");
  // Place 4 is the bottom border, row 2 + 6 - 1 = 7, two columns in from the left edge.
  EXPECT_EQ(Text(7, 17, 3), "low");
}

TEST_F(WindowsTest, DrawFrameSmallOrBorderless) {
  CellMemory before = Snapshot();
  // Two rows leave no room inside a frame, so nothing is drawn.
  DrawFrame(con, 5, 5, 2, 10, MakeAttr(1, 1), 1);
  EXPECT_TRUE(before == Snapshot());
  DrawFrame(con, 5, 5, 3, 10, MakeAttr(1, 1), 0);
  EXPECT_EQ(Text(5, 5, 10), std::string(10, ' '));
  EXPECT_EQ(machine.Cells()[4 * 80 + 4].attr, MakeAttr(1, 1));
}

// The message appears at the cursor, which then moves down a row; nothing is thrown.
TEST_F(WindowsTest, CloseWithNoWindowSaysSo) {
  Locate(con, 3, 1);
  CloseWindow(con);
  EXPECT_EQ(Text(3, 1, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(con.cursorRow, 4);
}

TEST(MakeAttrTest, BlinkingForegrounds) {
  // A foreground above 15 sets the blink bit: 17 is 16 + 1, giving 128 + 1 * 16 + 1 = 145.
  EXPECT_EQ(MakeAttr(17, 1), 145);
  EXPECT_EQ(MakeAttr(14, 1), 30);
  EXPECT_EQ(MakeAttr(0, 7), 112);
}

TEST_F(WindowsTest, TextPastColumn80ContinuesOnNextRowAndNeverLeavesTheScreen) {
  QPRINT(con, 1, 79, "abcd", 7);
  EXPECT_EQ(Text(1, 79, 2), "ab");
  EXPECT_EQ(Text(2, 1, 2), "cd");
  QPRINT(con, 25, 79, "xyzw", 7);  // the last two fall off the screen
  EXPECT_EQ(Text(25, 79, 2), "xy");
  // Unclipped, the block would reach row 28 and column 82.
  QFILL(con, 24, 78, 5, 5, 'Q', 7);  // clipped, no write outside the cells
  EXPECT_EQ(Text(25, 80, 1), "Q");
}

TEST_F(WindowsTest, MoreThanThirtyWindowsIsAnError) {
  // None of these is closed, so the next opening exceeds the limit.
  for (int i = 0; i < kMaxWindows; ++i) OpenWindow(con, 1, 1, 3, 3, 7, 1, 0, 0);
  EXPECT_THROW(OpenWindow(con, 1, 1, 3, 3, 7, 1, 0, 0), std::exception);
}

}  // namespace
}  // namespace velt
