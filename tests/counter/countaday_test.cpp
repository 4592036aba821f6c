// A new user's first counted day, from the main menu through the food
// charts and back, as the user sees it; then a second run the same day and
// a run on the next day.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Scenario;
using Lines = std::vector<std::string>;

constexpr int kBar = 112;  // MakeAttr(0, 7)

int MainMenuItem(const Scenario& s) {
  for (int i = 1; i <= 7; ++i)
    if (s.Attr(8 + i, 18) == kBar && s.Attr(8 + i, 62) == kBar) return i;
  return 0;
}

void CopyChart(const Scenario& s, const char* name) {
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / name, std::filesystem::path(s.dir) / name);
}

// Item k (from 1) of a chart file, split into its 13 fields.
ItemFields ChartItem(const Scenario& s, const char* chart, int k) {
  return SplitItemLine(s.Lines(chart)[static_cast<std::size_t>(k)]);
}

// The sums the day record must hold for entries (item, factor): each
// scaled value rounded down before it is added; an exercise's calories
// count negative, weighted by the day's weight W against 150 lb.
DaySums ExpectedSums(const std::vector<std::pair<ItemFields, double>>& entries, double w) {
  std::array<double, 9> sum{};
  for (const auto& [f, factor] : entries) {
    double cals = std::floor(factor * NumericValue(f[field::Cals]));
    if (f[field::Item] == "Exercise") sum[daysum::ExerciseCals] += std::floor(-cals * w / 150);
    else sum[daysum::FoodCals] += cals;
    const int fields[] = {field::Pro, field::Crb, field::Fat, field::Chl, field::Sod, field::Pot, field::Fib};
    for (int i = 0; i < 7; ++i) sum[daysum::Protein + i] += std::floor(factor * NumericValue(f[fields[i]]) + 1e-9);
  }
  DaySums out;
  for (int i = 0; i < 9; ++i) out[i] = DecimalText(sum[i]);
  return out;
}

void Tag(Scenario& s, const std::string& factor) { s.Enter().Scan(keys::CtrlEnd).Press(factor).Enter(); }

TEST(CountADay, ANewUserCountsADayAndFindsItInTheReviewTable) {
  Scenario s;
  CopyChart(s, "fruit.dat");
  CopyChart(s, "exercise.dat");
  // PgDn puts the bar on the page's last line (item 15); Down from there
  // opens page 2 on its first line (item 16).
  const ItemFields apple1 = ChartItem(s, "fruit.dat", 15), apple2 = ChartItem(s, "fruit.dat", 16);
  const ItemFields dance = ChartItem(s, "exercise.dat", 1);

  s.Press(" ").Press("anna").Enter().Press(" ").Enter();  // title, name, welcome, date
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("c");
  s.Then([&] {
     EXPECT_TRUE(s.ScreenHas("[ Enter your weight ANNA? ]")) << s.Dump();
     EXPECT_EQ(s.Text(12, 46, 3), "150") << s.Dump();
   }).Enter();
  s.Then([&] {
     EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump();
     EXPECT_EQ(s.Text(1, 1, 18), " Today is 12/21/93") << s.Dump();
   }).Press("e");
  s.Scan(keys::PgDn);
  Tag(s, "2");
  s.Scan(keys::Down);
  Tag(s, ".5");
  s.Esc().Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump();
    EXPECT_EQ(s.Attr(7, 30), kBar) << "the bar comes back on the fruit chart\n" << s.Dump();
    EXPECT_EQ(s.Lines("ANNA.T01").size(), 3u) << "the two entries are in the working list";
  });
  s.Press("R");
  Tag(s, "1");
  s.Esc().Esc();
  const DaySums sums = ExpectedSums({{apple1, 2}, {apple2, .5}, {dance, 1}}, 150);
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump();
    EXPECT_EQ(MainMenuItem(s), 4) << "back on C\n" << s.Dump();
    Lines cal = s.Lines("ANNA.CAL");
    ASSERT_EQ(cal.size(), 4u);
    EXPECT_EQ(cal[0], "93/12/21,150");
    EXPECT_EQ(cal[1], JoinListEntry(JoinItemLine(apple1), "2"));
    EXPECT_EQ(cal[2], JoinListEntry(JoinItemLine(apple2), ".5"));
    EXPECT_EQ(cal[3], JoinListEntry(JoinItemLine(dance), "1"));
    EXPECT_EQ(s.Lines("ANNA.VLT"), (Lines{"V3.0", BuildDayRecord("93/12/21", "150", sums)}));
  });
  // The review table shows the day.
  s.Press("r").Then([&] {
    int row = s.FindRow("12/21/93");
    ASSERT_NE(row, 0) << s.Dump();
    EXPECT_NE(s.Row(row).find(sums[daysum::FoodCals]), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(row).find(sums[daysum::ExerciseCals]), std::string::npos) << s.Dump();
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });

  // A second run the same day recalls the list and its weight; a new
  // weight weights the day's exercise anew.
  s.Press("c").Then([&] {
    EXPECT_EQ(s.Text(12, 46, 3), "150") << s.Dump();
    EXPECT_EQ(s.Lines("ANNA.T01").size(), 4u) << "the day's three entries are recalled";
  });
  s.Scan(keys::Up).Scan(keys::Up).Enter().Esc();
  s.Then([&] { EXPECT_EQ(MainMenuItem(s), 4) << s.Dump(); }).Press("x");
  s.Run("v302");

  EXPECT_EQ(s.Lines("ANNA.CAL").front(), "93/12/21,152");
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (Lines{"V3.0", BuildDayRecord("93/12/21", "152", ExpectedSums({{apple1, 2}, {apple2, .5}, {dance, 1}}, 152))}));

  // The next day offers the latest stored weight.
  s.machine.today = {1993, 12, 22};
  s.Press(" ").Enter();  // welcome back, date
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("c");
  s.Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "152") << s.Dump(); }).Enter().Esc().Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.CAL").back(), "93/12/22,152");
}

}  // namespace
}  // namespace velt
