// The letter menu runner of the calorie counter's five menus and the
// backdrop row repaint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "counterfixture.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/chartmenu.h"
#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;
using testing::StartCounterState;
using testing::ItemLine;
using testing::ItemSpec;
using Lines = std::vector<std::string>;

constexpr int kBar = 112;  // MakeAttr(0, 7)

// The calorie counter's state as the start-up leaves it for ANNA.
struct Counter {
  CounterState st;
  // Backdrop 11 matters to later checks: a repainted row then has colours 4 on 7, as the
  // RepaintRow table lists.
  explicit Counter(Scenario& s) : st(s.machine) { StartCounterState(st, {.backdrop = 11}); }
};

// A small chart: its header line and one item per name.
Lines Chart(const Lines& names) {
  // The first line is a header that reading a chart skips; without it the first name would be
  // lost.
  Lines chart = {"test chart"};
  for (const std::string& n : names) chart.push_back(ItemLine(ItemSpec{.item = n, .cals = "10"}));
  return chart;
}

// The item of the standard food chart menu under the bar (0 for none).
int FoodMenuItem(const Scenario& s) {
  // Item i stands on row 2 + i. Both ends of the bar, columns 21 and 68, must have its colour, so
  // a bar that covers only part of the row does not count.
  for (int i = 1; i <= 20; ++i)
    if (s.Attr(2 + i, 21) == kBar && s.Attr(2 + i, 68) == kBar) return i;
  return 0;
}

// The texts carry no letters of their own, so in these cases a letter can only be matched through
// the menu's identity and the item's position.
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

// One run of the menu. The identity decides which letters count, a previousChoice of 0 means there
// was none, and an expected item of 0 means nothing was chosen. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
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
  // The height is the item count plus two for the top and bottom frame. The frame starts on row 2,
  // so item 1 is on row 3.
  OpenWindow(st.con, 2, 20, c.count + 2, 50, PairAttr(st.con, 4, 4), 2, 2, 0);
  for (const Stroke& k : c.strokes) {
    if (k.scan) s.Scan(k.scan);
    else s.Key(k.key);
  }
  // The menu is a named object because RunLetterMenu writes the choice back into it.
  LetterMenu menu{c.identity, Items(c.count), c.startItem, c.previousChoice};
  LetterMenuResult r = RunLetterMenu(st, menu);
  // A key left over means the menu ended too early, for instance on a letter it should have
  // ignored, even if the item happened to be right.
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "the menu returned before its last key";
  EXPECT_EQ(r.item, c.item);
  EXPECT_EQ(r.byLetter, c.byLetter);
  EXPECT_FALSE(r.searched);
  // The choice is remembered for the next run, and leaving with Esc stores 0 and so forgets an
  // earlier one.
  EXPECT_EQ(menu.previousChoice, c.item);
}

// A key that should do nothing is followed by one that ends the menu. With three custom items D
// would be the fourth, so it is ignored and Enter takes item 1, still marked. W in a menu of 23 is
// ignored although item 23 exists, and V then gives 22. File management has its own letters: A
// does nothing, R is 5 and X is 6.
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
    [](const auto& test) { return std::string(test.param.name); });

// The window is 50 columns wide from column 20, so its frame stands in columns 20 and 69 and the
// bar fills 21 to 68. Moving the bar has to recolour two rows, the one it leaves and the one it
// reaches.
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
  // The mouse is made present on the machine first, so that this call can find it; the scripted
  // mouse events then reach the menu.
  DetectMouse(st.con);
  OpenWindow(st.con, 2, 20, 8, 48, 0x17, 2, 2, 0);
  // Each pull moves the bar down one line, from 1 to 2 to 3, and the left button acts as Enter on
  // item 3.
  s.Mouse(0, 14, 40).Mouse(0, 14, 40).Mouse(1);  // pulled back twice, then the left button
  LetterMenu menu{kFileManagementMenuId, Items(6), 1, 0};
  LetterMenuResult r = RunLetterMenu(st, menu);
  EXPECT_EQ(r.item, 3);
  EXPECT_FALSE(r.byLetter);
  // The second run uses the same menu, which now remembers item 3; the right button must still
  // give 0.
  s.Mouse(2);
  EXPECT_EQ(RunLetterMenu(st, menu).item, 0) << "the right button is Esc";
}

// A search also returns item 0, so only the searched flag tells it from Esc. The bar starts on
// item 3 to show that its position does not leak into the result.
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

