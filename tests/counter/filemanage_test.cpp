// File management: the stored dates, the six choices with their windows,
// the restarts, the days listed for the exit, and that erasing a day or
// recalling an old list changes no other day, even when a write fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counterfixture.h"
#include "filefault.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/calfiles.h"
#include "velt/counter/filemanage.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"

namespace velt {
namespace {

using testing::Entry;
using testing::InjectFileFault;
using testing::ItemSpec;
using testing::Scenario;
using testing::StartCounterState;
using Lines = std::vector<std::string>;

// Plays whole sessions of FileManagement. Each test writes the stored days to ANNA.CAL, queues
// keys and screen checks on the Scenario, and only then makes the call, which returns once a
// queued key leaves the menu. Checks placed between keys see the screen and files at that moment;
// those after the call see what the session left behind. Block and Join build both the starting
// files and the expected ones, so a comparison of the full list also catches changes to other
// days.
constexpr int kBar = 112;  // MakeAttr(0, 7)

struct Counter {
  CounterState st;
  explicit Counter(Scenario& s, const std::string& date = "12/21/93") : st(s.machine) {
    // The user is given in small letters while the files and the screen use ANNA. The counter date
    // and today start out equal, and tests that need another weight change the state afterwards.
    StartCounterState(st, {.user = "anna", .date = date, .weight = "150", .today = date, .backdrop = 11});
  }
};

// Only name and calories vary, so two blocks built from the same food names compare equal line by
// line.
ItemSpec Food(const std::string& name, const std::string& cals) {
  return {.item = name, .cals = cals, .pro = "2", .crb = "10", .fat = "1", .sod = "5", .pot = "50", .fib = "1"};
}

// A day block: its header and one entry per food.
Lines Block(const std::string& ymd, const std::string& weight, const Lines& foods) {
  // The header is the eight-character date, a comma and the weight. With no foods the block is
  // this header alone, the form of an erased day. Each food counts 100 calories, so two foods sum
  // to 200.
  Lines b = {ymd + "," + weight};
  for (const std::string& f : foods) b.push_back(Entry(Food(f, "100")));
  return b;
}
Lines Join(const std::vector<Lines>& blocks) {
  // The blocks keep the order given; tests pass the days oldest first, as the stored list is
  // expected to hold them.
  Lines all;
  for (const Lines& b : blocks) all.insert(all.end(), b.begin(), b.end());
  return all;
}

// The menu row under the bar, 0 for none.
int MenuRow(const Scenario& s) {
  // Both ends of the bar, columns 21 and 64, must have its colour, so a partly drawn bar isn't
  // accepted. Menu row 3, for example, is screen row 14.
  for (int i = 1; i <= 6; ++i)
    if (s.Attr(11 + i, 21) == kBar && s.Attr(11 + i, 64) == kBar) return i;
  return 0;
}

// The text of date list row k (1..14), as centred in the date list.
std::string DateListRow(const Scenario& s, int k) {
  // Screen row 16 is the line between the two groups and is skipped: k = 7 is row 15 and k = 8 is
  // row 17.
  int row = k <= 7 ? 8 + k : 9 + k;
  return s.Text(row, 4, 13);
}

TEST(FileManagement, ShowsTheFourteenNewestDatesInTwoGroupsWithTheirMarkers) {
  Scenario s;
  Counter c(s, "12/21/93");
  std::vector<Lines> days;
  for (int d = 1; d <= 20; ++d) {
    std::string ymd = "93/12/" + std::string(d < 10 ? "0" : "") + std::to_string(d);
    // Days 5, 10, 15 and 20 get a header without entries. Of these, 20, 15 and 10 are among the 14
    // newest and must show the star.
    days.push_back(d % 5 == 0 ? Block(ymd, "150", {}) : Block(ymd, "150", {"Pear"}));
  }
  s.WriteFile("ANNA.CAL", Join(days));
  s.Then([&] {
    EXPECT_EQ(s.Text(3, 4, 13), "    ANNA     ") << s.Dump();
    EXPECT_EQ(s.Text(6, 4, 13), "Daily Calorie");
    EXPECT_EQ(s.Text(7, 4, 13), " File Dates  ");
    EXPECT_EQ(s.Text(8, 3, 15), "\xCC" + std::string(13, '\xCD') + "\xB9");
    EXPECT_EQ(s.Text(16, 3, 15), "\xCC" + std::string(13, '\xCD') + "\xB9");
    const char* rows[] = {"12/20/93*", "12/19/93 ", "12/18/93 ", "12/17/93 ", "12/16/93 ", "12/15/93*", "12/14/93 ",
                          "12/13/93 ", "12/12/93 ", "12/11/93 ", "12/10/93*", "12/09/93 ", "12/08/93 ", "12/07/93 "};
    // The nine characters of date and marker are centred in 13 cells, which leaves two blanks on
    // each side.
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(DateListRow(s, k), std::string("  ") + rows[k - 1] + "  ") << k << "\n" << s.Dump();
    EXPECT_EQ(s.Text(1, 1, 22), " Date: 12/21/93       ");
    EXPECT_EQ(s.Attr(1, 1), MakeAttr(0, 2));
    EXPECT_EQ(s.Text(24, 11, 59), "* indicates no calorie data; only weight and date is listed");
    EXPECT_NE(s.Row(11).find("FILE MANAGEMENT SELECTIONS"), std::string::npos);
    const char* menu[] = {"S  Sum your daily calories", "C  Change today's calorie counter date",
                          "E  Erase today's calorie count list", "P  Print your daily calorie count list",
                          "R  Recall old list for today's date", "X  eXit (or press <ESC>)"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Text(12 + i, 25, static_cast<int>(std::string(menu[i]).size())), menu[i]);
    EXPECT_EQ(MenuRow(s), 1);
    EXPECT_EQ(s.Attr(13, 30), PairAttr(c.st.con, 7, 1)) << "menu in (F7, B1)";
  });
  s.Press("x");
  FileManagement(c.st);
  EXPECT_EQ(s.Lines("datedat.dat").size(), 14u);
  // The dates file runs newest first and in yy/mm/dd form, the reverse of the order in ANNA.CAL.
  EXPECT_EQ(s.Lines("datedat.dat").front(), "93/12/20");
  EXPECT_EQ(s.Lines("ANNA.CAL").front(), "93/12/07,150") << "the sort keeps 14 days";
  EXPECT_EQ(s.Char(24, 1), 178) << "row 24 is given back to the backdrop";
  EXPECT_EQ(c.st.UserName, "ANNA");
  // A count of 0 shows that the windows opened during the session were closed again.
  EXPECT_EQ(c.st.con.windowCount, 0);
}

TEST(FileManagement, EnteringSavesTheWorkingListAndLeavingLeavesNone) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Block("93/12/20", "151", {"Pear"}));
  // The header weight 0 is deliberately not the state's 150: the stored header must take its
  // weight from the state, not from the working list.
  s.WriteFile("ANNA.T01", Block("93/12/21", "0", {"Plum", "Fig"}));
  // The check runs before the first key, so the working list must already be stored when the menu
  // opens.
  s.Then([&] { EXPECT_EQ(DateListRow(s, 1), "  12/21/93   ") << s.Dump(); }).Esc();
  FileManagement(c.st);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({Block("93/12/20", "151", {"Pear"}), Block("93/12/21", "150", {"Plum", "Fig"})}));
  EXPECT_FALSE(s.Exists("ANNA.T01"));
}

