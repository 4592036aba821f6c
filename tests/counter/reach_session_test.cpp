// What a new user reaches from the main menu: the standard charts beside
// his own, and a search for a word that names a chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "shippeddata.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Scenario;
using Lines = std::vector<std::string>;

using testing::CopyShippedData;

void NewUserAtTheMainMenu(Scenario& s) {
  s.Press(" ").Press("anna").Enter().Press(" ").Enter();  // title, name, welcome, date
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });
}

void Tag(Scenario& s) { s.Enter().Enter(); }  // the item under the bar, factor 1

TEST(ReachSession, AChartOfHisOwnLeavesTheStandardChartsAndTheExerciseChartInReach) {
  Scenario s;
  CopyShippedData(s);
  const ItemFields fruit = SplitItemLine(s.Lines("fruit.dat")[1]);
  const ItemFields exercise = SplitItemLine(s.Lines("exercise.dat")[1]);
  ASSERT_EQ(exercise[field::Item], "Exercise");
  NewUserAtTheMainMenu(s);

  // One chart of his own, made in the food table editor.
  s.Press("t").Press("a").Press("My breakfast").Enter().Enter();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("[ MYBREAKF.ANN: My breakfast ]")) << s.Dump(); }).Esc().Esc();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("c").Enter();  // the day's weight
  s.Then([&] {
    EXPECT_NE(s.Row(1).find("[ CUSTOM FOOD CHARTS FOR ANNA ]"), std::string::npos) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("B  Exercise"));
  });
  // The standard menu, one key away; a fruit and an exercise from it.
  s.Press("*").Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("E  Fruits"));
    EXPECT_TRUE(s.ScreenHas("R  Exercise"));
  });
  s.Press("e").Then([&] { EXPECT_TRUE(s.ScreenHas("FOOD TABLE FILE FRUIT.DAT")) << s.Dump(); });
  Tag(s);
  s.Esc().Press("r");
  Tag(s);
  s.Esc();
  // Its search scans the standard charts, not his own (empty) one.
  s.Press("?").Press("apple").Enter().Then([&] {
    EXPECT_TRUE(s.ScreenHas("FOOD TABLE FILE APPLE.DAT")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Apples"));
  });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << "the search ends\n" << s.Dump(); });
  // Esc comes back to his own menu.
  s.Esc().Then([&] {
    EXPECT_NE(s.Row(1).find("[ CUSTOM FOOD CHARTS FOR ANNA ]"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(1, 1, 15), " Date: 12/21/93");
    EXPECT_FALSE(s.ScreenHas("[ FOOD CHARTS ]"));
  });
  // Without an EXERCISE.ANN of his own, the Exercise item opens the shipped chart.
  s.Press("b").Then([&] { EXPECT_TRUE(s.ScreenHas("FOOD TABLE FILE EXERCISE.DAT")) << s.Dump(); }).Esc();
  // A listed chart that has gone is said on the status line at once.
  s.Then([&] { std::filesystem::remove(s.dir + "/MYBREAKF.ANN"); }).Press("a").Then([&] {
    EXPECT_NE(s.Row(1).find("[ CUSTOM FOOD CHARTS FOR ANNA ]"), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(24).find("The chart MYBREAKF.ANN is not here."), std::string::npos) << s.Dump();
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  EXPECT_EQ(s.Run("v302"), (Lines{"v302", "dishkit", "v302", "mealtally", "v302"}));

  // The day's record holds both: the fruit's calories and the exercise's,
  // weighted by the offered 150 lb.
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 2u);
  DayRecord day = ReadDayRecord(vlt[1]);
  EXPECT_EQ(day.date, "93/12/21");
  EXPECT_EQ(day.sums[daysum::FoodCals], fruit[field::Cals]);
  EXPECT_EQ(day.sums[daysum::ExerciseCals], "-" + exercise[field::Cals]);
  EXPECT_FALSE(s.Exists("APPLE.dat")) << "leaving the suite deletes the result";
}

TEST(ReachSession, FishIsSearchedAndItsResultGoesUnderAFreeName) {
  Scenario s;
  const std::map<std::string, std::string> shipped = CopyShippedData(s);
  NewUserAtTheMainMenu(s);
  s.Press("c").Enter().Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); });
  s.Press("?").Press("fish").Enter().Then([&] {
    EXPECT_TRUE(s.ScreenHas("FOOD TABLE FILE FISH_1.DAT")) << s.Dump();
    Lines result = s.Lines("FISH_1.dat");
    ASSERT_GT(result.size(), 10u);
    EXPECT_EQ(result[0], "\x0E" "FISH\x0F\x10");
    for (std::size_t i = 1; i < result.size(); ++i)
      EXPECT_NE(UpperCase(result[i]).find("FISH"), std::string::npos) << result[i];
    EXPECT_EQ(s.Lines("tempdat.dat"), Lines{"FISH_1.DAT"});
    EXPECT_EQ(s.ReadRaw("fish.dat"), shipped.at("fish.dat"));
  });
  s.Esc().Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  s.Run("v302");
  EXPECT_FALSE(s.Exists("FISH_1.dat"));
  EXPECT_FALSE(s.Exists("tempdat.dat"));
  for (const auto& [name, bytes] : shipped) EXPECT_EQ(s.ReadRaw(name), bytes) << name;
}

}  // namespace
}  // namespace velt
