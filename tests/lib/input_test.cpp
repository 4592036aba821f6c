#include <gtest/gtest.h>

#include "scenario.h"
#include "velt/headless/headless.h"
#include "velt/lib/input.h"
#include "velt/lib/notices.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;

struct InputTest : ::testing::Test {
  Scenario s;
  Console con{s.machine};
};

TEST_F(InputTest, MouseMovementAndButtonsBecomeKeys) {
  s.machine.mousePresent = true;
  DetectMouse(con);
  s.Mouse(0, 7, 40);   // pushed up three rows
  s.Mouse(0, 13, 40);  // pulled down three rows
  s.Mouse(1);          // left button
  s.Mouse(2);          // right button
  s.Mouse(0, 9, 40);   // a one-row wobble gives nothing; the key after it counts
  s.Press("q");
  KeyPair k = ReadKeyOrMouse(con);
  EXPECT_EQ(k.key, 0);
  EXPECT_EQ(k.scan, keys::Up);
  EXPECT_EQ(ReadKeyOrMouse(con).scan, keys::Down);
  EXPECT_EQ(ReadKeyOrMouse(con).key, keys::Enter);
  EXPECT_EQ(ReadKeyOrMouse(con).key, keys::Esc);
  EXPECT_EQ(ReadKeyOrMouse(con).key, 'q');
  // Every event of the mouse pauses MouseDelay (0.11 by default), a click
  // 0.22 more; the key from the keyboard none.
  EXPECT_NEAR(s.machine.pausedSeconds, 4 * 0.11 + 2 * 0.22, 1e-6);
}

TEST_F(InputTest, AKeyIsAnsweredWithoutAMousePause) {
  s.machine.mousePresent = true;
  DetectMouse(con);
  s.Press("a").Scan(keys::Down).Press("\r");
  EXPECT_EQ(ReadKeyOrMouse(con).key, 'a');
  EXPECT_EQ(ReadKeyOrMouse(con).scan, keys::Down);
  EXPECT_EQ(ReadKeyOrMouse(con).key, keys::Enter);
  EXPECT_EQ(s.machine.pausedSeconds, 0);
  // ... while a push of the mouse still pauses before the next read.
  s.Mouse(0, 13, 40);
  EXPECT_EQ(ReadKeyOrMouse(con).scan, keys::Down);
  EXPECT_NEAR(s.machine.pausedSeconds, 0.11, 1e-6);
}

TEST_F(InputTest, BothButtonsTagOnlyInTheTagReader) {
  s.machine.mousePresent = true;
  DetectMouse(con);
  s.Mouse(3).Press("a").Mouse(3);
  EXPECT_EQ(ReadKeyOrMouse(con).key, 'a');  // both buttons give nothing here
  EXPECT_EQ(ReadKeyOrMouseTag(con).key, ' ');
}

TEST_F(InputTest, ExtendedKeysComeAsScanCodes) {
  s.Scan(keys::PgDn).Press("x");
  KeyPair k = ReadKeyOrMouse(con);
  EXPECT_EQ(k.key, 0);
  EXPECT_EQ(k.scan, keys::PgDn);
  EXPECT_EQ(ReadKeyOrMouse(con).key, 'x');
  EXPECT_EQ(s.machine.pausedSeconds, 0);  // no mouse, no pauses
}

TEST_F(InputTest, MouseSpeedFileTakesTheLastValueInRange) {
  struct Case {
    std::vector<std::string> lines;
    float expected;
  } cases[] = {
      {{"0.3", "0.7"}, 0.3f},
      {{"0.9"}, 0.11f},
      {{"  \t.2", "0.4"}, 0.4f},
      {{"0"}, 0.11f},
  };
  for (const Case& c : cases) {
    Console fresh{s.machine};
    s.WriteFile("slomouse.dat", c.lines);
    ReadMouseSpeedFile(fresh);
    s.Press("k");
    ReadKeyOrMouse(fresh);  // the default is filled in on first use
    EXPECT_FLOAT_EQ(fresh.MouseDelay, c.expected) << c.lines[0];
  }
}

