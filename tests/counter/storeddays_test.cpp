// Working with stored days as a user does, from the food chart menu's
// file management entry: the date list, the day's sums, another date, an
// old list recalled onto it and erased again, the printed list; and the
// day records the exit makes of every day touched.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::Scenario;
using Lines = std::vector<std::string>;

// Clearing the field first makes the stored factor exactly what is typed. Typed over the default
// 1.0, a 2 would be stored as 2.0, and the list entry expected at the end, which ends in 2, would
// not match.
void Tag(Scenario& s, const std::string& factor) { s.Enter().Scan(keys::CtrlEnd).Press(factor).Enter(); }

// Finds the menu bar by colour: the entry whose screen row, 12 to 17, has attribute 112 at both
// column 21 and column 64. Entries count from 1; 0 means no row is lit at both ends.
int MenuRow(const Scenario& s) {
  for (int i = 1; i <= 6; ++i)
    if (s.Attr(11 + i, 21) == 112 && s.Attr(11 + i, 64) == 112) return i;
  return 0;
}

TEST(StoredDays, SumsChangeOfDateRecallEraseAndPrintFromTheFoodChartMenu) {
  Scenario s;
  std::filesystem::copy_file(std::filesystem::path(VELTRAM_DATA_DIR) / "fruit.dat",
                             std::filesystem::path(s.dir) / "fruit.dat");
  const Lines chart = s.Lines("fruit.dat");
  const std::string apple = chart[1], pear = chart[2];
  const long appleCals = static_cast<long>(NumericValue(SplitItemLine(apple)[field::Cals]));
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "11/04/93", "PS", "3.02b", "4"});
  s.WriteFile("ANNA.cfg", {"11", "VGA", "PS", "office"});
  // The only day stored beforehand, two days before the working date 11/04/93. Its weight, 151, is
  // the one offered at the start and carried into the later days.
  const Lines nov2 = {"93/11/02,151", JoinListEntry(pear, "1")};
  s.WriteFile("ANNA.CAL", nov2);

  // Keys and checks are only queued from here on; Run plays them in this order, so each check sees
  // the screen left by the keys before it.
  s.Then([&] { EXPECT_EQ(s.Text(12, 46, 3), "151") << "the latest stored day's weight\n" << s.Dump(); });
  s.Enter().Press("e");  // that weight, the fruit chart
  Tag(s, "2");
  s.Esc().Press("t");
  s.Then([&] {
    EXPECT_EQ(s.Text(9, 6, 9), "11/04/93 ") << s.Dump();
    EXPECT_EQ(s.Text(10, 6, 9), "11/02/93 ");
    EXPECT_EQ(s.Text(1, 1, 15), " Date: 11/04/93");
  });
  s.Press("s").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Sum of Daily Values for 11/04/93")) << s.Dump();
    EXPECT_EQ(IntegerValue(s.Text(7, 47, 7)), 2 * appleCals) << s.Dump();
  });
  // Minus steps the date back one day, from 11/04 to 11/03, which has no stored list yet.
  s.Key(' ').Press("c").Key('-').Enter().Then([&] { EXPECT_EQ(s.Text(1, 1, 15), " Date: 11/03/93") << s.Dump(); });
  s.Press("r").Press("b").Then([&] { EXPECT_TRUE(s.ScreenHas("[ Old List copied to 11/03/93 ]")) << s.Dump(); });
  s.Key(' ').Then([&] {
    EXPECT_EQ(MenuRow(s), 5) << s.Dump();
    // The recalled day takes the second row, which 11/02 held before, as the newest date stands
    // first.
    EXPECT_EQ(s.Text(10, 6, 9), "11/03/93 ") << s.Dump();
  });
  s.Press("e").Then([&] { EXPECT_TRUE(s.ScreenHas("Erase the data for 11/03/93?")) << s.Dump(); });
  s.Press("y").Then([&] {
    EXPECT_EQ(MenuRow(s), 3) << s.Dump();
    EXPECT_EQ(s.Text(10, 6, 9), "11/03/93*") << "erased, the day keeps its place with the mark\n" << s.Dump();
  });
  // Plus returns to 11/04, so the report covers the day with the apple, not the erased one.
  s.Press("c").Key('+').Enter().Press("p").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Would you like to send your ANNA.PS data file")) << s.Dump();
    EXPECT_TRUE(s.Exists("ANNA.PRT"));
    EXPECT_TRUE(s.Exists("ANNA.PS"));
  });
  s.Press("y").Then([&] { EXPECT_TRUE(s.ScreenHas("The report went to office.")) << s.Dump(); }).Key(' ');
  s.Then([&] { EXPECT_EQ(MenuRow(s), 4) << s.Dump(); });
  s.Press("x").Then([&] { EXPECT_TRUE(s.ScreenHas("[ FOOD CHARTS ]")) << s.Dump(); }).Esc();
  s.Run("mealtally", {}, "v302");

  ASSERT_EQ(s.machine.printed.size(), 1u);
  // Lines drops the line ends, so they are put back before comparing with the bytes sent to the
  // printer.
  std::string ps;
  for (const std::string& l : s.Lines("ANNA.PS")) ps += l + "\r\n";
  EXPECT_EQ(s.machine.printed[0], ps);
  EXPECT_EQ(s.machine.printedTo, Lines{"office"});
  // Days are stored oldest first, the reverse of the screen list. The erased 11/03 keeps its date
  // and weight line but has no entries.
  EXPECT_EQ(s.Lines("ANNA.CAL"), (Lines{nov2[0], nov2[1], "93/11/03,151", "93/11/04,151", JoinListEntry(apple, "2")}));
  // The first line is no day record, hence three lines for two days.
  Lines vlt = s.Lines("ANNA.VLT");
  ASSERT_EQ(vlt.size(), 3u) << "one record each for 11/03 and 11/04; 11/02 was only read";
  EXPECT_EQ(ReadDayRecord(vlt[1]).date, "93/11/03");
  EXPECT_EQ(ReadDayRecord(vlt[1]).sums[daysum::FoodCals], "") << "an erased day has empty sums";
  EXPECT_EQ(ReadDayRecord(vlt[2]).date, "93/11/04");
  EXPECT_EQ(IntegerValue(ReadDayRecord(vlt[2]).sums[daysum::FoodCals]), 2 * appleCals);
}

}  // namespace
}  // namespace velt
