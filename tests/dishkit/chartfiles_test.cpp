// The food table editor's rules for chart names, titles and items, and how
// it reads and writes an index and a chart, without the screen.
#include <gtest/gtest.h>

#include "scenario.h"
#include "velt/dishkit/chartfile.h"
#include "velt/dishkit/chartindex.h"

namespace velt {
namespace {

using testing::Scenario;

// Gives an item as the single text line a chart file holds, which is the form CopiedItem and
// ChartFile::items work with.
std::string Line(const ItemFields& f) { return JoinItemLine(f); }

TEST(ChartNames, StemsThatCannotNameAChart) {
  Scenario s;  // a directory of its own for the generic index
  // An entry is \x0E, the stem, \x0F, the title and \x10. The literals are split because a hex
  // escape takes in every hex digit after it: unsplit, \x0F would swallow the A of "A standard
  // chart".
  s.WriteFile("generic.NDX", {"\x0E" "MYSTD\x0F" "A standard chart\x10"});
  ChartIndex index;
  index.entries = {{"LUNCH", "Lunch"}};
  // MYSTD is refused because generic.NDX lists it, LUNCH because the user's own index does.
  // TOOLONGNM has nine characters; EXERCISE has eight, so its refusal is not a matter of length.
  struct Case {
    std::string stem;
    bool ok;
  } cases[] = {{"BREAKF", true},  {"A_1", true},     {"", false},        {"TOOLONGNM", false}, {"A.B", false},
               {"../X", false},   {"A B", false},    {"VELT", false},    {"TEMP1", false},     {"BEV", false},
               {"EXERCISE", false}, {"GENERIC", false}, {"MYSTD", false}, {"LUNCH", false},     {"lunch", false},
               {"NUNAME", false}, {"\x01X", false}};
  for (const Case& c : cases)
    EXPECT_EQ(StemProblem(c.stem, index).empty(), c.ok) << c.stem << ": " << StemProblem(c.stem, index);
  // A chart keeps its own name when it is renamed.
  EXPECT_EQ(StemProblem("LUNCH", index, "LUNCH"), "");
  // Typed names lose their spaces, inner ones too, and become capitals.
  EXPECT_EQ(StemOfTyped(" my food "), "MYFOOD");
  EXPECT_NE(StemProblem("VELT", index).find("VELTRAM"), std::string::npos);
}

TEST(ChartNames, Titles) {
  EXPECT_EQ(TitleProblem("My breakfast, light"), "");
  EXPECT_NE(TitleProblem(""), "");
  EXPECT_NE(TitleProblem("   "), "");
  // Forty characters is the longest title, so 41 fails and 40 passes.
  EXPECT_NE(TitleProblem(std::string(41, 'x')), "");
  EXPECT_EQ(TitleProblem(std::string(40, 'x')), "");
  EXPECT_NE(TitleProblem("Exercise at home"), "");
}

TEST(ChartItems, TypedFieldsAreChecked) {
  // A typed comma is stored as \x15, so the text can't be mistaken for two fields; control
  // characters and \xFE are dropped.
  EXPECT_EQ(StoredField("Bread, rye"), "Bread\x15 rye");
  EXPECT_EQ(StoredField(std::string("a\x01\x02\r\n\xFE" "b")), "ab");

  ItemFields ok = {"Bread", "rye", "", "1", "slice", "83", "2.7", "15.5", "1.1", "0", "211", "53", "1.9"};
  int where = -1;
  EXPECT_EQ(ItemProblem(ok, false, &where), "");
  struct Case {
    int field;
    std::string value;
    bool exercise;
  } bad[] = {{field::Item, "", false},        {field::Qua, "1a", false},         {field::Cals, "12345", false},
             {field::Fib, "1.25", false},     {field::Item, std::string(21, 'x'), false},
             {field::Units, "a\x01", false},  {field::Item, "Bread", true}};
  // Each case spoils one field of a valid item, so the field reported in where can only be that
  // one. The last case changes no text: "Bread" fails because an exercise chart wants
  // kExerciseItem as the item.
  for (const Case& c : bad) {
    ItemFields f = ok;
    f[static_cast<size_t>(c.field)] = c.value;
    std::string problem = ItemProblem(f, c.exercise, &where);
    EXPECT_NE(problem, "") << c.field << " " << c.value;
    EXPECT_EQ(where, c.field) << problem;
  }
  ItemFields walk = ok;
  walk[field::Item] = kExerciseItem;
  EXPECT_EQ(ItemProblem(walk, true), "");
}

TEST(ChartItems, CopiesAreScaledAndFitTheirColumns) {
  ItemFields f = {"Beef broth & tomato juice", "juice\x15 canned and strained", "", "1", "can (large)",
                  "62", "1", "14.3", ".2", "0", "220", "161", ".2"};
  std::string problem;
  // Factor 2 doubles quantity and nutrients (62 to 124, 14.3 to 28.6), while texts too long for
  // their columns are cut, units to 8 characters.
  ItemFields copy = SplitItemLine(CopiedItem(Line(f), "2", problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(copy[field::Item], "Beef broth & tomato ");  // cut to 20
  EXPECT_EQ(copy[field::Descr1], "juice\x15 canned and s");  // 19
  EXPECT_EQ(copy[field::Units], "can (lar");
  EXPECT_EQ(copy[field::Qua], "2");
  EXPECT_EQ(copy[field::Cals], "124");
  EXPECT_EQ(copy[field::Crb], "28.6");
  for (const char* factor : {"0", "-1", "x", ""}) {
    EXPECT_EQ(CopiedItem(Line(f), factor, problem), "") << factor;
    EXPECT_NE(problem, "");
  }
  // Twice 9999 is 19998, five digits. Unlike a text, a number too wide for its column is never
  // cut: the copy is refused and the line comes back empty.
  f[field::Cals] = "9999";
  EXPECT_EQ(CopiedItem(Line(f), "2", problem), "");
  EXPECT_NE(problem, "");
}

TEST(ChartFiles, AChartThatDoesNotReadWholeIsMarkedAndKeptByteForByte) {
  Scenario s;
  std::string good = Line({"Bread", "rye", "", "1", "slice", "83", "2.7", "15.5", "1.1", "0", "211", "53", "1.9"});
  std::string torn = "\x01" "Bread\x03" "rye";
  // The torn item and the stray line both count as unreadable but stay in items, which is how the
  // save can write them back unchanged, in place, before the added item.
  s.WriteFile("MINE.ANN", {"header", good, torn, "a line of no item"});
  ChartFile c = LoadChartFile("MINE.ANN");
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.items.size(), 3u);
  EXPECT_EQ(c.unreadable, 2);
  EXPECT_FALSE(c.overfull);
  EXPECT_TRUE(NeedsConfirmBeforeSave(c));
  c.items.push_back(good);
  SaveChartFile(c);
  EXPECT_EQ(s.Lines("MINE.ANN"), (std::vector<std::string>{"header", good, torn, "a line of no item", good}));

  std::vector<std::string> big{"header"};
  // Two more than the 300 items a load keeps, so overfull is set and a save needs confirming.
  for (int i = 0; i < 302; ++i) big.push_back(good);
  s.WriteFile("BIG.ANN", big);
  ChartFile b = LoadChartFile("BIG.ANN");
  EXPECT_TRUE(b.overfull);
  EXPECT_EQ(b.items.size(), 300u);
  EXPECT_TRUE(NeedsConfirmBeforeSave(b));

  // A missing file is no error: it loads as an empty chart with found false.
  ChartFile none = LoadChartFile("NONE.ANN");
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.items.empty());
}

TEST(ChartFiles, TheIndexKeepsItsOtherLinesAndGoesWhenEmpty) {
  Scenario s;
  // Only NOSTEM, which has no title, and ../X, whose stem is refused, count as unreadable; the
  // comment and the blank line don't. TWO lacks its closing \x10 but is still read.
  s.WriteFile("ANNA.NDX", {"my comment", "\x0E" "ONE\x0F" "One\x10", "\x0E" "NOSTEM", "", "\x0E" "../X\x0F" "Bad\x10",
                           "\x0E" "TWO\x0F" "Two\x15 too"});
  ChartIndex index = LoadChartIndex("ANNA");
  ASSERT_EQ(index.entries.size(), 2u);
  EXPECT_EQ(index.entries[1], (IndexEntry{"TWO", "Two\x15 too"}));
  EXPECT_EQ(index.unreadable, 2);
  std::swap(index.entries[0], index.entries[1]);
  SaveChartIndex(index);
  // The save puts the other lines first, in their old order, then the entries in their new order,
  // and adds TWO's missing \x10.
  EXPECT_EQ(s.Lines("ANNA.NDX"), (std::vector<std::string>{"my comment", "\x0E" "NOSTEM", "", "\x0E" "../X\x0F" "Bad\x10",
                                                            "\x0E" "TWO\x0F" "Two\x15 too\x10", "\x0E" "ONE\x0F" "One\x10"}));
  // Entries past the 20 the menu shows stay behind the others.
  std::vector<std::string> many;
  for (int i = 0; i < 22; ++i) many.push_back("\x0E" "C" + std::to_string(i) + "\x0F" "Chart\x10");
  s.WriteFile("MANY.NDX", many);
  ChartIndex full = LoadChartIndex("MANY");
  EXPECT_EQ(full.entries.size(), 20u);
  // C20 and C21 are counted as unreadable though well formed, and are written after the 20
  // entries, not before them like other lines.
  EXPECT_EQ(full.unreadable, 2);
  std::swap(full.entries[0], full.entries[19]);
  SaveChartIndex(full);
  std::vector<std::string> expected = many;
  std::swap(expected[0], expected[19]);
  EXPECT_EQ(s.Lines("MANY.NDX"), expected);

  // However long the file, a save writes back every line it had.
  std::vector<std::string> longIndex(2500, "a note line");
  // With the only entry last, the file is already in the order a save writes, so it must come back
  // identical.
  longIndex.push_back("\x0E" "ONE\x0F" "One\x10");
  s.WriteFile("LONG.NDX", longIndex);
  SaveChartIndex(LoadChartIndex("LONG"));
  EXPECT_EQ(s.Lines("LONG.NDX"), longIndex);

  s.WriteFile("BO.NDX", {"\x0E" "ONE\x0F" "One\x10"});
  ChartIndex only = LoadChartIndex("BO");
  // No entry and no other line remains, so the save removes the file instead of leaving an empty
  // one.
  only.entries.clear();
  SaveChartIndex(only);
  EXPECT_FALSE(s.Exists("BO.NDX"));
}

}  // namespace
}  // namespace velt
