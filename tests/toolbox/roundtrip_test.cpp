// A new user's first session through the real programs: the utilities'
// settings reach the main menu and the calorie counter, the personal data
// reach the counter's weight window, and a user switch reaches the main
// menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dayrecord.h"
#include "scenario.h"
#include "velt/lib/windows.h"

namespace velt::testing {
namespace {

constexpr unsigned char kDown = 80, kHome = 71, kCtrlEnd = 117;

// A day record of 12/01/93 at 151 lb.
std::string OldDay() {
  return DayRecordBytes({.date = "93/12/01", .weight = "151", .excal = "0", .cals = "1800"});
}

// A fresh start of v302 for ANNA up to the main menu: the welcome window
// and the date dialogue.
void StartAsAnna(Scenario& s) { s.Press(" ").Enter(); }

TEST(FirstSession, UtilitiesSettingsReachTheMainMenuAndTheCalorieCounter) {
  Scenario s;
  StartAsAnna(s);
  s.Press("u").Press("k").Press(" ");                                   // kilograms
  s.Press("p").Scan(kDown).Scan(kDown).Scan(kDown).Enter().Enter();    // PS, default destination
  s.Press("c").Enter().Scan(kHome).Enter();                            // CGA Color, backdrop 0
  s.Esc();
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(8, "MAIN MENU"));
    EXPECT_EQ(s.Attr(25, 1), MakeAttr(14, 0)) << "the new backdrop";
  });
  s.Press("c").Then([&] { EXPECT_TRUE(s.RowHas(12, "kg")); });  // the weight window
  s.Esc().Esc();  // no weight, no food: back to the main menu
  s.Then([&] { EXPECT_TRUE(s.RowHas(8, "MAIN MENU")); }).Press("x");
  EXPECT_EQ(s.Run("v302", {"ANNA"}), (std::vector<std::string>{"v302", "toolbox", "v302", "mealtally", "v302"}));
  EXPECT_TRUE(s.machine.ScriptEmpty());
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 0", "CGA Color", "PS"}));
  EXPECT_TRUE(s.Exists("kgx.dat"));
}

TEST(FirstSession, PersonalDataReachTheCalorieCountersWeightWindow) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", OldDay()});
  std::string records = s.ReadRaw("ANNA.VLT").substr(4);
  StartAsAnna(s);
  s.Press("y").Press("p").Scan(kDown).Scan(kDown).Enter().Scan(kCtrlEnd).Press("160").Enter();
  s.Esc().Press("y").Press(" ").Esc();
  s.Then([&] {
    // Back at the main menu: line 1 holds the data, every record as it was.
    std::string bytes = s.ReadRaw("ANNA.VLT");
    EXPECT_EQ(bytes, "V3.0,ANNA,,160,,,,," + records);
  });
  s.Press("c").Then([&] {
    int row = s.FindRow("Weight = ");
    ASSERT_NE(row, 0) << s.Dump();
    EXPECT_TRUE(s.RowHas(row, "160"));
  });
  s.Esc().Esc();
  s.Press("x");
  EXPECT_EQ(s.Run("v302", {"ANNA"}), (std::vector<std::string>{"v302", "onboard", "v302", "mealtally", "v302"}));
  EXPECT_TRUE(s.machine.ScriptEmpty());
  EXPECT_EQ(s.Lines("ANNA.VLT")[0], "V3.0,ANNA,,160,,,,,");
}

TEST(FirstSession, AUserSwitchInTheUtilitiesReachesTheMainMenu) {
  Scenario s;
  s.WriteFile("BOB.VLT", {"V3.0"});
  s.WriteFile("BOB.cfg", {" 2", "VGA Color", "HP"});
  StartAsAnna(s);
  s.Press("u").Press("s").Scan(kDown).Enter().Press(" ");  // from ANNA, who works now, down to BOB
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(17, "***** BOB *****"));
    EXPECT_EQ(s.Attr(25, 1), MakeAttr(14, 2)) << "BOB's own backdrop";
  });
  s.Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_TRUE(s.machine.ScriptEmpty());
}

}  // namespace
}  // namespace velt::testing
