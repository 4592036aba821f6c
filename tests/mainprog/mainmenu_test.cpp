#include <gtest/gtest.h>

#include <filesystem>

#include "filefault.h"
#include "scenario.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

constexpr int kBar = 112;  // MakeAttr(0, 7): the highlight bar

// A return from another program: temp1.dat with its seventh line.
void WriteReturn(Scenario& s, const std::string& lastChoice, const std::string& name = "ANNA") {
  s.WriteFile("temp1.dat", {name, " 11", "CGA Color", "12/21/93", "NONE", "3.02b", lastChoice});
}

// The menu window is (8, 17, 10, 47): item i stands on screen row 8 + i.
int HighlightedItem(const Scenario& s) {
  for (int i = 1; i <= 7; ++i)
    if (s.Attr(8 + i, 18) == kBar && s.Attr(8 + i, 62) == kBar) return i;
  return 0;
}

TEST(MainMenuTest, ReturnReopensTheMenuOnTheItemChosenLast) {
  Scenario s;
  WriteReturn(s, "4");
  s.Then([&] {
    EXPECT_EQ(HighlightedItem(s), 4) << s.Dump();
    EXPECT_EQ(s.Text(20, 21, 38), "   Enter your daily weight.           ");
    EXPECT_EQ(s.Text(21, 21, 38), "   Count/edit daily food values.      ");
    EXPECT_EQ(s.Text(22, 21, 38), "   File Management options.           ");
    // Re-created when the menu opened: six lines, no choice yet.
    EXPECT_EQ(s.Lines("temp1.dat"),
              (std::vector<std::string>{"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b"}));
  });
  s.Press("x");
  s.Run("v302");
  EXPECT_FALSE(s.Exists("temp1.dat"));
}

TEST(MainMenuTest, MenuAsDrawn) {
  Scenario s;
  WriteReturn(s, "1");
  s.Then([&] {
    EXPECT_EQ(s.Text(8, 17, 1), "\xC9");
    EXPECT_EQ(s.Text(8, 22, 36), "[** VELTRAM REV 3.02b ** MAIN MENU ]");
    EXPECT_EQ(s.Text(17, 30, 20), "[ ***** ANNA ***** ]");
    const char* items[] = {"Y  Your personal data and goals", "R  Revise weight & food value data",
                           "G  Graph your progress", "C  Count calories / view food tables", "U  Utilities",
                           "T  dishKit food table editor", "X  eXit (or press ESC)"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.Text(9 + i, 23, static_cast<int>(std::string(items[i]).size())), items[i]);
    // Right shadow: two black columns right of the window and the row below.
    EXPECT_EQ(s.Attr(10, 64), 0);
    EXPECT_EQ(s.Attr(18, 30), 0);
    // The description window under the menu, over the red shaded backdrop.
    EXPECT_EQ(s.Text(19, 20, 1), "\xC9");
    EXPECT_EQ(s.Attr(20, 21), MakeAttr(0, 3));
    EXPECT_EQ(s.Char(2, 2), 178);
    EXPECT_EQ(s.Attr(2, 2), MakeAttr(4, 4));
  });
  s.Esc();
  s.Run("v302");
}

TEST(MainMenuTest, KeysMoveTheBarAndTheDescriptionFollows) {
  struct Step {
    unsigned char scan;
    int item;
  } steps[] = {{keys::Up, 7}, {keys::Down, 1}, {keys::Down, 2}, {keys::End, 7},
               {keys::Home, 1}, {keys::PgDn, 7}, {keys::PgUp, 1}, {keys::Right, 1}};
  Scenario s;
  WriteReturn(s, "1");
  for (const Step& st : steps) {
    s.Scan(st.scan).Then([&s, st] { EXPECT_EQ(HighlightedItem(s), st.item) << int(st.scan); });
  }
  s.Scan(keys::Down).Then([&] {
    EXPECT_EQ(s.Text(20, 21, 38), "   Review or revise your daily weight ");
    EXPECT_EQ(s.Text(22, 21, 38), std::string(38, ' '));
  });
  s.Scan(keys::Up).Scan(keys::Up).Then([&] {
    EXPECT_EQ(s.Text(21, 21, 38), "           Exit VELTRAM now.          ");
  });
  s.Enter();  // item 7: leave
  s.Run("v302");
  EXPECT_TRUE(s.machine.started.empty());
}

TEST(MainMenuTest, ExitClearsTheScreenAndTheScratchFiles) {
  Scenario s;
  WriteReturn(s, "2");
  for (const char* f : {"datelist.dat", "temp.dat", "dtlst3.dat", "datedat.dat", "vltdir.dat"})
    s.WriteFile(f, {"x"});
  s.WriteFile("ANNA.VLT", {"V3.0"});
  // A working list is only left behind by a calorie counter that was cut
  // off before its exit: it holds the day's unsaved entries, which the
  // counter's next start stores, so the main menu's exit keeps it.
  const std::vector<std::string> unsaved{"93/11/04,150", "\x01Apple\x02,2"};
  s.WriteFile("ANNA.T01", unsaved);
  s.Press("X");
  s.Run("v302");
  for (const char* f : {"datelist.dat", "temp.dat", "dtlst3.dat", "datedat.dat", "vltdir.dat", "temp1.dat"})
    EXPECT_FALSE(s.Exists(f)) << f;
  EXPECT_TRUE(s.Exists("ANNA.VLT"));
  EXPECT_EQ(s.Lines("ANNA.T01"), unsaved) << "the unsaved day is kept";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(s.Attr(12, 40), 7);
  EXPECT_EQ(s.machine.border, 0);
  EXPECT_EQ(s.lastExitCode, 0);
}

