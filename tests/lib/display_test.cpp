/*
 * Runs the display settings code on a simulated machine and checks the user's .cfg file, the
 * console's colour tables or one screen cell. Start-up creates a missing file and honours a
 * monochrome flag set beforehand; reload does neither and goes by the file.
 */
#include <gtest/gtest.h>

#include "scenario.h"
#include "velt/lib/display.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;

struct DisplayTest : ::testing::Test {
  Scenario s;
  // Uses the machine inside s, so it must stay declared after s.
  Console con{s.machine};
  DisplaySettings settings;
  int CellAttr() { return s.Attr(12, 40); }
  int CellChar() { return s.Char(12, 40); }
};

TEST_F(DisplayTest, NewColourUserGetsTheRedShadedBackdrop) {
  StartUpDisplaySettings(con, "ANNA", settings);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 11", "CGA Color", "NONE"}));
  EXPECT_EQ(CellChar(), kShade);
  EXPECT_EQ(CellAttr(), MakeAttr(4, 4));
}

// The file test drops blanks from a name, so a new user's settings file is
// created under the name that test finds; otherwise it would be created
// again with the defaults, over the user's own choice, at every start.
TEST_F(DisplayTest, ANewUsersFileIsTheOneTheFileTestFinds) {
  StartUpDisplaySettings(con, "MARY ANN", settings);
  EXPECT_EQ(s.Lines("MARYANN.cfg"), (std::vector<std::string>{" 11", "CGA Color", "NONE"}));
  // The writer puts a blank before the number, as in " 11". A plain "2" that survives the second
  // start shows the file was read and not written again.
  s.WriteFile("MARYANN.cfg", {"2", "VGA Color", "HP"});
  DisplaySettings again;
  StartUpDisplaySettings(con, "MARY ANN", again);
  EXPECT_EQ(again.VideoMode, "VGA Color");
  EXPECT_EQ(s.Lines("MARYANN.cfg"), (std::vector<std::string>{"2", "VGA Color", "HP"}));
}

// Line 4 is the print destination; lines after it, left by other programs,
// stay where they are when the settings are written again.
TEST_F(DisplayTest, WritingKeepsTheLinesOfOtherSettings) {
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "PS", "", "graph: weekly"});
  ASSERT_TRUE(ReadSettingsFile("ANNA", settings));
  EXPECT_EQ(settings.PrintDestination, "");
  settings.BackdropNumber = 3;
  WriteSettingsFile("ANNA", settings);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 3", "CGA Color", "PS", "", "graph: weekly"}));
  settings.PrintDestination = "laser";
  WriteSettingsFile("ANNA", settings);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 3", "CGA Color", "PS", "laser", "graph: weekly"}));
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
  settings.PrintDestination.clear();
  WriteSettingsFile("ANNA", settings);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 3", "CGA Color", "PS"}));
}

TEST_F(DisplayTest, SettingsFilesApplied) {
  struct Case {
    std::vector<std::string> cfg;
    int ch, attr;
    bool mono;
  } cases[] = {
      {{"3", "Monochrome", "NONE"}, kShade, MakeAttr(7, 0), true},
      {{"2", "VGA Color", "HP"}, ' ', MakeAttr(14, 2), false},
      {{"x", "EGA Color"}, ' ', MakeAttr(14, 0), false},  // non-numeric line 1 is 0
      {{" 12 ", "CGA Color"}, kShade, MakeAttr(3, 3), false},
      {{"99999999999", "CGA Color"}, kShade, MakeAttr(0, 0), false},  // held at the integer range
  };
  for (const Case& c : cases) {
    // A new console for each case, so the monochrome flag set by the first row can't carry over
    // into the colour rows.
    Console fresh{s.machine};
    DisplaySettings set;
    s.WriteFile("BOB.cfg", c.cfg);
    StartUpDisplaySettings(fresh, "BOB", set);
    EXPECT_EQ(CellChar(), c.ch) << c.cfg[1];
    EXPECT_EQ(CellAttr(), c.attr) << c.cfg[1];
    EXPECT_EQ(fresh.MonoColors, c.mono) << c.cfg[1];
  }
}

TEST_F(DisplayTest, MonochromeCommandTailThenReloadBackToColour) {
  s.WriteFile("BOB.cfg", {"2", "VGA Color", "NONE"});
  con.MonoColors = true;  // BW on the command line
  StartUpDisplaySettings(con, "BOB", settings);
  EXPECT_EQ(con.FgColor[0], 15);  // the monochrome tables
  // The flag beat the file's VGA Color at start-up; reloading drops it, and backdrop 2 is painted
  // in colour.
  ReloadDisplaySettings(con, "BOB", settings);
  EXPECT_FALSE(con.MonoColors);
  EXPECT_EQ(con.FgColor[0], 0);
  EXPECT_EQ(CellAttr(), MakeAttr(14, 2));
}

TEST_F(DisplayTest, ReloadDoesNotCreateAMissingFile) {
  settings.VideoMode = "CGA Color";
  settings.BackdropNumber = 11;
  ReloadDisplaySettings(con, "NOBODY", settings);
  EXPECT_FALSE(s.Exists("NOBODY.cfg"));
}

TEST_F(DisplayTest, ReviewMonochromeTableDiffersInOneEntry) {
  // The console's own option supplies entry 0, which is 15 in the command tail test above.
  Console review{s.machine, {.monoFirstColour = 7}};
  LoadMonoTables(review);
  EXPECT_EQ(review.FgColor[0], 7);
  EXPECT_EQ(review.FgColor[6], 31);
}

TEST_F(DisplayTest, FreeMemoryBoxOnlyWithTheMarkerFile) {
  ShowFreeMemoryBox(con);
  EXPECT_EQ(s.Text(21, 71, 9), std::string(9, ' '));
  // One empty line is enough: the box depends on the file being there, not on its content.
  s.WriteFile("memory.dat", {""});
  s.machine.freeMemory = 654321;
  ShowFreeMemoryBox(con);
  EXPECT_EQ(s.Text(21, 71, 9), "Available");
  EXPECT_EQ(s.Text(22, 71, 9), " Memory  ");
  EXPECT_EQ(s.Text(23, 71, 9), " 654321  ");
}

TEST_F(DisplayTest, MonoBackdropAboveSixReusesTheLastShade) {
  // Order matters here: with no shade painted yet, 9 gives attribute 0, but after 5 it repeats
  // that shade's MakeAttr(15, 0).
  PaintMonoBackdrop(con, 9);
  EXPECT_EQ(CellAttr(), 0);
  PaintMonoBackdrop(con, 5);
  PaintMonoBackdrop(con, 9);
  EXPECT_EQ(CellAttr(), MakeAttr(15, 0));
}

}  // namespace
}  // namespace velt
