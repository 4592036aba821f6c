// The weight entry in pound and kilogram mode: keys, the mouse, the two
// windows, and what it hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "velt/counter/weight.h"
#include "velt/lib/display.h"
#include "velt/lib/input.h"

namespace velt {
namespace {

using testing::Scenario;

// One keypress, sent either as a character or as a scan code. A nonzero scan decides the route, so
// K() leaves scan at 0 and S() leaves key at 0.
struct Stroke {
  unsigned char key = 0, scan = 0;
};
Stroke K(unsigned char key) { return {key, 0}; }
Stroke S(unsigned char scan) { return {0, scan}; }

// One run of the entry. Both weights are in pounds even when kilos is set, because the kilogram
// figure exists only on the screen while the entry runs.
struct WeightCase {
  // Also becomes the gtest case name through the lambda at the end of the suite, so it must be
  // unique and hold no blanks or punctuation.
  const char* name;
  bool kilos;
  std::string weightIn;
  std::vector<Stroke> strokes;  // Enter or Esc included
  std::string weightOut;
};

class WeightCases : public ::testing::TestWithParam<WeightCase> {};

// Queues all strokes first and then calls EnterWeight, which works through them and changes the
// weight string in place.
TEST_P(WeightCases, HandsBackTheWeight) {
  const WeightCase& c = GetParam();
  Scenario s;
  // The file selects kilogram mode. The tests write "1" here and "x" further down and expect
  // kilograms both times.
  if (c.kilos) s.WriteFile("kgx.dat", {"1"});
  CounterState st(s.machine);
  st.UserName = "ANNA";
  LoadDefaultTables(st.con);
  for (const Stroke& k : c.strokes) {
    if (k.scan) s.Scan(k.scan);
    else s.Key(k.key);
  }
  // EnterWeight writes its result into the argument, so it gets a copy and the const case stays as
  // it is.
  std::string weight = c.weightIn;
  EnterWeight(st, weight, "12/21/93");
  // Leftover strokes fail the case even if the weight happens to be right, for instance when an
  // entry closes before its final Enter.
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "the entry ended before its last key";
  EXPECT_EQ(weight, c.weightOut);
  // Holds after Enter and after Esc alike: every window the entry opened must be closed again.
  EXPECT_EQ(st.con.windowCount, 0);
}

const unsigned char Up = keys::Up, Down = keys::Down, Enter = keys::Enter, Esc = keys::Esc;

// Typing starts on the first digit and overwrites. End lands on the last digit, not behind it: in
// "152" Backspace then removes the 5, leaving "12", and Home with Del leaves "2". Inserting 1
// before "150" would give 1150, so it is refused. Kilograms are pounds / 2.2 with one decimal: 100
// shows as 45.5, typing 4 and 6 over it gives 46.5, and 46.5 x 2.2 = 102.3. Two half-kilogram
// steps from 68.2 give 69.2, handed back as 152.2.
INSTANTIATE_TEST_SUITE_P(
    Entry, WeightCases,
    ::testing::Values(
        WeightCase{"UpTwice", false, "150", {S(Up), S(Up), K(Enter)}, "152"},
        WeightCase{"PlusAndMinus", false, "150", {K('+'), K('-'), K('-'), K(Enter)}, "149"},
        WeightCase{"DownStopsAtZero", false, "0", {S(Down), K(Enter)}, "0"},
        WeightCase{"DownBelowOneStopsAtItsLastStep", false, "1", {S(Down), S(Down), K(Enter)}, "0"},
        WeightCase{"EmptyWeightIsOfferedAs150", false, "", {K(Enter)}, "150"},
        WeightCase{"TypedOverInOverwriteMode", false, "150", {K('1'), K('6'), K('2'), K(Enter)}, "162"},
        WeightCase{"AFourthDigitIsRefused", false, "150", {K('1'), K('6'), K('2'), K('9'), K(Enter)}, "162"},
        WeightCase{"LettersAreIgnored", false, "150", {K('a'), K('Z'), K(Enter)}, "150"},
        WeightCase{"InsertMode", false, "50", {S(keys::Ins), K('1'), K(Enter)}, "150"},
        WeightCase{"InsertModeRefusesPastTheMaximum", false, "150", {S(keys::Ins), K('1'), K(Enter)}, "150"},
        WeightCase{"DelAndBackspace", false, "152", {S(keys::End), K(8), S(keys::Home), S(keys::Del), K(Enter)}, "2"},
        WeightCase{"EscAfterChanges", false, "149", {S(Up), K('7'), K(Esc)}, "149"},
        WeightCase{"CtrlEndThenEnterKeepsTheWeight", false, "149", {S(keys::CtrlEnd), K(Enter)}, "149"},
        WeightCase{"OnlyAPointKeepsTheWeight", false, "149", {S(keys::CtrlEnd), K('.'), K(Enter)}, "149"},
        WeightCase{"BlanksFromRightAreDropped", false, "15", {S(keys::Right), S(keys::Right), K(Enter)}, "15"},
        WeightCase{"ASlashCountsAsTheNumberBeforeIt", false, "150", {K('1'), K('6'), K('/'), K(Enter)}, "16"},
        WeightCase{"KilosUnchanged", true, "150", {K(Enter)}, "150.0"},
        // 100 lb shows 45.5 kg, which is 100.1 lb: unchanged, it stays 100.
        WeightCase{"KilosUnchangedKeepTheirValue", true, "100", {K(Enter)}, "100"},
        WeightCase{"KilosTypedAsShownKeepTheirValue", true, "100", {K('4'), K('5'), K(Enter)}, "100"},
        WeightCase{"KilosChangedAreConverted", true, "100", {K('4'), K('6'), K(Enter)}, "102.3"},
        WeightCase{"KilosEsc", true, "149.6", {S(Up), K(Esc)}, "149.6"},
        WeightCase{"KilosStepHalf", true, "150", {S(Up), K('+'), K(Enter)}, "152.2"},
        WeightCase{"KilosTyped", true, "150", {S(keys::CtrlEnd), K('7'), K('0'), K(Enter)}, "154"},
        WeightCase{"KilosEmptiedKeepsTheWeight", true, "149.6", {S(keys::CtrlEnd), K(Enter)}, "149.6"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(WeightEntry, PoundWindowsWithoutAMouse) {
  Scenario s;
  CounterState st(s.machine);
  st.UserName = "ANNA";
  LoadDefaultTables(st.con);
  // The checks are queued like keys and run inside EnterWeight when the script reaches them, so
  // they see the screen while the windows are still open.
  s.Then([&] {
     EXPECT_TRUE(s.Row(10).find("[ Enter your weight ANNA? ]") != std::string::npos) << s.Dump();
     // The label takes 9 columns from 29 and 8 fill characters follow, which puts the first digit
     // at column 46, where the next checks look.
     EXPECT_EQ(s.Text(12, 29, 25), "Weight = ________150____ ") << s.Dump();
     EXPECT_EQ(s.Text(12, 46, 3), "150") << s.Dump();
     EXPECT_EQ(s.Attr(12, 46), PairAttr(st.con, 7, 1));
     EXPECT_TRUE(s.Row(14).find("Date = 12/21/93") != std::string::npos) << s.Dump();
     // Row 5 of the weight window, "[ Press <ENTER> or <ESC> to return ]",
     // lies under the window of the step texts.
     EXPECT_TRUE(s.Row(17).find("    +   to increase Weight by + 1 lb.") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(18).find("    -   to decrease Weight by - 1 lb.") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(19).find("    or enter weight with keyboard.   ") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(20).find("[ Press <ENTER> to accept or <ESC> to cancel ]") != std::string::npos) << s.Dump();
     // The cursor waits on the first digit, which is why the first typed digit replaces it.
     EXPECT_EQ(s.machine.cursorRow, 12);
     EXPECT_EQ(s.machine.cursorCol, 46);
     EXPECT_TRUE(s.machine.cursorVisible);
   })
      .Key('+')
      .Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "151") << s.Dump(); })
      .Key(13);
  std::string weight = "150";
  EnterWeight(st, weight, "12/21/93");
  EXPECT_EQ(weight, "151");
  // The entry pauses before it returns; the check sets only a lower limit of a quarter second.
  EXPECT_GE(s.machine.pausedSeconds, 0.25);
}

TEST(WeightEntry, KilogramWindowsWithAMouse) {
  Scenario s;
  s.machine.mousePresent = true;
  s.WriteFile("kgx.dat", {"x"});
  CounterState st(s.machine);
  st.UserName = "ANNA";
  LoadDefaultTables(st.con);
  // Must come after mousePresent is set, since detection can only find what the machine already
  // reports.
  DetectMouse(st.con);
  s.Then([&] {
     // 150 / 2.2 = 68.18, shown as 68.2. The number ends at column 48 just as "150" does in pound
     // mode, so with four characters it starts one column earlier, at 45.
     EXPECT_EQ(s.Text(12, 29, 25), "Weight = _______68.2__kg ") << s.Dump();
     EXPECT_EQ(s.Text(12, 45, 4), "68.2") << s.Dump();
     EXPECT_TRUE(s.Row(17).find("    PUSH mouse  forward to increase Weight") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(18).find("    PULL mouse backward to decrease Weight") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(20).find("[ Left button to accept, Right to cancel ]") != std::string::npos) << s.Dump();
   })
      .Mouse(0, 6, 40)  // pushed forward: one step up
      .Then([&] { EXPECT_EQ(s.Text(12, 45, 5), "68.7 ") << s.Dump(); })
      .Mouse(1);  // left button accepts
  std::string weight = "150";
  EnterWeight(st, weight, "12/21/93");
  // One step up is 0.5 kg, and 68.7 x 2.2 = 151.14, rounded to one decimal.
  EXPECT_EQ(weight, "151.1");  // 68.7 kg
}

TEST(WeightEntry, KilogramStepTextsWithoutAMouse) {
  Scenario s;
  s.WriteFile("kgx.dat", {"x"});
  CounterState st(s.machine);
  LoadDefaultTables(st.con);
  s.Then([&] {
     // The step texts follow the unit: half a kilogram here against one pound in the pound
     // windows.
     EXPECT_TRUE(s.Row(17).find("    +   to increase Weight by + 0.5 kg.") != std::string::npos) << s.Dump();
     EXPECT_TRUE(s.Row(18).find("    -   to decrease Weight by - 0.5 kg.") != std::string::npos) << s.Dump();
   }).Mouse(2);
  std::string weight = "149.6";
  s.Esc();
  EnterWeight(st, weight, "12/21/93");
  EXPECT_EQ(weight, "149.6");
}

TEST(WeightEntry, EscPrintsTheStartingTextAgain) {
  Scenario s;
  CounterState st(s.machine);
  LoadDefaultTables(st.con);
  std::string weight = "150";
  // The screen is read just before the windows close: the pause.
  s.Press("1").Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "150") << s.Dump(); });
  // These calls add to the same script as the chain above, so they must stand before EnterWeight.
  // Digits typed ahead of Esc must not reach the weight handed back.
  s.Key('9').Esc();
  EnterWeight(st, weight, "12/21/93");
  EXPECT_EQ(weight, "150");
}

}  // namespace
}  // namespace velt
