// The graph program as a whole: started by v302, graphs on the screen,
// the graph page on disk and at the printer.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "filefault.h"
#include "scenario.h"
#include "velt/lib/dates.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"
#include "velt/plotter/graphscreen.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

constexpr int kBar = 112;  // MakeAttr(0, 7): the highlight bar
constexpr unsigned char kUpper = 223, kLower = 220, kFull = 219;
// The plot: columns 10..79, rows 3..19; with two weeks a day is five
// columns wide, the last day (slot 13) from column 75.
int DayCol(int slot) { return 10 + 5 * slot; }

void WriteHandOver(Scenario& s, const std::string& name = "ANNA") {
  s.WriteFile("temp1.dat", {name, " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "3"});
}

std::string Record(const std::string& date, const std::string& weight, const std::string& cals = "",
                   const std::string& exercise = "") {
  DaySums sums;
  sums[daysum::FoodCals] = cals;
  sums[daysum::ExerciseCals] = exercise;
  return BuildDayRecord(date, weight, sums);
}

// Three weighed days in the last two weeks, a goal of 140 lb and 1800 kcal.
void WriteUserFile(Scenario& s) {
  s.WriteFile("ANNA.VLT", {"V3.0,ANNA,F,165,93/01/04,40,140,1800,2", Record("93/12/15", "152", "2100"),
                           Record("93/12/17", "150", "0"), Record("93/12/21", "149", "1500", "-300")});
}

// Ghostscript's reading of a PostScript file: the text it finds, or its
// messages.
std::string Ghostscript(const std::string& file, const std::string& device) {
  std::string cmd = std::string(VELTRAM_GS) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device +
                    " -sOutputFile=- '" + file + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
  return out;
}

// What the scale of that graph gives: labels 140 (row 19) to 156 (row 3)
// in steps of 4 lb, two half rows a pound.
TEST(PlotterTest, DailyWeightWithItsAxesGoalLineAndGaps) {
  Scenario s;
  WriteHandOver(s);
  WriteUserFile(s);
  s.Then([&] {
    EXPECT_NE(s.Row(3).find("GRAPH YOUR PROGRESS"), std::string::npos) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("W  Daily weight"));
  });
  s.Press("w").Then([&] {
    std::string header = s.Row(2);
    EXPECT_NE(header.find("Daily weight (lb)"), std::string::npos) << s.Dump();
    EXPECT_NE(header.find("12/08/93 - 12/21/93"), std::string::npos);
    EXPECT_NE(header.find("Goal 140 lb"), std::string::npos);
    EXPECT_EQ(s.Text(19, 2, 8), "    140\xB4");
    EXPECT_EQ(s.Text(3, 2, 8), "    156\xB4");
    EXPECT_EQ(s.Text(20, 9, 1), "\xC0");
    // 152 lb on 12/15 (slot 7): level 24, the lower half of row 7.
    EXPECT_EQ(s.Char(7, DayCol(7)), kLower);
    EXPECT_EQ(s.Char(7, DayCol(7) + 3), kLower);
    EXPECT_EQ(s.Char(7, DayCol(7) + 4), ' ');  // a blank column between days
    // 149 lb today (slot 13, the cursor): the lower half of row 10.
    EXPECT_EQ(s.Char(10, DayCol(13)), kLower);
    // The goal line: the lower half of row 19 across the plot, in its own colour.
    EXPECT_EQ(s.Char(19, 10), kLower);
    EXPECT_EQ(s.Char(19, 79), kLower);
    EXPECT_NE(s.Attr(19, DayCol(12)) & 0x0F, s.Attr(10, DayCol(13)) & 0x0F);
    // 12/20 holds no record: nothing above the goal line.
    for (int row = 3; row <= 18; ++row) EXPECT_EQ(s.Char(row, DayCol(12)), ' ') << row;
    // The cursor's column has its own background.
    EXPECT_NE(s.Attr(5, DayCol(13)) & 0x70, s.Attr(5, DayCol(12)) & 0x70);
    EXPECT_EQ(s.Text(21, DayCol(13), 5), "12/21");
    EXPECT_NE(s.Row(22).find("12/21/93  Daily weight: 149 lb"), std::string::npos) << s.Row(22);
  });
  s.Scan(keys::Left).Then([&] {
    EXPECT_NE(s.Row(22).find("12/20/93  Daily weight: no value recorded"), std::string::npos) << s.Row(22);
  });
  s.Scan(keys::Left).Scan(keys::Left).Scan(keys::Left).Then([&] {
    EXPECT_NE(s.Row(22).find("12/17/93  Daily weight: 150 lb"), std::string::npos) << s.Row(22);
  });
  s.Esc().Esc();
  std::vector<std::string> ran = s.Run("plotter", {}, "v302");
  EXPECT_EQ(ran, std::vector<std::string>{"plotter"});
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
}

// Days of 2026 with a hand-over date that names no day: the graph takes the
// machine's date for today and draws the records of 2026 where they are.
TEST(PlotterTest, DaysOf2026AndAHandOverDateThatIsNoDay) {
  Scenario s;
  s.machine.today = {2026, 12, 25};
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "13/45/26", "NONE", "3.02b", "3"});
  s.WriteFile("ANNA.VLT", {"V3.0", Record("26/12/20", "150"), Record("26/12/24", "149")});
  s.Press("w").Then([&] {
    EXPECT_NE(s.Row(2).find("12/11/26 - 12/24/26"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(21, DayCol(13), 5), "12/24") << s.Dump();
    EXPECT_NE(s.Row(22).find("12/24/26  Daily weight: 149 lb"), std::string::npos) << s.Row(22);
  });
  s.Esc().Esc();
  s.Run("plotter", {}, "v302");

  // With no records the graph ends on today, the machine's day.
  Scenario e;
  e.machine.today = {2026, 12, 25};
  e.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "13/45/26", "NONE", "3.02b", "3"});
  e.WriteFile("ANNA.VLT", {"V3.0"});
  e.Press("w").Then([&] { EXPECT_NE(e.Row(2).find("12/12/26 - 12/25/26"), std::string::npos) << e.Dump(); });
  e.Esc().Esc();
  e.Run("plotter", {}, "v302");
}

