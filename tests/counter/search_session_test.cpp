// The food search and the custom chart menu in a whole session, as a user
// meets them: from the main menu into the food charts, searches over the
// shipped charts, and the result files gone when the suite is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "shippeddata.h"

namespace velt {
namespace {

using testing::Scenario;
using Lines = std::vector<std::string>;

using testing::CopyShippedData;

TEST(SearchSession, ANewUserSearchesEveryChartAndLeavingDeletesOnlyTheResults) {
  Scenario s;
  const std::map<std::string, std::string> shipped = CopyShippedData(s);
  s.Press(" ").Press("anna").Enter().Press(" ").Enter();  // title, name, welcome, date
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("c");
  s.Enter();  // the day's weight
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); }).Press("?");
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("Please enter a search string")) << s.Dump(); });
  s.Press("apple").Enter().Then([&] {
    EXPECT_TRUE(s.ScreenHas("Apples")) << "the result is browsed\n" << s.Dump();
    Lines result = s.Lines("APPLE.dat");
    ASSERT_GT(result.size(), 20u);
    EXPECT_EQ(result[0], "\x0E" "APPLE\x0F\x10");
    EXPECT_EQ(s.Lines("tempdat.dat"), Lines{"APPLE.DAT"});
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("Please enter a search string")) << "a second search\n" << s.Dump(); });
  s.Press("zzzz").Enter().Then([&] {
    EXPECT_TRUE(s.ScreenHas("...  NO MATCH FOR ZZZZ FOUND  ...")) << s.Dump();
    EXPECT_FALSE(s.Exists("ZZZZ.dat"));
  });
  s.Press(" ").Then([&] { EXPECT_TRUE(s.ScreenHas("Please enter a search string")) << s.Dump(); });
  // A food of the source that no chart of the menu holds.
  s.Press("mashu").Enter().Then([&] { EXPECT_TRUE(s.ScreenHas("Mashu roots")) << s.Dump(); });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << "the search ends\n" << s.Dump(); });
  s.Esc().Then([&] {
    EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump();
    EXPECT_EQ(s.Lines("tempdat.dat"), (Lines{"APPLE.DAT", "MASHU.DAT"}));
  });
  s.Press("x");
  s.Run("v302");
  for (const char* gone : {"APPLE.dat", "MASHU.dat", "tempdat.dat"}) EXPECT_FALSE(s.Exists(gone)) << gone;
  for (const auto& [name, bytes] : shipped) EXPECT_EQ(s.ReadRaw(name), bytes) << name;
}

TEST(SearchSession, TheDemoUserSeesHisChartsAndSearchesThem) {
  Scenario s;
  CopyShippedData(s);
  s.Press(" ").Press("velt").Enter().Press(" ").Enter();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("c");
  s.Enter();
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ CUSTOM FOOD CHARTS FOR VELT ]")) << s.Dump();
    EXPECT_EQ(s.Text(2, 23, 22), "A  Breakfast Favorites");
    EXPECT_EQ(s.Text(3, 23, 19), "B  Lunch and Dinner");
    EXPECT_EQ(s.Text(4, 23, 20), "C  Snacks and Drinks");
    EXPECT_EQ(s.Text(5, 23, 11), "D  Exercise");
    EXPECT_EQ(s.Text(7, 23, 29), "F  File Management Selections");
  });
  s.Press("a").Then([&] { EXPECT_TRUE(s.ScreenHas("Bananas")) << "BRKFAST.VEL\n" << s.Dump(); }).Esc();
  s.Press("d").Then([&] { EXPECT_TRUE(s.ScreenHas("Walking")) << "EXERCISE.VEL\n" << s.Dump(); }).Esc();
  // His own index is what the search scans.
  s.Press("?").Press("apple").Enter().Then([&] {
    Lines result = s.Lines("APPLE.dat");
    ASSERT_GE(result.size(), 2u) << s.Dump();
    const std::string his = s.ReadRaw("BRKFAST.VEL") + s.ReadRaw("LUNCH.VEL") + s.ReadRaw("SNACKS.VEL");
    for (size_t i = 1; i < result.size(); ++i)
      EXPECT_NE(his.find(result[i] + "\r\n"), std::string::npos) << "not one of his items: " << result[i];
  });
  s.Esc().Esc().Esc();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  s.Run("v302");
  EXPECT_FALSE(s.Exists("APPLE.dat"));
  EXPECT_TRUE(s.Exists("velt.ndd")) << "the demo index is stored again";
}

}  // namespace
}  // namespace velt