// Every backdrop gets the same shade character, 178, and only the colours differ. Monochrome has
// its own table: backdrop 11 is 4 on 7 in colour but 0 on 0 in mono. Numbers without an entry of
// their own, such as 8 and 13, give 0 on 0.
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
    // First, middle and last column stand for the whole row; the check on row 23 after the loop
    // shows that the fill stays within its row.
    for (int col : {1, 40, 80}) {
      EXPECT_EQ(s.Char(24, col), 178) << c.backdrop;
      EXPECT_EQ(s.Attr(24, col), MakeAttr(c.fg, c.bg)) << "backdrop " << c.backdrop << " mono " << c.mono;
    }
    EXPECT_NE(s.Char(23, 1), 178);
  }
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Without an index of the user's own charts the standard menu appears. Item texts start in column
// 26 on row 2 + item, so J, the tenth, is on row 12 and T, the twentieth, on row 22.
TEST(FoodChartMenu, ShowsTheTwentyItemsUnderTheDateLine) {
  Scenario s;
  Counter c(s);
  s.Then([&] {
    EXPECT_EQ(s.Text(1, 1, 19), " Today is 12/21/93 ") << s.Dump();
    EXPECT_EQ(s.Attr(1, 19), PairAttr(c.st.con, 0, 2));
    EXPECT_NE(s.Row(2).find("[ FOOD CHARTS ]"), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(23).find("[ Press ? or [ for search, or <ESC> to quit ]"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(3, 26, 12), "A  Beverages");
    EXPECT_EQ(s.Text(12, 26, 36), "J  Oils, Fats, Spreads and Dressings");
    EXPECT_EQ(s.Text(20, 26, 11), "R  Exercise");
    EXPECT_EQ(s.Text(21, 26, 37), "S  Edit Calorie Counter List for ANNA");
    EXPECT_EQ(s.Text(22, 26, 29), "T  File Management Selections");
    EXPECT_EQ(FoodMenuItem(s), 1);
    EXPECT_EQ(s.Attr(5, 30), PairAttr(c.st.con, 4, 4));
  });
  s.Esc();
  FoodChartMenu(c.st);
  // Every window the menu opened must be closed again when it returns.
  EXPECT_EQ(c.st.con.windowCount, 0);
  EXPECT_EQ(c.st.LastChoice, 0);
}

// Down puts the bar on item 2, yet G opens item 7 and the bar returns to 7. The first Esc closes
// the browser and the second the menu.
TEST(FoodChartMenu, ALetterOpensItsChartAtOnceAndTheBarComesBackOnIt) {
  Scenario s;
  Counter c(s);
  s.WriteFile("mixed.dat", Chart({"Stew", "Chili"}));
  s.Scan(keys::Down)  // the bar moves; the letter does not need it
      .Press("g")
      .Then([&] {
        EXPECT_TRUE(s.ScreenHas("Stew")) << "the meals chart is open\n" << s.Dump();
        EXPECT_TRUE(s.ScreenHas("Chili"));
      })
      .Esc()
      .Then([&] {
        EXPECT_EQ(FoodMenuItem(s), 7) << s.Dump();
        // The browser writes its key hints on row 24, outside the menu window, so the menu has to
        // repaint that row itself.
        EXPECT_EQ(s.Char(24, 1), 178) << "row 24 is given back to the backdrop";
        EXPECT_EQ(s.Attr(24, 80), MakeAttr(4, 7));
      })
      .Esc();
  FoodChartMenu(c.st);
  EXPECT_EQ(c.st.LastChoice, 0) << "Esc forgets the last choice";
}

TEST(FoodChartMenu, AMissingChartBringsTheMenuBackUnchanged) {
  Scenario s;
  Counter c(s);
  // No "exercise.dat" here: the browser comes back at once.
  s.Scan(keys::Up).Then([&] { EXPECT_EQ(FoodMenuItem(s), 20); }).Scan(keys::Up).Scan(keys::Up).Enter().Then([&] {
     // Up from item 1 wraps to 20, and two more reach 18, Exercise. No Esc is queued for the
     // browser, since one would close the menu instead.
     EXPECT_EQ(FoodMenuItem(s), 18) << s.Dump();
   }).Scan(keys::Down).Scan(keys::Down).Scan(keys::Down).Then([&] { EXPECT_EQ(FoodMenuItem(s), 1) << "Down on 20 wraps"; }).Esc();
  FoodChartMenu(c.st);
}

TEST(FoodChartMenu, ASearchBrowsesWhatItFoundAndTheBarComesBackOnTheFirstItem) {
  Scenario s;
  Counter c(s);
  // The search reads this index to know what to look through, so it must lie in the scenario's
  // directory beside the charts.
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / "generic.NDX", std::filesystem::path(s.dir) / "generic.NDX");
  s.WriteFile("fruit.dat", Chart({"Kiwi", "Pear"}));
  s.WriteFile("grain.dat", Chart({"Kiwi bread", "Rice"}));
  // E has to open one of the two charts written above, because this Esc is meant for the browser.
  // It leaves the bar on 5, so the return to item 1 after the search is a real change.
  s.Press("e").Esc().Then([&] { EXPECT_EQ(FoodMenuItem(s), 5); });
  // The search ignores case and matches part of a name: "kiwi" finds Kiwi in one chart and Kiwi
  // bread in the other, and both land in a single result chart.
  s.Press("?").Press("kiwi").Enter().Then([&] {
    EXPECT_TRUE(s.ScreenHas("Kiwi bread")) << "the result chart is browsed\n" << s.Dump();
    EXPECT_FALSE(s.ScreenHas("Rice"));
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("Please enter a search string")) << "it searches again\n" << s.Dump(); });
  // This Esc leaves the search prompt, not the menu.
  s.Esc().Then([&] {
    EXPECT_EQ(FoodMenuItem(s), 1) << s.Dump();
    EXPECT_NE(s.Row(2).find("[ FOOD CHARTS ]"), std::string::npos);
  });
  s.Esc();
  FoodChartMenu(c.st);
  EXPECT_EQ(c.st.con.windowCount, 0);
}