// "G" from the main menu: the weight of the days recorded so far with the
// goal line, the graph page written, and back to the menu on "G".
TEST(PlotterTest, FromTheMainMenuAndBack) {
  Scenario s;
  WriteUserFile(s);
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
  s.Press("g").Then([&] { EXPECT_TRUE(s.ScreenHas("GRAPH YOUR PROGRESS")) << s.Dump(); });
  s.Press("w").Then([&] {
    EXPECT_NE(s.Row(2).find("Goal 140 lb"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Char(19, 10), kLower);  // the goal line
    EXPECT_EQ(s.Char(10, DayCol(13)), kLower);  // today's 149 lb
  });
  s.Press("p").Press("n").Esc();
  s.Press("x").Then([&] {
    // Back in the main menu on "G": the menu window is (8, 17, 10, 47).
    EXPECT_EQ(s.Attr(11, 18), kBar) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("G  Graph your progress"));
  });
  s.Press("x");
  std::vector<std::string> ran = s.Run("v302");
  EXPECT_EQ(ran, (std::vector<std::string>{"v302", "plotter", "v302"}));
  EXPECT_EQ(s.machine.started, (std::vector<std::string>{"plotter.exe", "v302.exe"}));
  ASSERT_TRUE(s.Exists("ANNA.GPS"));
  if (!std::string(VELTRAM_GS).empty()) {
    EXPECT_NE(Ghostscript(s.dir + "/ANNA.GPS", "txtwrite").find("Goal 140 lb"), std::string::npos);
  }
}

TEST(PlotterTest, HalfBlocksOfTwoColours) {
  struct Case {
    int upper, lower;
    unsigned char ch;
    int attr;
  } cases[] = {{kNoHalf, kNoHalf, ' ', MakeAttr(15, 1)}, {14, kNoHalf, kUpper, MakeAttr(14, 1)},
               {kNoHalf, 3, kLower, MakeAttr(3, 1)},     {14, 14, kFull, MakeAttr(14, 1)},
               {14, 3, kUpper, MakeAttr(14, 3)},         {3, 14, kLower, MakeAttr(14, 3)},
               {14, 15, kFull, MakeAttr(14, 1)}};
  for (const Case& c : cases) {
    HalfCell h = RenderHalves(c.upper, c.lower, 1, 15);
    EXPECT_EQ(h.ch, c.ch) << c.upper << "/" << c.lower;
    EXPECT_EQ(h.attr, c.attr) << c.upper << "/" << c.lower;
  }
}

TEST(PlotterTest, RefusesToRunWithoutTheHandOverFile) {
  Scenario s;
  WriteUserFile(s);
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("will not")) << s.Dump(); });
  s.Press(" ");
  s.Run("plotter");
  EXPECT_TRUE(s.machine.started.empty());
}

