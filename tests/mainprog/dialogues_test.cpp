/*
 * Drives the start-up dialogues of v302 through a scripted Scenario: keys, mouse moves and checks
 * are queued in order, and Run then plays them against the program. A check passed to Then looks
 * at the screen and files at its place in that script, while an EXPECT after Run sees what is left
 * once the program has ended. The path under test is title, name, welcome, date and main menu; a
 * name given to Run skips the first two. The accepted user and date are read from temp1.dat while
 * the menu is up, because that file carries them onward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "velt/lib/input.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;

// Screen rows of the dialogues' texts.
constexpr int kNamePromptRow = 7;   // name window (5, 20, 7, 40), row 2
// Window row n stands on screen row 5 + n, so text rows 2..6 are screen rows 7..11; the greeting
// is on 7, the user's name on 8 and the video mode on 11.
constexpr int kWelcomeRow = 7;      // welcome window (5, 15, 9, 50), rows 2..6
// The date field is eight characters wide from this column, so the checks read columns 45 to 52.
constexpr int kDateRow = 7, kDateCol = 45;
constexpr int kDateHintRow = 12;  // date window (5, 9, 9, 60), row 7

// Ignores the column, so it suits texts whose row matters but whose exact place does not; checks
// that depend on the column use Text instead.
bool RowHas(const Scenario& s, int row, const std::string& text) { return s.Row(row).find(text) != std::string::npos; }

// Looks at the main menu once it is up: the user and date it was given.
struct MenuSeen {
  // Both stay empty if the look at the menu finds no usable temp1.dat, so a comparison with an
  // expected name or date after Run then fails.
  std::string user, date;
  bool seen = false;
};
// Only queues the look: s and m are captured by reference and must live until Run has played it.
// It has to be queued before the key that leaves the menu, while temp1.dat still holds the
// hand-over. Returning the scenario lets the caller chain that key, as in ReadMenu(s,
// m).Press("x").
Scenario& ReadMenu(Scenario& s, MenuSeen& m) {
  return s.Then([&s, &m] {
    std::vector<std::string> h = s.Lines("temp1.dat");
    m.seen = h.size() >= 4 && s.ScreenHas("MAIN MENU");
    if (h.size() >= 4) {
      m.user = h[0];
      m.date = h[3];
    }
  });
}

// Each dialogue is checked twice over: its own texts must be there and those of the window before
// it must be gone. No system date is set here, so the expected 12/21/93 is the one the scenario's
// machine starts with.
TEST(DialoguesTest, FreshStartWalksTitleNameWelcomeDateMenu) {
  Scenario s;
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("press any key to continue...")) << s.Dump(); });
  s.Press(" ");
  s.Then([&] {
    EXPECT_TRUE(RowHas(s, kNamePromptRow, "Please Enter Your First Name...")) << s.Dump();
    EXPECT_EQ(s.Text(8, 33, 10), "__________");
    EXPECT_TRUE(RowHas(s, 10, "(Enter VELT for a DEMO)"));
    EXPECT_FALSE(s.ScreenHas("V E L T R A M ")) << "title windows left open\n" << s.Dump();
  });
  s.Press("anna");
  // The field shows the letters as typed; the capitals appear only after Enter, in the welcome
  // window.
  s.Then([&] { EXPECT_EQ(s.Text(8, 35, 4), "anna"); });
  s.Enter();
  s.Then([&] {
    EXPECT_TRUE(RowHas(s, 5, "[ V E L T R A M ]")) << s.Dump();
    EXPECT_TRUE(RowHas(s, kWelcomeRow, "Welcome new user"));
    EXPECT_TRUE(RowHas(s, kWelcomeRow + 1, "ANNA"));
    EXPECT_TRUE(RowHas(s, 10, "Mouse not active"));
    EXPECT_TRUE(RowHas(s, 11, "Default video mode = CGA Color"));
    EXPECT_TRUE(RowHas(s, 13, "[ press any key to continue.. ]"));
    EXPECT_FALSE(s.ScreenHas("Please Enter Your First Name")) << "name window left open\n" << s.Dump();
  });
  s.Press(" ");
  s.Then([&] {
    EXPECT_EQ(s.Text(7, 21, 18), "Enter Today's Date") << s.Dump();
    EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), "12/21/93");
    EXPECT_TRUE(RowHas(s, 9, "   +    to increase date by one day"));
    EXPECT_TRUE(RowHas(s, 10, "   -    to decrease date by one day"));
    EXPECT_TRUE(RowHas(s, 11, "  or enter desired date as mm/dd/yy"));
    EXPECT_TRUE(RowHas(s, 13, "[ <ENTER> or <ESC> to accept date shown ]"));
    EXPECT_FALSE(s.ScreenHas("Welcome")) << s.Dump();
  });
  s.Enter();
  MenuSeen m;
  ReadMenu(s, m);
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ ***** ANNA ***** ]")) << s.Dump();
    EXPECT_FALSE(s.ScreenHas("Enter Today's Date")) << s.Dump();
  });
  s.Press("x");
  s.Run("v302");
  EXPECT_TRUE(m.seen);
  EXPECT_EQ(m.user, "ANNA");
  EXPECT_EQ(m.date, "12/21/93");
  // The upper-case name is also the stem of the user's files.
  EXPECT_TRUE(s.Exists("ANNA.cfg"));
}

// Counts refusals by the time the program has paused, since each one costs two seconds and leaves
// the same empty field behind.
TEST(DialoguesTest, BlankNamesAreRefusedInTheSameWindow) {
  Scenario s;
  s.Press(" ");  // title
  double pausedBefore = 0;
  // Read as a step of the script, not while queueing, so that pauses made before the name window
  // are left out of the later differences.
  s.Then([&] { pausedBefore = s.machine.pausedSeconds; });
  s.Enter();
  s.Then([&] {
    // Asked again in the same window after a 2-second refusal.
    EXPECT_DOUBLE_EQ(s.machine.pausedSeconds - pausedBefore, 2.0);
    EXPECT_TRUE(RowHas(s, kNamePromptRow, "Please Enter Your First Name...")) << s.Dump();
    EXPECT_EQ(s.Text(8, 33, 10), "__________");
    EXPECT_FALSE(s.ScreenHas("Blank entry")) << s.Dump();
  });
  s.Press("   ").Enter();  // nothing but blanks is no name either
  s.Esc();                 // nor is leaving the field with Esc
  // Three refusals by now: the bare Enter, the blanks with Enter and the Esc, 3 x 2 = 6 seconds.
  s.Then([&] { EXPECT_DOUBLE_EQ(s.machine.pausedSeconds - pausedBefore, 6.0); });
  s.Press("bo").Enter();
  s.Then([&] {
    EXPECT_TRUE(RowHas(s, kWelcomeRow + 1, "BO")) << s.Dump();
    EXPECT_FALSE(s.ScreenHas("Please Enter")) << s.Dump();
  });
  s.Press(" ").Enter();
  MenuSeen m;
  ReadMenu(s, m).Press("x");
  s.Run("v302");
  EXPECT_EQ(m.user, "BO");
}

// The cleaned name must be the same in the welcome window, in temp1.dat and in the .cfg file name.
// Letters are raised to capitals, "alexandrina" is cut to its first eight characters, and the
// slash in "a/b" becomes an underscore, which keeps a path out of the file name.
TEST(DialoguesTest, TypedNamesBecomeUpperCaseAndSafe) {
  struct Case {
    const char* typed;
    const char* user;
  } cases[] = {{"anna", "ANNA"}, {"alexandrina", "ALEXANDR"}, {"a/b", "A_B"}, {"Jo", "JO"}};
  for (const Case& c : cases) {
    Scenario s;
    s.Press(" ").Press(c.typed).Enter();
    s.Then([&] { EXPECT_TRUE(RowHas(s, kWelcomeRow + 1, c.user)) << c.typed << "\n" << s.Dump(); });
    s.Press(" ").Enter();
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302");
    EXPECT_EQ(m.user, c.user) << c.typed;
    EXPECT_TRUE(s.Exists(std::string(c.user) + ".cfg")) << c.typed;
  }
}

// The greeting depends on the user's .VLT file having content. The name is given as "anna" and the
// file is ANNA.VLT, so the capitals must be in place before the file is looked for.
TEST(DialoguesTest, WelcomeBackForAKnownUser) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.Then([&] { EXPECT_TRUE(RowHas(s, kWelcomeRow, "Welcome back")) << s.Dump(); });
  s.Press(" ").Enter().Press("x");
  s.Run("v302", {"anna"});
}

// The file test removes blanks before it looks at a first ".": a name of a
// blank and a dot is a returning user too, not one whose files are hidden.
TEST(DialoguesTest, WelcomeBackForANameOfABlankThenADot) {
  Scenario s;
  // The argument " .x" has to lead to this stem: the blank is dropped, the dot then in front
  // becomes an underscore, and the x is raised to a capital.
  s.WriteFile("_X.VLT", {"V3.0"});
  s.Then([&] { EXPECT_TRUE(RowHas(s, kWelcomeRow, "Welcome back")) << s.Dump(); });
  s.Press(" ").Enter().Press("x");
  s.Run("v302", {" .x"});
}

// A file of zero bytes counts as no data at all: the user is greeted as new, and the file is gone
// when the run ends.
TEST(DialoguesTest, AnEmptyDataFileIsANewUser) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "");
  s.Then([&] { EXPECT_TRUE(RowHas(s, kWelcomeRow, "Welcome new user")) << s.Dump(); });
  s.Press(" ").Enter().Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_FALSE(s.Exists("ANNA.VLT"));
}

TEST(DialoguesTest, WithTheMouseTheDialoguesSaySo) {
  Scenario s;
  s.machine.mousePresent = true;
  s.Then([&] {
    EXPECT_TRUE(RowHas(s, 10, "Mouse active")) << s.Dump();
    EXPECT_TRUE(RowHas(s, 13, "Left Button = <Return>, Right button = <ESC>"));
  });
  s.Mouse(1);          // a left click goes on
  s.Mouse(0, 7, 40);  // pushed forward: one day on
  s.Then([&] {
    EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), "12/22/93") << s.Dump();
    EXPECT_TRUE(RowHas(s, 9, " PUSH mouse forward to increase date"));
    EXPECT_TRUE(RowHas(s, 10, " PULL mouse backward to decrease date"));
    EXPECT_TRUE(RowHas(s, 13, "[ Left or Right button to accept date ]"));
  });
  // From 12/22/93 this goes on to 12/23/93 and the pull below returns to 12/22/93, the date
  // expected at the end.
  s.Mouse(0, 7, 40);
  s.Mouse(0, 13, 40);  // pulled back: one day back
  s.Mouse(2);          // the right button accepts the stepped date
  // A key the menu ignores: the look at the menu must wait for the menu,
  // not run at the read that follows a click.
  s.Press("?");
  MenuSeen m;
  ReadMenu(s, m).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(m.date, "12/22/93");
}

// The date dialogue from 12/31/93: the keys, the date shown after them and
// the date accepted.
TEST(DialoguesTest, DateDialogueKeys) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // one key code each (two bytes: extended)
    const char* shown;              // in the field before the last key
    const char* accepted;
    // The last key is an Enter that refuses the field: the dialogue says
    // so on one line and offers `accepted` again, which a second Enter takes.
    bool refused = false;
  };
  const std::string enter = "\r", esc = "\x1b";
  // The zero byte is built by count because a literal "\0" converted to a string would come out
  // empty; the scan code follows it as the second byte.
  auto scan = [](unsigned char c) { return std::string(1, '\0') + static_cast<char>(c); };
  // Esc takes the last date offered or stepped to and drops typed text, while Enter takes the text
  // if it names a day. Typing "0", "2" over 12/31/93 gives 02/31/93, which is refused. A step
  // normalises first: 02/30/93 counts as 03/02/93, so "+" gives 03/03/93. 02/29/00 passes because
  // the year is read as 2000, a leap year. An empty field falls back to the start date, and a
  // refusal offers the last stepped date, if there was one.
  const std::vector<Case> cases = {
      {"+ then Enter", {"+", enter}, "01/01/94", "01/01/94"},
      {"+ then Esc keeps the step", {"+", esc}, "01/01/94", "01/01/94"},
      {"- then Enter", {"-", enter}, "12/30/93", "12/30/93"},
      {"Up twice, Down once", {scan(keys::Up), scan(keys::Up), scan(keys::Down), enter}, "01/01/94", "01/01/94"},
      {"typing over then Esc keeps the start", {"0", esc}, "02/31/93", "12/31/93"},
      {"typing over then Enter takes the text", {"0", "1", enter}, "01/31/93", "01/31/93"},
      {"no such day typed over is refused", {"0", "2", enter}, "02/31/93", "12/31/93", true},
      {"13/45/26 is refused", {scan(keys::CtrlEnd), "1", "3", "/", "4", "5", "/", "2", "6", enter}, "13/45/26",
       "12/31/93", true},
      {"02/30/26 is refused", {scan(keys::CtrlEnd), "0", "2", "/", "3", "0", "/", "2", "6", enter}, "02/30/26",
       "12/31/93", true},
      {"02/29/00 is a day", {scan(keys::CtrlEnd), "0", "2", "/", "2", "9", "/", "0", "0", enter}, "02/29/00",
       "02/29/00"},
      {"a refusal offers the day a step reached", {"+", "1", "3", enter}, "13/01/94", "01/01/94", true},
      {"a step counts on from a typed day that is none",
       {scan(keys::CtrlEnd), "0", "2", "/", "3", "0", "/", "9", "3", "+", enter}, "03/03/93", "03/03/93"},
      {"a step forward across the century", {scan(keys::CtrlEnd), "1", "2", "/", "3", "1", "/", "9", "9", "+", enter},
       "01/01/00", "01/01/00"},
      {"Ctrl+End then Enter keeps the start", {scan(keys::CtrlEnd), enter}, "        ", "12/31/93"},
      {"a new date typed", {scan(keys::CtrlEnd), "0", "1", "/", "0", "2", "/", "9", "4", enter}, "01/02/94",
       "01/02/94"},
      {"a step from no date gives the start date", {scan(keys::CtrlEnd), "+", enter}, "12/31/93", "12/31/93"},
      {"a step from typing steps the typed date", {"0", "2", "/", "2", "8", "+", enter}, "03/01/93", "03/01/93"},
      {"letters are ignored", {"a", "Z", " ", enter}, "12/31/93", "12/31/93"},
      {"Home, Del", {scan(keys::Home), scan(keys::Del), enter}, "2/31/93 ", "12/31/93", true},
      {"Backspace", {scan(keys::Right), scan(keys::Right), scan(keys::Right), "\b", enter}, "1231/93 ", "12/31/93",
       true},
      {"Ins then a digit", {scan(keys::Del), scan(keys::Ins), "0", enter}, "02/31/93", "12/31/93", true},
      {"Right past the end leaves no blank date", {scan(keys::CtrlEnd), scan(keys::Right), scan(keys::Right), enter},
       "        ", "12/31/93"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.machine.today = {1993, 12, 31};
    s.Press(" ");  // welcome
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // Queued just ahead of the last key, so it sees the field after all the earlier ones: for
      // {"+", enter} it runs between the two and finds 01/01/94.
      if (i + 1 == c.keys.size())
        s.Then([&s, &c] { EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), c.shown) << c.what << "\n" << s.Dump(); });
      s.machine.PushKeyCode(c.keys[i]);
    }
    // A refused Enter must leave the dialogue open with a usable date back in the field. The extra
    // Enter then accepts that date; without it the script would be one key short of the menu.
    if (c.refused) {
      s.Then([&s, &c] {
        EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), c.accepted) << c.what << "\n" << s.Dump();
        EXPECT_EQ(s.Text(kDateHintRow, 24, 30), "Please type a date as mm/dd/yy") << c.what << "\n" << s.Dump();
        EXPECT_TRUE(s.ScreenHas("Enter Today's Date")) << c.what;
      });
      s.Enter();
    }
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(m.date, c.accepted) << c.what;
  }
}

TEST(DialoguesTest, DateDialogueStartsFromTheSystemDateOrTheHandOver) {
  {
    Scenario s;
    s.machine.today = {2024, 3, 5};
    s.Press(" ").Enter();
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(m.date, "03/05/24");
  }
  {
    // temp1.dat without its seventh line: a fresh start offering its date.
    Scenario s;
    // Run gets no name here, so ANNA comes from the first line, and the first key already answers
    // the welcome window.
    s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "06/15/94", "NONE", "3.02b"});
    s.Press(" ").Then([&] { EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), "06/15/94") << s.Dump(); });
    // Esc keeps a step, so 06/15/94 goes on as 06/16/94.
    s.Press("+").Esc();
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302");
    EXPECT_EQ(m.date, "06/16/94");
  }
  {
    // A hand-over date that names no day is not offered: the machine's is.
    Scenario s;
    s.machine.today = {2026, 12, 25};
    s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "13/45/26", "NONE", "3.02b"});
    s.Press(" ").Then([&] { EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), "12/25/26") << s.Dump(); }).Enter();
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302");
    EXPECT_EQ(m.date, "12/25/26");
  }
}

// The memory window opens over the date dialogue. The key that closes it must not reach the date
// field, which is why the date is checked again afterwards.
TEST(DialoguesTest, AltF1ShowsTheFreeMemory) {
  Scenario s;
  s.machine.freeMemory = 654321;
  s.Press(" ").Scan(keys::AltF1);
  s.Then([&] {
    EXPECT_TRUE(RowHas(s, 20, "[ Memory Available ]")) << s.Dump();
    EXPECT_TRUE(RowHas(s, 22, " 654321"));
    EXPECT_TRUE(RowHas(s, 24, "[ press any key to continue.. ]"));
  });
  s.Press(" ");
  s.Then([&] {
    EXPECT_FALSE(s.ScreenHas("Memory Available")) << s.Dump();
    EXPECT_EQ(s.Text(kDateRow, kDateCol, 8), "12/21/93");
  });
  s.Enter();
  MenuSeen m;
  ReadMenu(s, m).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(m.date, "12/21/93");
}

// The demo user's chart index: "velt.ndx" while VELT works, "velt.ndd"
// between runs.
TEST(DialoguesTest, DemoUserFiles) {
  // The index is moved, not copied: with only velt.ndd present it becomes velt.ndx for the session
  // and goes back at exit. When both exist, the presence of dishkit.exe decides which one
  // survives, and any other user leaves the files alone.
  struct Case {
    const char* what;
    const char* user;
    bool ndd, ndx, dishkit;
    bool nddDuring, ndxDuring;  // while the menu is up
    bool nddAfter, ndxAfter;    // after the exit
  } cases[] = {
      {"stored index taken into use", "velt", true, false, false, false, true, true, false},
      {"both, no editor: the index in use goes", "velt", true, true, false, true, false, true, false},
      {"both, editor present: the stored one goes", "VELT", true, true, true, false, true, true, false},
      {"index in use only: stored at exit", "velt", false, true, false, false, true, true, false},
      {"another user: nothing moves", "ANNA", true, false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    Scenario s;
    if (c.ndd) s.WriteFile("velt.ndd", {"stored"});
    if (c.ndx) s.WriteFile("velt.ndx", {"in use"});
    if (!c.dishkit) s.machine.missingPrograms = {"dishkit.exe"};
    s.Press(" ").Enter();
    s.Then([&s, &c] {
      EXPECT_EQ(s.Exists("velt.ndd"), c.nddDuring) << c.what;
      EXPECT_EQ(s.Exists("velt.ndx"), c.ndxDuring) << c.what;
    });
    s.Press("x");
    s.Run("v302", {c.user});
    EXPECT_EQ(s.Exists("velt.ndd"), c.nddAfter) << c.what;
    EXPECT_EQ(s.Exists("velt.ndx"), c.ndxAfter) << c.what;
  }
}

TEST(DialoguesTest, BothDemoIndexesWithoutEditorComeRightOnTheNextStart) {
  Scenario s;
  s.machine.missingPrograms = {"dishkit.exe"};
  s.WriteFile("velt.ndd", {"stored"});
  s.WriteFile("velt.ndx", {"in use"});
  s.Press(" ").Enter().Press("x");
  s.Run("v302", {"VELT"});
  // The first run dropped the index in use and kept the stored one, so the content tells which
  // file survived. The files stay in place for the second run of the same scenario, which starts
  // with velt.ndd alone and takes it into use as usual.
  EXPECT_EQ(s.Lines("velt.ndd"), std::vector<std::string>{"stored"});
  EXPECT_FALSE(s.Exists("velt.ndx"));
  s.Press(" ").Enter();
  s.Then([&] { EXPECT_EQ(s.Lines("velt.ndx"), std::vector<std::string>{"stored"}); });
  s.Press("x");
  s.Run("v302", {"VELT"});
}

// Only the first line counts, and its case is kept, unlike a typed name. In "../x" the leading dot
// and the slash become underscores while the second dot stays, giving "_._x". The file is used up
// in every case, even when its first line is empty and ANNA remains.
TEST(DialoguesTest, UserChangeThroughNunameDat) {
  struct Case {
    const char* what;
    std::vector<std::string> nuname;
    const char* user;
  } cases[] = {
      {"a name", {"BOB", "ignored"}, "BOB"},
      {"taken as it stands", {"bob"}, "bob"},
      {"no path in a name, no hidden file", {"../x"}, "_._x"},
      {"an empty first line keeps the user", {"", "BOB"}, "ANNA"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.WriteFile("nuname.dat", c.nuname);
    s.Press(" ").Enter();
    MenuSeen m;
    ReadMenu(s, m).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(m.user, c.user) << c.what;
    EXPECT_FALSE(s.Exists("nuname.dat")) << c.what;
  }
}

// The seventh line of temp1.dat makes this a return, so the menu opens with no dialogue to answer
// and "x" is the only key needed. The new name replaces ANNA while the date is carried over from
// the file.
TEST(DialoguesTest, UserChangeOnAReturnToo) {
  Scenario s;
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "4"});
  s.WriteFile("nuname.dat", {"BOB"});
  MenuSeen m;
  ReadMenu(s, m).Press("x");
  s.Run("v302");
  EXPECT_EQ(m.user, "BOB");
  EXPECT_EQ(m.date, "12/21/93");
  EXPECT_FALSE(s.Exists("nuname.dat"));
}

}  // namespace
}  // namespace velt