// "<name>.NDX" lists the user's charts: stem and title of each.
std::string IndexLine(const std::string& stem, const std::string& title) {
  return "\x0E" + stem + "\x0F" + title + "\x10";
}

// The same FoodChartMenu call shows the custom menu once the user's index file exists. The charts
// come first and three fixed items follow, so with two charts Exercise is C. BRKFAST is listed
// although it has no chart file.
TEST(CustomChartMenu, ListsTheUsersChartsThenExerciseEditAndFileManagement) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.NDX", {IndexLine("BRKFAST", "Breakfast"), IndexLine("LUNCH", "Lunch")});
  // A chart's file name is its stem from the index with an extension taken from the user's name,
  // here ANN for ANNA.
  s.WriteFile("LUNCH.ANN", Chart({"Sandwich"}));
  s.WriteFile("EXERCISE.ANN", Chart({"Rowing"}));
  const int menuAttr = PairAttr(c.st.con, 4, 4);
  s.Then([&] {
    EXPECT_EQ(s.Text(1, 1, 16), " Date: 12/21/93 ") << s.Dump();  // the window starts at column 17
    EXPECT_NE(s.Row(1).find("[ CUSTOM FOOD CHARTS FOR ANNA ]"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(2, 23, 12), "A  Breakfast");
    EXPECT_EQ(s.Text(3, 23, 8), "B  Lunch");
    EXPECT_EQ(s.Text(4, 23, 11), "C  Exercise");
    EXPECT_EQ(s.Text(5, 23, 37), "D  Edit Calorie Counter List for ANNA");
    EXPECT_EQ(s.Text(6, 23, 29), "E  File Management Selections");
    EXPECT_NE(s.Row(7).find("[ Press ? or [ for search, or <ESC> to quit ]"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Attr(2, 18), kBar);
    EXPECT_EQ(s.Attr(3, 18), menuAttr);
  });
  s.Press("b").Then([&] { EXPECT_TRUE(s.ScreenHas("Sandwich")) << s.Dump(); }).Esc();
  s.Then([&] { EXPECT_EQ(s.Attr(3, 18), kBar) << "built anew on the chart just browsed\n" << s.Dump(); });
  s.Press("c").Then([&] { EXPECT_TRUE(s.ScreenHas("Rowing")) << s.Dump(); }).Esc();
  // Five items end at E, so F is ignored and the bar stays on row 4, on the Exercise chart just
  // closed.
  s.Press("f").Then([&] { EXPECT_EQ(s.Attr(4, 18), kBar) << "F names no item\n" << s.Dump(); }).Esc();
  FoodChartMenu(c.st);
  EXPECT_EQ(c.st.con.windowCount, 0);
}

// 20 charts and the three fixed items fill rows 2 to 24. The last one shows a W, but pressing W
// does nothing; it can be reached only with the bar, here by End.
TEST(CustomChartMenu, TwentyChartsGiveTwentyThreeItems) {
  Scenario s;
  Counter c(s);
  Lines index;
  for (int i = 1; i <= 20; ++i) index.push_back(IndexLine("C" + std::to_string(i), "Chart " + std::to_string(i)));
  s.WriteFile("ANNA.NDX", index);
  s.Then([&] {
    EXPECT_EQ(s.Text(21, 23, 11), "T  Chart 20") << s.Dump();
    EXPECT_EQ(s.Text(22, 23, 11), "U  Exercise");
    EXPECT_EQ(s.Text(24, 23, 29), "W  File Management Selections");
  });
  s.Press("w").Then([&] { EXPECT_EQ(s.Attr(2, 18), kBar) << "W chooses nothing"; });
  s.Scan(keys::End).Then([&] { EXPECT_EQ(s.Attr(24, 18), kBar) << s.Dump(); }).Esc();
  FoodChartMenu(c.st);
}

}  // namespace
}  // namespace velt