TEST(PlotterTest, MonochromeKeepsTheGoalLineApartFromTheValues) {
  Scenario s;
  s.WriteFile("temp1.dat", {"ANNA", " 6", "Monochrome", "12/21/93", "NONE", "3.02b", "3"});
  s.WriteFile("ANNA.VLT", {"V3.0,ANNA,F,165,93/01/04,40,140,1800,2", Record("93/12/21", "140")});
  s.Press("w").Then([&] {
    // The goal (on the row of the label 140) is a thin line ...
    int goalRow = s.FindRow(std::string(10, '\xC4'));
    ASSERT_NE(goalRow, 0) << s.Dump();
    EXPECT_EQ(s.Text(goalRow, 2, 7), "    140");
    EXPECT_EQ(s.Char(goalRow, 10), 0xC4);
    // ... where today's 140 lb, on the goal, stays a half block.
    EXPECT_TRUE(s.Char(goalRow, DayCol(13)) == kLower || s.Char(goalRow, DayCol(13)) == kUpper) << s.Dump();
  });
  s.Esc().Esc();
  s.Run("plotter", {}, "v302");
}

TEST(PlotterTest, KilogramsUnderKgx) {
  Scenario s;
  WriteHandOver(s);
  WriteUserFile(s);
  s.WriteFile("kgx.dat", {"kgx"});
  s.Press("w").Then([&] {
    EXPECT_NE(s.Row(2).find("Daily weight (kg)"), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(2).find("Goal 63.6 kg"), std::string::npos) << s.Row(2);
    EXPECT_NE(s.Row(22).find("12/21/93  Daily weight: 67.7 kg"), std::string::npos) << s.Row(22);
  });
  s.Esc().Esc();
  s.Run("plotter", {}, "v302");
}

TEST(PlotterTest, FoodValuesAreBarsWithRecordedZerosApartFromGaps) {
  Scenario s;
  WriteHandOver(s);
  WriteUserFile(s);
  s.Press("c").Then([&] {
    EXPECT_NE(s.Row(2).find("Calories (kcal)"), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(2).find("Goal 1800 kcal"), std::string::npos);
    // 0..2100 in steps of 600: 2100 kcal on 12/15 fills from the bottom.
    EXPECT_EQ(s.Text(19, 2, 7), "      0");
    EXPECT_EQ(s.Char(19, DayCol(7)), kFull);
    EXPECT_EQ(s.Char(12, DayCol(7)), kFull);
    EXPECT_EQ(s.Char(3, DayCol(7)), ' ');
    // A recorded zero on 12/17 is a sliver on the base line; 12/16 is a gap.
    EXPECT_EQ(s.Char(19, DayCol(9)), kLower);
    EXPECT_EQ(s.Char(19, DayCol(8)), ' ');
  });
  s.Esc().Press("n").Then([&] {
    // Net calories: 1500 - 300 today.
    EXPECT_NE(s.Row(22).find("12/21/93  Net calories: 1200 kcal"), std::string::npos) << s.Row(22);
  });
  s.Esc().Press("e").Then([&] {
    EXPECT_NE(s.Row(22).find("Exercise calories: -300 kcal"), std::string::npos) << s.Row(22);
    // Below the zero line, so the labels run negative.
    EXPECT_EQ(s.Text(19, 2, 7), "   -300") << s.Dump();
  });
  s.Esc().Esc();
  s.Run("plotter", {}, "v302");
}

TEST(PlotterTest, NoRecordsAndOneRecord) {
  for (bool one : {false, true}) {
    Scenario s;
    WriteHandOver(s);
    if (one) s.WriteFile("ANNA.VLT", {"V3.0", Record("93/12/01", "160")});
    s.Press("w").Then([&] {
      if (one) {
        EXPECT_NE(s.Row(2).find("11/18/93 - 12/01/93"), std::string::npos) << s.Dump();
        EXPECT_NE(s.Row(22).find("12/01/93  Daily weight: 160 lb"), std::string::npos) << s.Dump();
      } else {
        EXPECT_NE(s.Row(2).find("12/08/93 - 12/21/93"), std::string::npos) << s.Dump();
        EXPECT_NE(s.Row(22).find("No day records in ANNA.VLT yet"), std::string::npos) << s.Dump();
      }
    });
    s.Press("a").Scan(keys::PgUp).Scan(keys::Home).Scan(keys::Left).Scan(keys::End).Scan(keys::Right);
    s.Then([&] { EXPECT_NE(s.Row(2).find("all days"), std::string::npos) << s.Dump(); });
    s.Esc().Esc();
    s.Run("plotter", {}, "v302");
    EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  }
}

