// The day's list corrected in the list editor, reached through the food
// chart menu of mealtally: tag in a chart, scale one entry again, remove
// another with 0, and find the corrected list stored at the exit; and the
// browser's deepest stack of windows over the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

namespace velt {
namespace {

using testing::Scenario;
using Lines = std::vector<std::string>;

void Tag(Scenario& s, const std::string& factor) { s.Enter().Scan(keys::CtrlEnd).Press(factor).Enter(); }

TEST(EditADay, ScaleAgainAndRemoveThroughTheFoodChartMenu) {
  Scenario s;
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / "fruit.dat",
                             std::filesystem::path(s.dir) / "fruit.dat");
  Lines chart = s.Lines("fruit.dat");
  const std::string first = chart[1], second = chart[2], third = chart[3];
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "NONE", "3.02b", "4"});

  s.Enter();  // the weight: 150
  s.Press("e");
  Tag(s, "2");
  s.Scan(keys::Down);
  Tag(s, ".5");
  s.Scan(keys::Down);
  Tag(s, "3");
  s.Esc();
  s.Press("s").Then([&] {
    EXPECT_NE(s.Row(2).find("EDIT 12/21/93 CALORIE COUNTER LIST FOR ANNA"), std::string::npos) << s.Dump();
    long cals = static_cast<long>(std::floor(2 * NumericValue(SplitItemLine(first)[field::Cals])));
    EXPECT_EQ(IntegerValue(s.Text(8, 76, 4)), cals) << s.Dump();
  });
  Tag(s, "1.5");  // entry 1: 2 x 1.5
  s.Scan(keys::Down);
  Tag(s, "0");  // entry 2 goes
  s.Then([&] {
    std::string name = LeftText(ShowCommas(SplitItemLine(third)[field::Item]), 20);
    name.resize(20, ' ');
    EXPECT_EQ(s.Text(9, 2, 20), name) << "the third entry moved up\n" << s.Dump();
    EXPECT_EQ(s.Lines("ANNA.T01"), (Lines{"93/12/21,150", JoinListEntry(first, "3"), JoinListEntry(third, "3")}));
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); });
  s.Esc();
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{"93/12/21,150", JoinListEntry(first, "3"), JoinListEntry(third, "3")}));
  EXPECT_FALSE(s.Exists("EDIT"));
  EXPECT_EQ(s.machine.started, (std::vector<std::string>{"v302.exe"}));
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// The deepest stack of windows the food charts open: the menu, the list,
// the verbose panel and the help window over them all.
TEST(EditADay, HelpOverTheVerbosePanelInsideTheFoodChartMenu) {
  Scenario s;
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / "fruit.dat",
                             std::filesystem::path(s.dir) / "fruit.dat");
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "NONE", "3.02b", "4"});
  s.Enter().Press("e").Press("v").Scan(keys::F1).Then([&] {
    EXPECT_TRUE(s.ScreenHas("HELP FOR CALORY COUNTER ROUTINE")) << s.Dump();
  });
  s.Press("x").Then([&] {
    EXPECT_FALSE(s.ScreenHas("HELP FOR CALORY COUNTER ROUTINE")) << s.Dump();
    EXPECT_EQ(s.Text(1, 12, 4), "ITEM") << "the verbose panel is still open\n" << s.Dump();
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); });
  s.Esc();
  s.Run("mealtally", {}, "v302");
  EXPECT_EQ(s.machine.started, (std::vector<std::string>{"v302.exe"}));
}

}  // namespace
}  // namespace velt