TEST_F(InputTest, BarMenuMovesWrapsAndEscapes) {
  OpenWindow(con, 5, 10, 5, 30, MakeAttr(0, 3), 1, 0, 0);
  MenuItems menu;
  menu.count = 3;
  menu.text[1] = "One";
  menu.text[2] = "Two";
  menu.text[3] = "Three";
  menu.defaultItem = 1;
  s.Scan(keys::Up).Then([&] {
    EXPECT_EQ(s.Attr(5 + 3, 11), MakeAttr(0, 7));  // Up on item 1 wrapped to 3
    EXPECT_EQ(s.Attr(5 + 1, 11), MakeAttr(0, 3));
  });
  s.Press("P").Then([&] { EXPECT_EQ(s.Attr(5 + 1, 11), MakeAttr(0, 7)); });  // capital P is Down
  s.Press("+").Enter();
  BarMenu(con, menu);
  EXPECT_EQ(menu.result, 2);
  EXPECT_EQ(s.Text(6, 24, 3), "One");  // centred between columns 10 and 50
  s.Esc();
  BarMenu(con, menu);
  EXPECT_EQ(menu.result, 0);
}

TEST_F(InputTest, EditTextOverwriteInsertAndEsc) {
  struct Case {
    std::string keys;  // "\x01" stands for Home, "\x02" for Ins, "\x03" for Ctrl+End
    std::string expected;
    bool esc;
  } cases[] = {
      {"ABC\x01X", "XBC", false},
      {"\x02" "ABC\x01X", "XABC", false},
      {"ABC\x1b", "", true},
      {"ABCDEFGHIJ", "ABCDEFGH", false},  // at most 8 characters
      {"AB\x03Z", "Z", false},
      {"ABC\bD", "ABD", false},
  };
  for (const Case& c : cases) {
    for (char ch : c.keys) {
      if (ch == '\x01') s.Scan(keys::Home);
      else if (ch == '\x02') s.Scan(keys::Ins);
      else if (ch == '\x03') s.Scan(keys::CtrlEnd);
      else s.Key(static_cast<unsigned char>(ch));
    }
    if (!c.esc) s.Enter();
    std::string text;
    bool escaped = EditText(con, 8, 35, 8, text, "");
    EXPECT_EQ(text, c.expected) << c.keys;
    EXPECT_EQ(escaped, c.esc) << c.keys;
    EXPECT_EQ(s.Text(8, 35, 8), (c.expected + std::string(8, ' ')).substr(0, 8)) << c.keys;
  }
}

TEST_F(InputTest, EditTextEscRestoresTheInitialText) {
  s.Press("99").Esc();
  std::string text;
  EXPECT_TRUE(EditText(con, 3, 5, 8, text, "12/21/93"));
  EXPECT_EQ(text, "12/21/93");
  EXPECT_EQ(s.Text(3, 5, 8), "12/21/93");
}

TEST(ShowHelp, ShowsWholeLinesAndCarriesALongerOneOverAtABlank) {
  testing::Scenario s;
  Console con(s.machine);
  const std::string full = "How the screen behind the windows is painted: a plain colour (0 to 7)";  // 69
  const std::string longer = full + " or a shaded pattern";
  s.Then([&] {
    EXPECT_EQ(s.Text(3, 7, 69), full) << s.Dump();
    EXPECT_EQ(s.Text(3, 76, 1), "\xB3") << "the frame stays";
    EXPECT_EQ(s.Text(4, 7, 69), full);
    EXPECT_EQ(s.Text(5, 7, 20), "or a shaded pattern ") << s.Dump();
    EXPECT_EQ(s.Text(6, 7, 5), "last ");
  }).Press(" ");
  ShowHelp(con, "Backdrop", {full, longer, "last"});
  EXPECT_EQ(con.windowCount, 0);
}

}  // namespace
}  // namespace velt