TEST(FileManagement, SumShowsTheDaysSumsAndComesBackToTheMenu) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Block("93/12/21", "150", {"Plum", "Fig"}));
  s.Press("s").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Sum of Daily Values for 12/21/93")) << s.Dump();
    EXPECT_NE(s.Row(7).find(" 200"), std::string::npos) << s.Dump();
  });
  // The bar is still on row 1 after the sums window, so two steps down reach row 3, and Enter
  // chooses the row under the bar.
  s.Key(' ').Then([&] { EXPECT_EQ(MenuRow(s), 1) << s.Dump(); }).Scan(keys::Down).Scan(keys::Down).Enter();
  // Row 3 by the bar: the day has entries, so the erase asks first.
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("Erase the data for 12/21/93?")) << s.Dump(); }).Press("n");
  s.Then([&] { EXPECT_EQ(MenuRow(s), 3) << "the bar stays on the row chosen\n" << s.Dump(); }).Esc();
  FileManagement(c.st);
}

TEST(FileManagement, ChangingTheDateListsItAndADayWithoutAListHasNoItems) {
  Scenario s;
  Counter c(s);
  s.WriteFile("ANNA.CAL", Block("93/12/21", "150", {"Plum"}));
  // A date is already in the file, so the end of the test can tell adding lines from overwriting
  // them.
  s.WriteFile("modate.dat", {"93/12/21"});
  s.Press("c").Then([&] {
    EXPECT_NE(s.Row(7).find(" Enter Calorie Counter Date"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(7, 51, 8), "12/21/93");
    EXPECT_NE(s.Row(9).find("   +    to increase date by one day"), std::string::npos);
    EXPECT_NE(s.Row(10).find("   -    to decrease date by one day"), std::string::npos);
    EXPECT_NE(s.Row(11).find("   or enter desired date as mm/dd/yy"), std::string::npos);
    EXPECT_NE(s.Row(13).find("[ Press <ENTER> to accept date shown ]"), std::string::npos) << s.Dump();
  });
  // Two steps back from 12/21 give 12/19, and the Up key moves one day forward again to 12/20.
  s.Key('-').Key('-').Then([&] { EXPECT_EQ(s.Text(7, 51, 8), "12/19/93") << s.Dump(); }).Scan(keys::Up).Enter();
  s.Then([&] { EXPECT_EQ(s.Text(1, 1, 15), " Date: 12/20/93") << s.Dump(); }).Press("s");
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("No items have been selected for today.")) << s.Dump(); }).Key(' ');
  // A text that is no date gives back the date offered, and the dialogue
  // says so on its free line until the next key.
  s.Press("c").Scan(keys::CtrlEnd).Press("13/45/93").Enter();
  s.Then([&] {
    EXPECT_EQ(s.Text(7, 51, 8), "12/20/93") << s.Dump();
    EXPECT_NE(s.Row(12).find("Please type a date as mm/dd/yy"), std::string::npos) << s.Dump();
  });
  s.Key('a').Then([&] { EXPECT_EQ(s.Row(12).find("Please type"), std::string::npos) << s.Dump(); });
  s.Enter();
  s.Then([&] { EXPECT_EQ(s.Text(1, 1, 15), " Date: 12/20/93") << s.Dump(); }).Press("x");
  FileManagement(c.st);
  EXPECT_EQ(c.st.CounterDate, "12/20/93");
  // Each accepted date adds a line, even when it equals the last one: the second 93/12/20 comes
  // from the dialogue that ended on an unchanged date.
  EXPECT_EQ(s.Lines("modate.dat"), (Lines{"93/12/21", "93/12/20", "93/12/20"}));
}