TEST(PlotterTest, TenThousandRecordsAndTheSpanKeys) {
  Scenario s;
  WriteHandOver(s);
  std::vector<std::string> lines{"V3.0"};
  long first = DayNumber("01/01/70");
  for (long n = first; n < first + 10000; ++n)
    lines.push_back(
        Record(ToStoredDate(FormatDate(n, DateForm::Shown)), std::to_string(140 + n % 30), std::to_string(n % 2500)));
  s.WriteFile("ANNA.VLT", lines);
  std::string last = FormatDate(first + 9999, DateForm::Shown);
  s.Press("w").Then([&] { EXPECT_NE(s.Row(2).find(" - " + last), std::string::npos) << s.Dump(); });
  s.Scan(keys::PgUp).Then([&] {
    EXPECT_NE(s.Row(2).find(" - " + FormatDate(first + 9999 - 14, DateForm::Shown)), std::string::npos) << s.Row(2);
  });
  s.Scan(keys::PgDn).Press("m").Then([&] {
    EXPECT_NE(s.Row(2).find(FormatDate(first + 9999 - 30, DateForm::Shown) + " - " + last), std::string::npos)
        << s.Row(2);
  });
  s.Press("a").Then([&] {
    EXPECT_NE(s.Row(2).find("all days"), std::string::npos) << s.Row(2);
    EXPECT_NE(s.Row(22).find("(mean of"), std::string::npos) << s.Row(22);
  });
  // All days in 70 groups of 143 days, the last ending on the last day.
  s.Scan(keys::Home).Then([&] {
    EXPECT_NE(s.Row(22).find(" " + FormatDate(first + 9999 - 70 * 143 + 1, DateForm::Shown) + "-"), std::string::npos)
        << s.Row(22);
  });
  // Home goes to the first two weeks, and no further back; stepping left
  // off the first day of a later span moves the span back a day.
  s.Press("2").Scan(keys::Home).Scan(keys::Right).Scan(keys::Left).Scan(keys::Left).Then([&] {
    EXPECT_NE(s.Row(22).find(" " + FormatDate(first, DateForm::Shown) + "  "), std::string::npos) << s.Row(22);
  });
  s.Scan(keys::PgDn).Scan(keys::Left).Then([&] {
    EXPECT_NE(s.Row(22).find(" " + FormatDate(first + 13, DateForm::Shown) + "  "), std::string::npos) << s.Row(22);
  });
  s.Esc().Press("a").Then([&] { EXPECT_NE(s.Row(2).find("Weekly average weight"), std::string::npos) << s.Dump(); });
  s.Esc().Esc();
  s.Run("plotter", {}, "v302");
}

TEST(PlotterTest, TheMouseMovesTheCursor) {
  Scenario s;
  s.machine.mousePresent = true;
  WriteHandOver(s);
  WriteUserFile(s);
  s.Mouse(1);  // left button: Enter on "W"
  s.Mouse(0, 13, 40).Then([&] {  // pulled back: a day earlier
    EXPECT_NE(s.Row(22).find("12/20/93"), std::string::npos) << s.Dump();
  });
  s.Mouse(0, 7, 40).Then([&] { EXPECT_NE(s.Row(22).find("12/21/93"), std::string::npos) << s.Row(22); });
  s.Mouse(2).Mouse(2);  // right button: Esc, Esc
  s.Run("plotter", {}, "v302");
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
}

// ---- the graph page --------------------------------------------------------------

