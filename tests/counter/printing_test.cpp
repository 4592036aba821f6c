// The printed day list: the report text file byte for byte, its page
// breaks, the PostScript program (checked by Ghostscript where it is
// installed), the two questions and what reaches the printer for each
// printer type.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "counterfixture.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/filemanage.h"
#include "velt/counter/printing.h"
#include "velt/lib/display.h"
#include "velt/lib/input.h"

namespace velt {
namespace {

using testing::Entry;
using testing::ItemSpec;
using testing::Scenario;
using testing::StartCounterState;
using Lines = std::vector<std::string>;

// In the report file the form feed is a line of its own, so tests compare it as a whole line and
// count page ends with it.
const std::string kFF = "\x0C";
const std::string kDashes(78, '-');

// The state is built on the scenario's machine, so the Scenario must be declared first and outlive
// it. The weight 150 differs from the 152 that the byte-for-byte test puts in its list file, which
// shows that the printed weight comes from the file.
struct Counter {
  CounterState st;
  explicit Counter(Scenario& s) : st(s.machine) { StartCounterState(st, {.user = "anna", .weight = "150"}); }
};

void Settings(Scenario& s, const std::string& printerType, const std::string& destination = "") {
  Lines cfg = {"11", "VGA Color", printerType};
  // Without a destination the file ends after the printer type, so a test can cover a settings
  // file that has no fourth line.
  if (!destination.empty()) cfg.push_back(destination);
  s.WriteFile("ANNA.cfg", cfg);
}

// The fractions are there to exercise the rounding: 25.1 prints as 25, .3 as 0 and 4.4 as 4. The
// .5 of protein is expected as 1 on the entry line but as 0 on the total line, so the two lines
// must not be made to share one rounding.
ItemSpec Apple() {
  return {.item = "Apple", .descr1 = "raw", .qua = "1", .units = "each", .cals = "95", .pro = ".5", .crb = "25.1",
          .fat = ".3", .chl = "0", .sod = "2", .pot = "195", .fib = "4.4"};
}

// These are nine lines, so the first entry of a page stands nine lines after the page's start. The
// index 9 and the sums with 9 in the tests below rest on this count.
Lines Header(const std::string& weight = "152") {
  return {" *************************************************************************",
          "",
          "                        VELTRAM REV 3.0 CALORIE COUNTER DATA TABLE  ",
          "                            12/21/93 Daily Data for ANNA",
          "                             Today's Weight = " + weight + " lbs",
          "      Food                 Portion                                          ",
          "   Description              Size       Cal  Pro  Crb  Fat  Chl   Na  Pot  Fib ",
          "                                            (g)  (g)  (g)  (mg) (mg) (mg) (g)",
          kDashes};
}

int Count(const Lines& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(NumberField, RoundsAndRightAligns) {
  EXPECT_EQ(NumberField(95, 5), "   95");
  EXPECT_EQ(NumberField(.5, 5), "    1");
  // Halves round away from zero, so .5 gives 1 and -304.5 gives -305, while -.4 must give a plain
  // 0 without a minus sign. A number too wide for its field is not cut: 123456 in five places
  // comes out whole behind a percent sign, seven characters long.
  EXPECT_EQ(NumberField(.3, 5), "    0");
  EXPECT_EQ(NumberField(-.4, 5), "    0");
  EXPECT_EQ(NumberField(-304.5, 5), " -305");
  EXPECT_EQ(NumberField(123456, 5), "%123456");
}

TEST(PrintDayReport, OneEntryWithAnEmptySecondDescriptionByteForByte) {
  Scenario s;
  Counter c(s);
  Settings(s, "DOT");
  s.WriteFile("ANNA.T01", {"93/12/21,152", Entry(Apple())});
  // Keys and checks are queued before the call, because PrintDayReport runs to its end and takes
  // them as it asks. This check therefore runs while the question is on the screen, just before
  // the "n" is read.
  s.Then([&] {
     EXPECT_TRUE(s.ScreenHas(" Print file ANNA.PRT")) << s.Dump();
     EXPECT_TRUE(s.ScreenHas(" being written to disk."));
     EXPECT_TRUE(s.ScreenHas("Would you like to send your ANNA.PRT data file"));
     EXPECT_TRUE(s.ScreenHas("for 12/21/93 to the printer?            "));
     EXPECT_TRUE(s.ScreenHas("[ Send to Printer? ]"));
     EXPECT_TRUE(s.ScreenHas("[ DOT ]"));
     EXPECT_TRUE(s.ScreenHas("   Y  Yes"));
     EXPECT_TRUE(s.ScreenHas("   N  No "));
   }).Press("n");
  PrintDayReport(c.st);
  Lines expected = Header();
  expected.push_back("Apple                      1 each       95    1   25    0    0     2  195   4");
  // Apple has no second description, so the total's dashes follow at once, with no blank line held
  // for it.
  expected.push_back("  raw");
  expected.push_back(kDashes);
  expected.push_back("      TOTAL                             95    0   25    0    0     2  195   4");
  expected.push_back(kFF);
  EXPECT_EQ(s.Lines("ANNA.PRT"), expected);
  EXPECT_EQ(expected[9].size(), 77u);
  // Offsets 39 to 41 counted from zero are columns 40 to 42 counted from one.
  EXPECT_EQ(expected[9].substr(39, 3), " 95") << "calories end in column 42";

  // The procedure named @ shows the string before it at x, y and then lowers y by 12. The first
  // line stands at 720 and the next at 708; the 57 lines of a full page in the forty-entry test
  // end at 720 - 56 * 12 = 48, still on the sheet.
  Lines ps = {"%!PS-Adobe-3.0", "/@{x y moveto show/y y 12 sub def}def/x 72 def/y 720 def x y moveto",
              "/Courier-Bold findfont 10 scalefont setfont"};
  // The loop leaves out the last expected line, the form feed, since the PostScript program ends a
  // page with showpage and not with a shown string.
  for (size_t i = 0; i + 1 < expected.size(); ++i) {
    std::string escaped;
    // Parentheses delimit a PostScript string and the backslash escapes, so each gets a backslash
    // in front. The header's "(g)" becomes "\(g\)".
    for (char ch : expected[i]) escaped += (ch == '(' || ch == ')' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
    ps.push_back("(" + escaped + ")@");
  }
  ps.push_back("showpage");
  EXPECT_EQ(s.Lines("ANNA.PS"), ps);
  EXPECT_TRUE(s.machine.printed.empty()) << "No sends nothing";
  EXPECT_EQ(c.st.UserName, "ANNA");
  EXPECT_EQ(c.st.con.windowCount, 0);
}

// 40 entries of three lines: the count of entry lines reaches 46 within
// entry 16 (lines 46 to 48) and 92 within entry 31 (lines 91 to 93).
Lines FortyEntries() {
  Lines list = {"93/12/21,150"};
  for (int i = 1; i <= 40; ++i) {
    ItemSpec e = Apple();
    e.item = "Item " + std::to_string(i);
    // The second description makes each entry three lines long: the item and its two descriptions.
    // The page positions below depend on that.
    e.descr2 = "second line";
    list.push_back(Entry(e));
  }
  return list;
}

TEST(PrintDayReport, FortyEntriesOfThreeLinesBreakAfterEntriesSixteenAndThirtyOne) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.T01", FortyEntries());
  // Esc answers the printer question with No, so only the two files are made.
  s.Esc();
  PrintDayReport(c.st);
  Lines prt = s.Lines("ANNA.PRT");
  auto at = [&](const std::string& line) { return std::find(prt.begin(), prt.end(), line) - prt.begin(); };
  // Two breaks fall between pages and the third form feed ends the last page. The test stops here
  // if the count is wrong, because the indexes below are worked out from the breaks.
  ASSERT_EQ(Count(prt, kFF), 3);
  auto firstBreak = std::find(prt.begin(), prt.end(), kFF) - prt.begin();
  EXPECT_EQ(firstBreak, 9 + 16 * 3) << "right after entry 16";
  EXPECT_EQ(prt[static_cast<size_t>(firstBreak) + 1], Header("150")[0]);
  EXPECT_EQ(prt[static_cast<size_t>(firstBreak) - 3].substr(0, 8), "Item 16 ");
  auto secondBreak = std::find(prt.begin() + firstBreak + 1, prt.end(), kFF) - prt.begin();
  // The second page holds entries 17 to 31, fifteen of them: 57 + 1 + 9 + 45 = 112.
  EXPECT_EQ(secondBreak, firstBreak + 1 + 9 + 15 * 3) << "right after entry 31";
  // Ten lines on from a form feed is the first entry of the next page, past the nine header lines.
  EXPECT_EQ(prt[static_cast<size_t>(secondBreak) + 10].substr(0, 8), "Item 32 ");
  EXPECT_EQ(at(kDashes + "x"), static_cast<long>(prt.size())) << "no stray line";
  EXPECT_EQ(prt.back(), kFF);

  Lines ps = s.Lines("ANNA.PS");
  EXPECT_EQ(Count(ps, "showpage"), 3);
  // The position goes back to the top only between pages. The first page starts from the
  // preamble's 720 and nothing follows the last.
  EXPECT_EQ(Count(ps, "/y 720 def x y moveto"), 2);
  EXPECT_EQ(Count(ps, "(" + kFF + ")@"), 0);
}

TEST(PrintDayReport, CommaCodesParenthesesBackslashesAndHighBytes) {
  Scenario s;
  Counter c(s);
  ItemSpec e = Apple();
  // The space after \x15 ends the escape. A hex escape takes every hex digit that follows, so
  // "\x15baked" would swallow the "ba". The byte prints as a comma.
  e.item = "Beans\x15 baked";
  e.descr1 = "Tea (iced) \\ caf\x82";
  e.units = "cup\x15 ok";
  s.WriteFile("ANNA.T01", {"93/12/21,150", Entry(e)});
  s.Esc();
  PrintDayReport(c.st);
  Lines prt = s.Lines("ANNA.PRT");
  EXPECT_EQ(prt[9].substr(0, 23), "Beans, baked           ");
  EXPECT_EQ(prt[9].substr(29, 8), "cup, ok ");
  EXPECT_EQ(prt[10], "  Tea (iced) \\ caf\x82") << "the text file keeps the code page 437 byte";
  Lines ps = s.Lines("ANNA.PS");
  EXPECT_EQ(ps[3 + 10], "(  Tea \\(iced\\) \\\\ cafe)@") << "escaped, and the accent given up";
}

// An empty name in the last field means that the wording of the question is not checked, as for
// NONE and LASER.
struct SendCase {
  const char* type;
  const char* answer;  // keys for the question
  bool sent;
  const char* named;   // the file the question names
};

class Sending : public ::testing::TestWithParam<SendCase> {};

TEST_P(Sending, SendsWhatThePrinterTypeAsksFor) {
  const SendCase& c = GetParam();
  Scenario s;
  Counter k(s);
  Settings(s, c.type, "office");
  s.WriteFile("ANNA.T01", {"93/12/21,150", Entry(Apple())});
  s.Then([&] {
     if (*c.named) {
       EXPECT_TRUE(s.ScreenHas(std::string("Would you like to send your ") + c.named + " data file")) << s.Dump();
     }
   }).Press(c.answer);
  // The notice about a missing printer waits for a key of its own, so this one case needs a
  // further key in the script.
  if (std::string(c.type) == "NONE" && std::string(c.answer) == "y")
    s.Then([&] {
       EXPECT_TRUE(s.ScreenHas("No printer has been selected.")) << s.Dump();
       EXPECT_TRUE(s.ScreenHas("Choose one in Utilities, then P.")) << "where to choose one";
     }).Key(' ');
  if (c.sent) s.Then([&] { EXPECT_TRUE(s.ScreenHas("The report went to office.")) << s.Dump(); }).Key(' ');
  PrintDayReport(k.st);
  EXPECT_TRUE(s.Exists("ANNA.PRT"));
  EXPECT_TRUE(s.Exists("ANNA.PS"));
  if (!c.sent) {
    EXPECT_TRUE(s.machine.printed.empty());
    return;
  }
  // This must stop the test on failure, since printed[0] is read below.
  ASSERT_EQ(s.machine.printed.size(), 1u) << "one job";
  EXPECT_EQ(s.machine.printedTo, Lines{"office"}) << "the destination of the settings file";
  EXPECT_EQ(s.machine.printedTitles, Lines{"VELTRAM ANNA 12/21/93"}) << "the job is named after the report";
  std::string text;
  // Lines gives the text without line ends, so the CR LF pairs are put back before the comparison.
  // The form feed line reaches the printer as 0Ch, CR, LF.
  for (const std::string& l : s.Lines("ANNA.PRT")) text += l + "\r\n";
  std::string ps;
  for (const std::string& l : s.Lines("ANNA.PS")) ps += l + "\r\n";
  std::string type = c.type;
  if (type == "DOT") {
    EXPECT_EQ(s.machine.printed[0], text);
  } else if (type == "HP") {
    // An HP job is the same text as the DOT job with one set-up line in front.
    EXPECT_EQ(s.machine.printed[0], std::string("\x1B(s12H\x1B&k8H\x1B(s12V\x1B&a11L\x1B&l6D\r\n") + text);
  } else if (type == "PS") {
    EXPECT_EQ(s.machine.printed[0], ps);
  }
}

// The answers cover both cases of the letter, Enter on the bar's first choice, and Esc. The index
// in the name, as in DOTSent0 or PSNotSent6, keeps names unique when a second case with the same
// type and outcome is added.
INSTANTIATE_TEST_SUITE_P(
    Types, Sending,
    ::testing::Values(SendCase{"DOT", "y", true, "ANNA.PRT"}, SendCase{"HP", "Y", true, "ANNA.HP"},
                      SendCase{"PS", "\r", true, "ANNA.PS"}, SendCase{"NONE", "y", false, ""},
                      SendCase{"LASER", "y", false, ""}, SendCase{"DOT", "n", false, "ANNA.PRT"},
                      SendCase{"PS", "\x1B", false, "ANNA.PS"}),
    [](const auto& test) { return std::string(test.param.type) + (test.param.sent ? "Sent" : "NotSent") + std::to_string(test.index); });

TEST(PrintDayReport, APrinterErrorIsShownAndTheFilesStay) {
  Scenario s;
  Counter c(s);
  Settings(s, "PS");
  // The fault comes only when the job is sent. Both files are written by then and must outlast it.
  s.machine.printerStatus = PrinterStatus::Fault;
  s.WriteFile("ANNA.T01", {"93/12/21,150", Entry(Apple())});
  s.Press("y").Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ PRINTER ERROR ]")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("A printer error has been detected. Printer"));
    EXPECT_TRUE(s.ScreenHas("could be turned off, out of paper etc.    "));
    EXPECT_TRUE(s.ScreenHas("[ Press any key to return ]"));
  });
  s.Key(' ');
  PrintDayReport(c.st);
  EXPECT_TRUE(s.Exists("ANNA.PRT"));
  EXPECT_TRUE(s.Exists("ANNA.PS"));
  EXPECT_EQ(c.st.con.windowCount, 0);
}