TEST(FileManagement, TheDateEntryWithAMouseAndTheMemoryWindow) {
  Scenario s;
  s.machine.mousePresent = true;
  Counter c(s);
  // The mouse must be marked present before this call, since the dialogue chooses its mouse or
  // keyboard wording by the result.
  DetectMouse(c.st.con);
  s.Press("c").Then([&] {
    EXPECT_NE(s.Row(9).find("PUSH mouse forward  to increase date"), std::string::npos) << s.Dump();
    EXPECT_NE(s.Row(10).find("PULL mouse backward to decrease date"), std::string::npos);
    EXPECT_NE(s.Row(13).find("[ Press EITHER button to accept date ]"), std::string::npos);
  });
  s.Scan(keys::AltF1).Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ Memory Available ]")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("123456"));
  });
  s.Key(' ').Mouse(0, 6, 40).Mouse(1);  // pushed forward once, then the left button
  s.Press("c").Mouse(0, 6, 40).Mouse(2);  // once more, then the right button: it accepts too
  s.Press("c").Key('+').Press("1").Esc();  // stepped, then typed over, then Esc: the stepped date
  s.Mouse(2);                              // the right button leaves the menu
  FileManagement(c.st);
  EXPECT_EQ(c.st.CounterDate, "12/24/93");
  // Three dialogues, each one day further from 12/21: left button, right button and Esc. The typed
  // "1" is dropped, so the third still gives 12/24.
  EXPECT_EQ(s.Lines("modate.dat"), (Lines{"93/12/22", "93/12/23", "93/12/24"}));
}