TEST(PlotterTest, TheGraphPageIsWrittenAndGhostscriptRendersIt) {
  if (std::string(VELTRAM_GS).empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  Scenario s;
  WriteHandOver(s);
  s.WriteFile("ANNA.VLT", {"V3.0,ANNA,F,165,93/01/04,40,140,1800,2", Record("93/12/15", "152"),
                           Record("93/12/21", "149")});
  s.Press("w").Press("p").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Send to Printer?")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("[ NONE ]"));
  });
  s.Press("n").Esc().Esc();
  s.Run("plotter", {}, "v302");
  std::vector<std::string> page = s.Lines("ANNA.GPS");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.front(), "%!PS-Adobe-3.0");
  EXPECT_EQ(page.back(), "%%EOF");
  EXPECT_TRUE(s.machine.printed.empty());

  std::string text = Ghostscript(s.dir + "/ANNA.GPS", "txtwrite");
  EXPECT_NE(text.find("VELTRAM Daily weight (lb)"), std::string::npos) << text;
  EXPECT_NE(text.find("ANNA"), std::string::npos);
  EXPECT_NE(text.find("12/08/93 - 12/21/93"), std::string::npos);
  EXPECT_NE(text.find("Goal 140 lb"), std::string::npos);
  EXPECT_NE(text.find("12/21"), std::string::npos);
  EXPECT_EQ(text.find("Error"), std::string::npos) << text;
  EXPECT_EQ(Ghostscript(s.dir + "/ANNA.GPS", "nullpage"), "");
}

TEST(PlotterTest, TheGraphPageSurvivesANameWithParentheses) {
  if (std::string(VELTRAM_GS).empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  Scenario s;
  WriteHandOver(s, "A(B\\C");
  s.WriteFile("A(B\\C.VLT", {"V3.0", Record("93/12/21", "149")});
  s.Press("c").Press("p").Press("n").Esc().Esc();
  s.Run("plotter", {}, "v302");
  ASSERT_TRUE(s.Exists("A(B\\C.GPS"));
  std::string text = Ghostscript(s.dir + "/A(B\\C.GPS", "txtwrite");
  EXPECT_NE(text.find("A(B\\C"), std::string::npos) << text;
  EXPECT_EQ(Ghostscript(s.dir + "/A(B\\C.GPS", "nullpage"), "");
}

TEST(PlotterTest, SendingThePageByPrinterType) {
  struct Case {
    const char* type;
    PrinterStatus status;
    const char* shown;   // a window that must come up, "" for none
    const char* sentStart;  // the bytes sent begin so; "" for nothing sent
  } cases[] = {
      {"PS", PrinterStatus::Ok, "", "%!PS-Adobe-3.0\r\n"},
      {"DOT", PrinterStatus::Ok, "", "+--"},
      {"HP", PrinterStatus::Ok, "", "+--"},
      {"NONE", PrinterStatus::Ok, "No printer has been selected.", ""},
      {"PS", PrinterStatus::Fault, "A printer error has been detected.", ""},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.machine.printerStatus = c.status;
    WriteHandOver(s);
    WriteUserFile(s);
    s.WriteFile("ANNA.cfg", {" 11", "CGA Color", c.type});
    s.Press("w").Press("p").Then([&] { EXPECT_TRUE(s.ScreenHas(std::string("[ ") + c.type + " ]")) << s.Dump(); });
    s.Press("y");
    if (*c.shown) {
      s.Then([&] { EXPECT_TRUE(s.ScreenHas(c.shown)) << c.type << "\n" << s.Dump(); });
      s.Press(" ");
    }
    s.Then([&] { EXPECT_FALSE(s.ScreenHas("Send to Printer?")) << s.Dump(); });
    s.Esc().Esc();
    s.Run("plotter", {}, "v302");
    EXPECT_TRUE(s.Exists("ANNA.GPS"));
    if (*c.sentStart) {
      ASSERT_EQ(s.machine.printed.size(), 1u) << c.type;
      const std::string& sent = s.machine.printed[0];
      EXPECT_EQ(sent.rfind(c.sentStart, 0), 0u) << sent;
      if (std::string(c.type) != "PS") {
        // A text printer gets the graph as plain ASCII lines and a form feed.
        EXPECT_NE(sent.find("Daily weight (lb)"), std::string::npos);
        EXPECT_EQ(sent.find("Send to Printer?"), std::string::npos);  // the graph, not the question over it
        for (unsigned char b : sent) EXPECT_TRUE(b < 128) << c.type;
        EXPECT_EQ(sent.substr(sent.size() - 3), "\x0C\r\n");
      }
    } else {
      EXPECT_TRUE(s.machine.printed.empty()) << c.type;
    }
  }
}

TEST(PlotterTest, AFailedWriteEndsOnTheErrorScreenAndReturnsToV302) {
  Scenario s;
  WriteHandOver(s);
  WriteUserFile(s);
  s.Press("w").Then([] { InjectFileFault(0); }).Press("p").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Error # 61")) << s.Dump();
  });
  s.Press(" ");
  s.Run("plotter", {}, "v302");
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_FALSE(s.Exists("ANNA.GPS"));
}

}  // namespace
}  // namespace velt
