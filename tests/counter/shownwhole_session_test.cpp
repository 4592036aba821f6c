// What the user reads is what the files hold: a settings text too long for
// its window stops at the frame, a help line shows whole, and a sum too
// wide for its field shows the overflow mark rather than a cut number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itemfixture.h"
#include "scenario.h"

namespace velt {
namespace {

using testing::ItemLine;
using testing::Scenario;

constexpr unsigned char kF1 = 59;

TEST(ShownWhole, ALongDisplayTypeAWholeHelpLineAndSumsTooWideForTheirField) {
  Scenario s;
  const std::string display = "VGA Color" + std::string(291, 'x');  // 300 characters
  s.WriteFile("ANNA.cfg", {" 11", display, "NONE"});
  s.WriteFile("ANNA.VLT", {"V3.0"});
  // 12345 portions of 100 calories and 1000 mg sodium: 1234500 calories
  // fits its field of 7 once its sign blank is dropped, 12345000 mg does not.
  const std::string item = ItemLine({.item = "Soup", .descr1 = "big pot", .qua = "1", .units = "cup", .cals = "100",
                                     .sod = "1000"});
  s.WriteFile("ANNA.CAL", {"93/12/21,150", item + ",12345"});

  s.Press(" ").Press("anna").Enter().Then([&] {
    int row = s.FindRow("Default video mode = VGA Colorxxx");
    ASSERT_NE(row, 0) << s.Dump();
    EXPECT_EQ(s.Char(row, 64), 179) << "the welcome window's frame stays\n" << s.Dump();
    EXPECT_EQ(s.Row(row).find('x', 64), std::string::npos) << "nothing past the frame\n" << s.Dump();
  });
  s.Press(" ").Enter().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });

  // The backdrop help of the utilities: its 69-character line keeps its ")".
  s.Press("u").Press("c").Enter().Then([&] { EXPECT_TRUE(s.ScreenHas("[ Backdrop ]")) << s.Dump(); });
  s.Scan(kF1).Then([&] {
    EXPECT_TRUE(s.ScreenHas("How the screen behind the windows is painted: a plain colour (0 to 7)")) << s.Dump();
  });
  s.Press(" ").Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });

  // The day's sums from file management.
  s.Press("c").Enter().Press("t").Press("s").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Sum of Daily Values for 12/21/93")) << s.Dump();
    int food = s.FindRow("Sum of food calories is");
    int sodium = s.FindRow("Sum of sodium is");
    ASSERT_NE(food, 0);
    ASSERT_NE(sodium, 0);
    EXPECT_EQ(s.Text(food, 47, 11), "1234500cals") << s.Dump();
    EXPECT_EQ(s.Text(sodium, 47, 9), "*******mg") << s.Dump();
  });
  // The day's list in the list editor: 1234500 calories do not fit the
  // room of the last column, 12345000 mg sodium not that of its panel field.
  s.Press(" ").Press("x").Press("s").Then([&] {
    EXPECT_EQ(s.Text(8, 2, 4), "Soup") << s.Dump();
    EXPECT_EQ(s.Text(8, 76, 5), "****\xBA") << s.Dump();
  });
  s.Press("x").Press("v").Then([&] {
    // Each mark in its own column, the rule after it kept.
    EXPECT_EQ(s.Text(2, 42, 6), "****\xBA" "0") << s.Dump();
    EXPECT_EQ(s.Text(2, 67, 6), "****\xBA" "0") << s.Dump();
    EXPECT_EQ(s.Text(2, 29, 4), "***\xBA") << "the quantity: 12345 portions\n" << s.Dump();
  });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "toolbox", "v302", "mealtally", "v302"}));
}

}  // namespace
}  // namespace velt