TEST(MainMenuTest, ExitDeletesOnlySearchResultFilesListedInTempdat) {
  Scenario s;
  WriteReturn(s, "4");
  std::string header = "\x0E" "APPLE\x0F\x10";
  s.WriteFile("APPLE.DAT", {header, "item"});
  // Listed in small letters, or on disk in small letters: found as every
  // other file test finds a name.
  s.WriteFile("PEAR.DAT", {header, "item"});
  s.WriteFile("plum.dat", {header, "item"});
  s.WriteFile("BEV.DAT", {"Beverages", "item"});   // a chart: no search header
  s.WriteFile("notes.txt", {"keep"});
  std::filesystem::create_directory(s.dir + "/sub");
  s.WriteFile("sub/X.DAT", {header});
  s.WriteFile("tempdat.dat",
              {"APPLE.DAT", "pear.dat", "Plum.Dat", "BEV.DAT", "notes.txt", "sub/X.DAT", "../X.DAT", "/etc/passwd"});
  s.Esc();
  s.Run("v302");
  EXPECT_FALSE(s.Exists("APPLE.DAT"));
  EXPECT_FALSE(s.Exists("PEAR.DAT"));
  EXPECT_FALSE(s.Exists("plum.dat"));
  EXPECT_FALSE(s.Exists("tempdat.dat"));
  EXPECT_TRUE(s.Exists("BEV.DAT"));
  EXPECT_TRUE(s.Exists("notes.txt"));
  EXPECT_TRUE(s.Exists("sub/X.DAT"));
}

TEST(MainMenuTest, MissingProgramShowsFileNotFoundThenEnds) {
  Scenario s;
  s.machine.missingPrograms = {"dishkit.exe"};
  WriteReturn(s, "1");
  s.Press("t").Then([&] {
    EXPECT_NE(s.Row(6).find("File not Found..."), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(7).find("dishkit.exe"), std::string::npos);
  });
  s.Press(" ");
  s.Run("v302");
  EXPECT_TRUE(s.machine.started.empty());
  EXPECT_FALSE(s.Exists("temp1.dat"));
  EXPECT_EQ(s.Row(6), std::string(80, ' '));
}

TEST(MainMenuTest, ChoosingAProgramHandsOverAndStartsIt) {
  struct Case {
    std::string keys;
    std::string program;
    std::string line7;
  } cases[] = {{"c", "mealtally.exe", "4"}, {"R", "dayreview.exe", "2"}, {"g", "plotter.exe", "3"}};
  for (const Case& c : cases) {
    Scenario s;
    WriteReturn(s, "1");
    s.Press(c.keys);
    s.Run("v302", {}, ProgramStem(c.program));
    ASSERT_EQ(s.machine.started, std::vector<std::string>{c.program});
    std::vector<std::string> lines = s.Lines("temp1.dat");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], c.line7);
    EXPECT_EQ(lines[0], "ANNA");
  }
}

TEST(MainMenuTest, TheMouseStepsAndChooses) {
  Scenario s;
  s.machine.mousePresent = true;
  WriteReturn(s, "1");
  s.Mouse(0, 13, 40).Then([&] { EXPECT_EQ(HighlightedItem(s), 2); });
  s.Mouse(0, 13, 40).Mouse(0, 13, 40).Then([&] { EXPECT_EQ(HighlightedItem(s), 4); });
  s.Mouse(1);  // left button: Enter
  s.Run("v302", {}, "mealtally");
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"mealtally.exe"});
}

TEST(MainMenuTest, RoundTripThroughAnotherProgramComesBackOnItsItem) {
  Scenario s;
  WriteReturn(s, "1");
  s.Press("c");     // v302 starts mealtally
  s.Enter().Esc();  // the day's weight as offered, then out of the food chart menu
  s.Then([&] { EXPECT_EQ(HighlightedItem(s), 4) << s.Dump(); });
  s.Press("x");
  std::vector<std::string> ran = s.Run("v302");
  EXPECT_EQ(ran, (std::vector<std::string>{"v302", "mealtally", "v302"}));
}

TEST(MainMenuTest, NameWithBlanksFromNunameIsShownWithoutThem) {
  Scenario s;
  WriteReturn(s, "1");
  s.WriteFile("nuname.dat", {"MARY ANN"});
  s.Then([&] { EXPECT_NE(s.Row(17).find("[ ***** MARYANN ***** ]"), std::string::npos) << s.Dump(); });
  s.Esc();
  s.Run("v302");
  EXPECT_FALSE(s.Exists("nuname.dat"));
}

TEST(MainMenuTest, AnUnexpectedFailureEndsOnTheErrorScreen) {
  Scenario s;
  WriteReturn(s, "1");
  // The hand-over file cannot be re-created: the disk is full.
  InjectFileFault(0);
  s.Then([&] {
    EXPECT_EQ(s.Text(1, 1, 10), "Error # 61") << s.Dump();
    EXPECT_EQ(s.Text(2, 1, 9), "Disk full");
  });
  s.Press(" ");
  s.Run("v302");
  EXPECT_EQ(s.lastExitCode, 1);
  EXPECT_TRUE(s.machine.ScriptEmpty());
}

TEST(MainMenuTest, ANonNumericLastChoiceIsAFreshStart) {
  Scenario s;
  WriteReturn(s, "x");
  s.Run("v302");  // the fresh start's dialogues and the menu end on the fallback Esc
  EXPECT_FALSE(s.Exists("temp1.dat"));
}

}  // namespace
}  // namespace velt
