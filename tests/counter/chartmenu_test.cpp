// The letter menu runner of the calorie counter's five menus and the
// backdrop row repaint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartmenu.h"
#include "display.h"
#include "input.h"
#include "scenario.h"
#include "windows.h"

namespace velt {
namespace {

using testing::Scenario;

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("item " + std::to_string(i));
  return items;
}

// A keystroke of a case: an ordinary key, or an extended key when scan > 0.
struct Stroke {
  unsigned char key = 0, scan = 0;
};
Stroke K(unsigned char key) { return {key, 0}; }
Stroke S(unsigned char scan) { return {0, scan}; }

struct MenuCase {
  const char* name;
  const char* identity;
  int count;
  int startItem;
  int previousChoice;
  std::vector<Stroke> strokes;
  int item;
  bool byLetter;
};

class LetterMenuCases : public ::testing::TestWithParam<MenuCase> {};

TEST_P(LetterMenuCases, ChoosesTheItem) {
  const MenuCase& c = GetParam();
  Scenario s;
  CounterState st(s.machine);
  LoadDefaultTables(st.con);
  OpenWindow(st.con, 2, 20, c.count + 2, 50, PairAttr(st.con, 4, 4), 2, 2, 0);
  for (const Stroke& k : c.strokes) {
    if (k.scan) s.Scan(k.scan);
    else s.Key(k.key);
  }
  LetterMenu menu{c.identity, Items(c.count), c.startItem, c.previousChoice};
  LetterMenuResult r = RunLetterMenu(st, menu);
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "the menu returned before its last key";
  EXPECT_EQ(r.item, c.item);
  EXPECT_EQ(r.byLetter, c.byLetter);
  EXPECT_FALSE(r.searched);
  EXPECT_EQ(menu.previousChoice, c.item);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, LetterMenuCases,
    ::testing::Values(
        MenuCase{"UpOnTheFirstWrapsToTheLast", kFoodChartMenuId, 20, 1, 0, {S(keys::Up), K(13)}, 20, false},
        MenuCase{"DownOnTheLastWrapsToTheFirst", kFoodChartMenuId, 20, 20, 0, {S(keys::Down), K(13)}, 1, false},
        MenuCase{"EndAndPgDnGoToTheLast", kFileManagementMenuId, 6, 1, 0, {S(keys::PgDn), K(13)}, 6, false},
        MenuCase{"HomeAndPgUpGoToTheFirst", kFileManagementMenuId, 6, 4, 0, {S(keys::End), S(keys::PgUp), K(13)}, 1, false},
        MenuCase{"StartItemIsMarkedFirst", kFoodChartMenuId, 20, 7, 0, {K(13)}, 7, false},
        MenuCase{"ThePreviousChoiceWinsOverTheStartItem", kFileManagementMenuId, 6, 3, 5, {K(13)}, 5, false},
        MenuCase{"AStartItemOutsideTheMenuMeansTheFirst", kPrintQuestionId, 2, 9, 0, {K(13)}, 1, false},
        MenuCase{"EscChoosesNothing", kFoodChartMenuId, 20, 4, 0, {S(keys::Down), K(27)}, 0, false},
        MenuCase{"LowerCaseLetterChoosesAtOnce", kFoodChartMenuId, 20, 1, 0, {K('g')}, 7, true},
        MenuCase{"UpperCaseLetterChoosesAtOnce", kFoodChartMenuId, 20, 1, 0, {K('T')}, 20, true},
        MenuCase{"CustomMenuLetterOfAMissingItemDoesNothing", kCustomChartMenuId, 3, 1, 0, {K('d'), K(13)}, 1, false},
        MenuCase{"CustomMenuTwentyThirdItemHasNoLetter", kCustomChartMenuId, 23, 1, 0, {K('w'), K('v')}, 22, true},
        MenuCase{"FileManagementLetters", kFileManagementMenuId, 6, 1, 0, {K('a'), K('r')}, 5, true},
        MenuCase{"FileManagementExit", kFileManagementMenuId, 6, 1, 0, {K('X')}, 6, true},
        MenuCase{"SearchKeyIsNothingOutsideTheChartMenus", kFileManagementMenuId, 6, 1, 0, {K('?'), K('['), K(13)}, 1, false},
        MenuCase{"PrintQuestionNo", kPrintQuestionId, 2, 1, 0, {K('n')}, 2, true},
        MenuCase{"PrintQuestionYes", kPrintQuestionId, 2, 2, 0, {K('Y')}, 1, true},
        MenuCase{"OldDateLetters", kOldDateMenuId, 14, 1, 0, {K('o'), K('N')}, 14, true},
        MenuCase{"OldDateLetterPastTheRows", kOldDateMenuId, 3, 1, 0, {K('d'), K('c')}, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterMenu, WritesTheItemsAndMarksTheBarRowInBlackOnWhite) {
  Scenario s;
  CounterState st(s.machine);
  LoadDefaultTables(st.con);
  const int attr = PairAttr(st.con, 4, 4);
  OpenWindow(st.con, 2, 20, 22, 50, attr, 2, 2, 0);
  s.Then([&] {
     EXPECT_EQ(s.Text(3, 26, 6), "item 1") << s.Dump();
     EXPECT_EQ(s.Text(22, 26, 7), "item 20") << s.Dump();
     EXPECT_EQ(s.Attr(3, 21), MakeAttr(0, 7));
     EXPECT_EQ(s.Attr(3, 68), MakeAttr(0, 7));
     EXPECT_EQ(s.Attr(3, 69), attr) << "the frame keeps its colour";
   })
      .Scan(keys::Down)
      .Then([&] {
        EXPECT_EQ(s.Attr(3, 30), attr) << "the old row is given back its colour";
        EXPECT_EQ(s.Attr(4, 30), MakeAttr(0, 7));
      })
      .Key(13);
  LetterMenu menu{kFoodChartMenuId, Items(20), 1, 0};
  EXPECT_EQ(RunLetterMenu(st, menu).item, 2);
}

TEST(LetterMenu, MouseMovesTheBarAndItsButtonsChoose) {
  Scenario s;
  s.machine.mousePresent = true;
  CounterState st(s.machine);
  DetectMouse(st.con);
  OpenWindow(st.con, 2, 20, 8, 48, 0x17, 2, 2, 0);
  s.Mouse(0, 14, 40).Mouse(0, 14, 40).Mouse(1);  // pulled back twice, then the left button
  LetterMenu menu{kFileManagementMenuId, Items(6), 1, 0};
  LetterMenuResult r = RunLetterMenu(st, menu);
  EXPECT_EQ(r.item, 3);
  EXPECT_FALSE(r.byLetter);
  s.Mouse(2);
  EXPECT_EQ(RunLetterMenu(st, menu).item, 0) << "the right button is Esc";
}

TEST(LetterMenu, SearchKeysInTheChartMenusReportASearch) {
  for (const char* id : {kFoodChartMenuId, kCustomChartMenuId})
    for (unsigned char key : {'?', '['}) {
      Scenario s;
      CounterState st(s.machine);
      OpenWindow(st.con, 2, 20, 8, 48, 0x17, 2, 2, 0);
      s.Key(key);
      LetterMenu menu{id, Items(5), 3, 0};
      LetterMenuResult r = RunLetterMenu(st, menu);
      EXPECT_TRUE(r.searched) << id << " " << key;
      EXPECT_EQ(r.item, 0);
      EXPECT_EQ(menu.previousChoice, 0);
    }
}

TEST(RepaintRow, FillsTheRowWithTheShadeInTheBackdropsColours) {
  struct Case {
    int backdrop;
    bool mono;
    int fg, bg;
  } cases[] = {{0, false, 0, 0},  {1, false, 1, 1}, {9, false, 14, 1}, {10, false, 1, 0}, {11, false, 4, 7},
               {12, false, 3, 4}, {8, false, 0, 0}, {13, false, 0, 0}, {2, true, 7, 7},   {3, true, 7, 0},
               {5, true, 15, 0},  {6, true, 15, 7}, {11, true, 0, 0}};
  for (const Case& c : cases) {
    Scenario s;
    CounterState st(s.machine);
    st.BackdropNumber = c.backdrop;
    st.con.MonoColors = c.mono;
    RepaintRow(st, 24);
    for (int col : {1, 40, 80}) {
      EXPECT_EQ(s.Char(24, col), 178) << c.backdrop;
      EXPECT_EQ(s.Attr(24, col), MakeAttr(c.fg, c.bg)) << "backdrop " << c.backdrop << " mono " << c.mono;
    }
    EXPECT_NE(s.Char(23, 1), 178);
  }
}

}  // namespace
}  // namespace velt
