// Chart index files and custom food charts: the entry line, the chart
// extension and the custom chart list.
#include <gtest/gtest.h>

#include <stdexcept>

#include "scenario.h"
#include "velt/charts/customcharts.h"

namespace velt {
namespace {

using testing::Scenario;

std::string Entry(const std::string& stem, const std::string& title, bool end = true) {
  return "\x0E" + stem + "\x0F" + title + (end ? "\x10" : "");
}

TEST(ChartExtension, FromTheUserName) {
  struct Case {
    const char* name;
    const char* extension;
  } cases[] = {
      {"KAROLINE", "KAR"}, {"BAT", "_BA"}, {"JO", "JO"},   {"VELT", "VEL"}, {"ANN", "ANN"},
      {"EXE", "_EX"},      {"DAT", "_DA"}, {"NDX", "_ND"}, {"ZIP", "_ZI"}, {"A", "A"},
      // Only a name of exactly three characters is checked: the first
      // three of a longer name are kept whatever they spell.
      {"BATMAN", "BAT"},   {"PS", "PS"},   {"kar", "KAR"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartExtension(c.name), c.extension) << c.name;
}

TEST(IndexEntryLine, ParsesTheParts) {
  struct Case {
    std::string line;
    bool entry;
    std::string stem, title;
  } cases[] = {
      {Entry("MYFOOD", "My foods"), true, "MYFOOD", "My foods"},
      // Without 10h the rest of the line is the title.
      {Entry("MYFOOD", "My foods", false), true, "MYFOOD", "My foods"},
      {Entry("MYFOOD", "My foods") + "anything", true, "MYFOOD", "My foods"},
      {Entry("A", ""), true, "A", ""},
      {Entry("", "No stem"), true, "", "No stem"},
      // Not entries: no 0Eh at the start, or no 0Fh at all.
      {"MYFOOD\x0FMy foods\x10", false, "", ""},
      {" \x0EMYFOOD\x0FMy foods\x10", false, "", ""},
      {"\x0EMYFOOD My foods\x10", false, "", ""},
      {"", false, "", ""},
      {"; a comment", false, "", ""},
  };
  for (const Case& c : cases) {
    std::optional<IndexEntry> e = ParseIndexEntry(c.line);
    ASSERT_EQ(e.has_value(), c.entry) << c.line;
    if (!e) continue;
    EXPECT_EQ(e->stem, c.stem) << c.line;
    EXPECT_EQ(e->title, c.title) << c.line;
  }
}

TEST(IndexEntryLine, WriterAndReaderAgree) {
  IndexEntry e{"LUNCH", "Lunch, dinner and more"};
  std::string line = IndexEntryLine(e);
  EXPECT_EQ(line, "\x0ELUNCH\x0FLunch\x15 dinner and more\x10");
  std::optional<IndexEntry> back = ParseIndexEntry(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->stem, "LUNCH");
  EXPECT_EQ(back->title, "Lunch\x15 dinner and more");
  // A title cannot end the entry early or break the line.
  EXPECT_EQ(IndexEntryLine({"X", "a\x10" "b\r\nc\x0E"}), "\x0EX\x0F" "abc\x10");
  for (const char* bad : {"", "TOOLONGST", "A.B", "A/B", "A B", "A,B", "..", "A\x0F"})
    EXPECT_THROW(IndexEntryLine({bad, "t"}), std::invalid_argument) << bad;
}

TEST(LoadCustomCharts, KeepsTheFirstTwentyEntriesWithoutExercise) {
  Scenario s;
  s.WriteFile("KAROLINE.NDX", {"Charts of Karoline", Entry("MYFOOD", "My foods"), "",
                                Entry("EX1", "Exercise for me"), Entry("DESS", "Cakes\x15 pies", false),
                                "\x0E" "BROKEN without stem end", Entry("LAST", "Last")});
  CustomChartList list = LoadCustomCharts("KAROLINE");
  EXPECT_EQ(list.extension, "KAR");
  std::vector<CustomChart> want = {{"MYFOOD", "My foods"}, {"DESS", "Cakes, pies"}, {"LAST", "Last"}};
  EXPECT_EQ(list.charts, want);
  EXPECT_EQ(CustomChartFile(list.charts[0].stem, list.extension), "MYFOOD.KAR");
  EXPECT_EQ(CustomExerciseFile(list.extension), "EXERCISE.KAR");
}

TEST(LoadCustomCharts, AStemThatNamesNoFileHereIsLeftOut) {
  Scenario s;
  s.WriteFile("KAROLINE.NDX", {Entry("../etc", "Outside"), Entry("/tmp/x", "Absolute"), Entry("A.B", "Dot"),
                                Entry("MYFOOD", "My foods"), Entry("", "No stem"), Entry("TOOLONGST", "Long")});
  std::vector<CustomChart> want = {{"MYFOOD", "My foods"}};
  EXPECT_EQ(LoadCustomCharts("KAROLINE").charts, want);
  EXPECT_EQ(ReadIndexEntries("KAROLINE.NDX"), (std::vector<IndexEntry>{{"MYFOOD", "My foods"}}));
}

TEST(LoadCustomCharts, EntriesPastTwentyAreNeverShown) {
  Scenario s;
  // 30 entries; entry 5 is an exercise chart, so 19 of the first 20 stay.
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i)
    lines.push_back(i == 5 ? Entry("EX", "Exercise") : Entry("C" + std::to_string(i), "Chart " + std::to_string(i)));
  s.WriteFile("JO.NDX", lines);
  CustomChartList list = LoadCustomCharts("JO");
  ASSERT_EQ(list.charts.size(), 19u);
  EXPECT_EQ(list.charts.front().stem, "C1");
  EXPECT_EQ(list.charts[4].stem, "C6");
  EXPECT_EQ(list.charts.back().stem, "C20");
  EXPECT_EQ(list.extension, "JO");
}

}  // namespace
}  // namespace velt