TEST(FileManagement, EraseWithNChangesNothingAndWithYKeepsTheHeaderAndRestartsOnRowThree) {
  Scenario s;
  Counter c(s);
  Lines cal = Join({Block("93/12/20", "149", {"Pear"}), Block("93/12/21", "150", {"Plum", "Fig"})});
  s.WriteFile("ANNA.CAL", cal);
  s.Press("e").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Erase the data for 12/21/93?")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("[ Press y or Y to erase data... ]"));
  });
  s.Press("n").Then([&] {
    // The file is compared while the session is running, before the second erase could hide a
    // change made by the first.
    EXPECT_EQ(s.Lines("ANNA.CAL"), cal);
    EXPECT_EQ(MenuRow(s), 3) << s.Dump();
  });
  s.Press("e").Press("Y").Then([&] {
    EXPECT_EQ(MenuRow(s), 3) << "a restart on row 3\n" << s.Dump();
    EXPECT_EQ(DateListRow(s, 1), "  12/21/93*  ") << "the erased day keeps its place, marked\n" << s.Dump();
  });
  s.Press("x");
  FileManagement(c.st);
  // Erasing removes the entries but keeps the header with its weight 150, and 12/20 stays as it
  // was.
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({Block("93/12/20", "149", {"Pear"}), Block("93/12/21", "150", {})}));
}

TEST(FileManagement, EraseOfADayWithoutAListShowsNoItems) {
  Scenario s;
  Counter c(s, "12/22/93");
  s.WriteFile("ANNA.CAL", Block("93/12/21", "150", {"Plum"}));
  s.Press("e").Then([&] { EXPECT_TRUE(s.ScreenHas("No items have been selected for today.")) << s.Dump(); });
  s.Key(' ').Then([&] { EXPECT_EQ(MenuRow(s), 3); }).Esc();
  FileManagement(c.st);
  // The refused erase must not create a header for 12/22 either.
  EXPECT_EQ(s.Lines("ANNA.CAL"), Block("93/12/21", "150", {"Plum"}));
}

TEST(FileManagement, RecallOfAnOldListOntoADayWithoutOne) {
  Scenario s;
  Counter c(s, "11/04/93");
  // 148 differs from the weights of both stored days, 151 and 150, so the header of the copy shows
  // which weight was used.
  c.st.CounterWeight = "148";
  Lines nov2 = Block("93/11/02", "151", {"Oat", "Bran"});
  Lines nov3 = Block("93/11/03", "150", {"Rice"});
  s.WriteFile("ANNA.CAL", Join({nov2, nov3}));
  s.Press("r").Then([&] {
    EXPECT_NE(s.Row(8).find("[ Select Old File Date ]"), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(9, 31, 11), "A  11/03/93");
    EXPECT_EQ(s.Text(10, 31, 11), "B  11/02/93");
  });
  // Letters run from the newest date, so b takes 11/02.
  s.Press("b").Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ Old List copied to 11/04/93 ]")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Today's file will be saved using an old"));
    EXPECT_TRUE(s.ScreenHas("calorie count data file.               "));
    EXPECT_TRUE(s.ScreenHas("[ Press any key to continue ]"));
    // While the message is up, the copy exists only as a working list under the new date; the
    // restart after the key moves it into ANNA.CAL.
    EXPECT_EQ(s.Lines("ANNA.T01"), Block("93/11/04", "148", {"Oat", "Bran"}));
  });
  s.Key(' ').Then([&] {
    EXPECT_EQ(MenuRow(s), 5) << "a restart on row 5\n" << s.Dump();
    EXPECT_EQ(DateListRow(s, 1), "  11/04/93   ") << s.Dump();
  });
  s.Esc();
  FileManagement(c.st);
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({nov2, nov3, Block("93/11/04", "148", {"Oat", "Bran"})}));
  EXPECT_EQ(s.Lines("modate.dat"), Lines{"93/11/04"});
  EXPECT_EQ(c.st.CounterWeight, "148") << "the day keeps its own weight";
}