TEST(PrintDayReport, AListWithoutEntriesHasNoData) {
  Scenario s;
  Counter c(s);
  // The list has its date and weight line but no entry. The window comes in place of the printer
  // question, so the one key closes it and no file is made.
  s.WriteFile("ANNA.T01", {"93/12/21,150"});
  s.Then([&] {
     EXPECT_TRUE(s.ScreenHas("[ NO DATA ]")) << s.Dump();
     EXPECT_TRUE(s.ScreenHas(" There is no data in the "));
     EXPECT_TRUE(s.ScreenHas("anna daily calorie table. "));
   }).Key(' ');
  PrintDayReport(c.st);
  EXPECT_FALSE(s.Exists("ANNA.PRT"));
  EXPECT_FALSE(s.Exists("ANNA.PS"));
}

TEST(PrintDayReport, FileManagementKeepsItsRowAcrossThePrintQuestion) {
  Scenario s;
  Counter c(s);
  // File management prints from ANNA.CAL, where the direct calls above read ANNA.T01.
  s.WriteFile("ANNA.CAL", {"93/12/21,150", Entry(Apple())});
  s.Press("p").Scan(keys::Down).Enter();  // "No" by the bar
  s.Then([&] {
    EXPECT_EQ(s.Attr(15, 21), 112) << "the bar is back on row 4\n" << s.Dump();
    EXPECT_TRUE(s.Exists("ANNA.PRT"));
  }).Esc();
  FileManagement(c.st);
}

