#include "scenario.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "filefault.h"
#include "velt/headless/nullplatform.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

// v302 for ANNA: the welcome window, the date dialogue, "x" leaves the menu.
void LeaveAtOnce(Scenario& s) { s.Press(" ").Enter().Press("x"); }

TEST(ScenarioTest, AThenCheckTheRunNeverReachesFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        LeaveAtOnce(s);
        s.Then([] { FAIL() << "a probe that must never pass silently"; });
        s.Run("v302", {"ANNA"});
      },
      "never ran");
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        LeaveAtOnce(s);
        s.Then([] {}).Then([] {});
        s.Run("v302", {"ANNA"});
      },
      "2 Then check(s) never ran");
}

TEST(ScenarioTest, ACheckOfARoutineDrivenWithoutRunMustBeReachedToo) {
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.Then([] {});
      },
      "never ran");
}

TEST(ScenarioTest, EveryCheckReachedIsNoFailure) {
  Scenario s;
  int ran = 0;
  s.Then([&] { ++ran; });
  LeaveAtOnce(s);
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(ran, 1);
}

// A row check holds only on its own rows, and its failure says where the
// text is instead.
TEST(ScenarioTest, ARowCheckHoldsOnlyOnItsRows) {
  Scenario s;
  s.Press(" ").Enter().Then([&] {
    int menu = s.FindRow("MAIN MENU");
    ASSERT_GT(menu, 1);
    EXPECT_TRUE(s.RowHas(menu, "MAIN MENU"));
    ::testing::AssertionResult above = s.RowHas(menu - 1, "MAIN MENU");
    EXPECT_FALSE(above);
    EXPECT_NE(std::string(above.message()).find("row " + std::to_string(menu - 1) + " does not hold \"MAIN MENU\" (row " +
                                                std::to_string(menu) + " does)"),
              std::string::npos)
        << above.message();
    EXPECT_FALSE(s.RowsHave(menu, {"MAIN MENU", "MAIN MENU"})) << "every text is looked for on its own row";
    EXPECT_FALSE(s.RowsHave(25, {"", ""})) << "a row past the screen holds nothing";
  });
  s.Press("x");
  s.Run("v302", {"ANNA"});
}

// A run of a program the test program does not link, or of no program of
// the suite, fails the test instead of passing over the program.
TEST(ScenarioTest, ARunOfAProgramNotLinkedFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.Run("mealtally");
      },
      "does not link");
  EXPECT_NONFATAL_FAILURE(
      {
        Scenario s;
        s.Run("nosuch");
      },
      "no such program");
}

TEST(ScenarioTest, AFileFaultLeftArmedEndsWithTheScenario) {
  {
    Scenario s;
    InjectFileFault(0);  // the test "ends" before it disarms
  }
  Scenario s;
  EXPECT_NO_THROW(ReplaceFileLines("a.dat", {"x"}));
  EXPECT_EQ(s.Lines("a.dat"), std::vector<std::string>{"x"});
}

// The do-nothing machine keeps the cells it is given, and a routine that
// waits for a key on it fails at once instead of waiting for ever.
TEST(NullPlatformTest, KeepsTheCellsAndRefusesToWaitForAKey) {
  NullPlatform none;
  Console con{none};
  PrintAt(con, 3, 5, "kept");
  EXPECT_EQ(ScreenText(con, 3, 5, 4), "kept");
  EXPECT_THROW(WaitForAnyKeyOrMouse(con), std::logic_error);
  EXPECT_THROW(ReadKeyOrMouse(con), std::logic_error);
  EXPECT_THROW(none.StartProgram("mealtally.exe"), MachineError);
}

}  // namespace
}  // namespace velt