TEST(FileManagement, RecallOntoAStoredDayReplacesOnlyThatDay) {
  Scenario s;
  Counter c(s, "11/04/93");
  Lines nov2 = Block("93/11/02", "151", {"Oat", "Bran"});
  Lines nov4 = Block("93/11/04", "150", {"Rice"});
  s.WriteFile("ANNA.CAL", Join({nov2, nov4}));
  // Today is stored this time and takes letter A, so b is again 11/02.
  s.Press("r").Press("b").Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ 11/02/93 file copied to 11/04/93 ]")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Go to: [ Edit Calorie Counter List ...]"));
    EXPECT_TRUE(s.ScreenHas("to edit and/or view data.             "));
  });
  s.Key(' ').Press("r").Esc().Then([&] { EXPECT_EQ(MenuRow(s), 5) << "Esc chooses no date\n" << s.Dump(); }).Esc();
  FileManagement(c.st);
  // Rice is replaced, not added to, and the header keeps 150 instead of taking 151 from the source
  // day.
  EXPECT_EQ(s.Lines("ANNA.CAL"), Join({nov2, Block("93/11/04", "150", {"Oat", "Bran"})}));
}

TEST(FileManagement, PrintOfADayNotStoredSaysSo) {
  Scenario s;
  Counter c(s, "12/22/93");
  s.WriteFile("ANNA.CAL", Block("93/12/21", "150", {"Plum"}));
  s.Press("p").Then([&] { EXPECT_TRUE(s.ScreenHas("No items have been selected for today.")) << s.Dump(); });
  s.Key(' ').Esc();
  FileManagement(c.st);
  EXPECT_FALSE(s.Exists("ANNA.PRT"));
}

// A write that fails anywhere in an erase or a recall leaves the day's
// list as it was or as it is after the choice, once the next start has
// saved what the working list holds; no other day changes.
TEST(FileManagement, AFailedEraseOrRecallLeavesTheListBeforeOrAfter) {
  struct Case {
    const char* what;
    const char* keys;
    Lines after;
  };
  Lines nov2 = Block("93/11/02", "151", {"Oat", "Bran"});
  Lines nov3 = Block("93/11/03", "149", {"Corn"});
  Lines nov4 = Block("93/11/04", "150", {"Rice"});
  const Lines before = Join({nov2, nov3, nov4});
  // For the recall, A is 11/04, B is 11/03 and C is 11/02, so "rc" copies Oat and Bran over Rice.
  Case cases[] = {
      {"erase", "eY", Join({nov2, nov3, Block("93/11/04", "150", {})})},
      {"recall", "rc", Join({nov2, nov3, Block("93/11/04", "150", {"Oat", "Bran"})})},
  };
  for (const Case& c : cases) {
    int faults = 0;
    // Each pass starts from fresh files and moves the failure one write later. The first pass that
    // ends without an error has gone beyond the last write, so it checks the normal result and
    // ends the loop.
    for (long n = 0; n < 100; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", fault at write " + std::to_string(n));
      Scenario s;
      Counter k(s, "11/04/93");
      s.WriteFile("ANNA.CAL", before);
      // The fault is set only when the menu first waits for a key. The writes made on entering are
      // over by then, and the count starts with those of the choice itself.
      s.Then([n] { InjectFileFault(n); }).Press(c.keys).Key(' ').Esc().Esc().Esc();
      bool failed = false;
      try {
        FileManagement(k.st);
      } catch (const VeltError&) {
        failed = true;
      }
      // Faults are switched off before anything else, because the saving below has to write
      // normally.
      InjectFileFault(-1);
      if (!failed) {
        EXPECT_EQ(s.Lines("ANNA.CAL"), c.after);
        break;
      }
      ++faults;
      // The next start saves a working list left behind with its own weight.
      Counter next(s, "11/04/93");
      // Saving puts the state's weight into the header, so it's taken from the list left behind.
      // Position 9 follows the date and comma: "93/11/04,150" gives "150".
      if (s.Exists("ANNA.T01")) next.st.CounterWeight = s.Lines("ANNA.T01").front().substr(9);
      SaveWorkingList(next.st);
      Lines cal = s.Lines("ANNA.CAL");
      // The full list must equal one of the two states; a half-written day or a change to 11/02 or
      // 11/03 matches neither.
      EXPECT_TRUE(cal == before || cal == c.after) << ::testing::PrintToString(cal);
    }
    // Without this check the test could pass with no failure ever reached; at least three
    // different writes must have failed.
    EXPECT_GT(faults, 2) << c.what;
  }
}

}  // namespace
}  // namespace velt