// Ghostscript renders the PostScript program: every page shows, with its
// header, its entries and, on the last, the total line.
TEST(PrintDayReport, GhostscriptRendersOnePagePerReportPage) {
  if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.T01", FortyEntries());
  s.Esc();
  PrintDayReport(c.st);
  std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + s.dir +
                        "/page%02d.txt " + s.dir + "/ANNA.PS 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> pages;
  // The names follow the %02d of the command, page01.txt onwards, and the loop ends at the first
  // number without a file.
  for (int p = 1; std::filesystem::exists(s.dir + "/page" + std::string(p < 10 ? "0" : "") + std::to_string(p) + ".txt"); ++p)
    pages.push_back(s.ReadRaw("page" + std::string(p < 10 ? "0" : "") + std::to_string(p) + ".txt"));
  ASSERT_EQ(pages.size(), 3u);
  for (const std::string& page : pages) {
    EXPECT_NE(page.find("VELTRAM REV 3.0 CALORIE COUNTER DATA TABLE"), std::string::npos);
    EXPECT_NE(page.find("12/21/93 Daily Data for ANNA"), std::string::npos);
  }
  // The space after the number matters: "Item 1" alone would also match Item 10 to Item 16.
  EXPECT_NE(pages[0].find("Item 1 "), std::string::npos);
  EXPECT_NE(pages[0].find("Item 16 "), std::string::npos);
  EXPECT_EQ(pages[0].find("Item 17 "), std::string::npos);
  EXPECT_NE(pages[1].find("Item 17 "), std::string::npos);
  EXPECT_NE(pages[2].find("Item 40 "), std::string::npos);
  EXPECT_NE(pages[2].find("TOTAL"), std::string::npos);
  EXPECT_EQ(pages[0].find("TOTAL"), std::string::npos);
}

}  // namespace
}  // namespace velt
