#include <gtest/gtest.h>

#include <filesystem>

#include "scenario.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;
namespace fs = std::filesystem;

TEST(StartUpTest, TitleScreenThenTheNameDialogue) {
  Scenario s;
  s.machine.mousePresent = true;
  s.Then([&] {
    EXPECT_NE(s.Row(6).find("Presenting..."), std::string::npos) << s.Dump();
    EXPECT_EQ(s.Text(9, 35, 13), "V E L T R A M");
    EXPECT_NE(s.Row(10).find("3.02b"), std::string::npos);
    EXPECT_NE(s.Row(12).find("Weight Reduction Program with"), std::string::npos);
    EXPECT_NE(s.Row(13).find("Calorie Counter and Food Tables"), std::string::npos);
    EXPECT_NE(s.Row(21).find("press any key to continue..."), std::string::npos);
    EXPECT_NEAR(s.machine.pausedSeconds, 1.5, 1e-9);  // three half-second pauses
  });
  // Moving the mouse alone does not leave the title screen; a key does.
  s.Mouse(0, 14, 40).Then([&] { EXPECT_TRUE(s.ScreenHas("press any key to continue...")); });
  s.Press("k").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Please Enter Your First Name...")) << s.Dump();
    EXPECT_FALSE(s.ScreenHas("Presenting..."));
  });
  s.Press("bo").Enter().Press(" ").Enter().Press("x");
  s.Run("v302");
  EXPECT_TRUE(s.Exists("BO.cfg"));
}

// The welcome window is (5, 15, 9, 50) in colour pair (F0, B2).
TEST(StartUpTest, CommandTails) {
  struct Case {
    std::vector<std::string> args;
    bool title;        // the title screen and the name dialogue come first
    int welcomeAttr;   // colour or monochrome tables
    std::string user;
  } cases[] = {
      {{"bw"}, true, MakeAttr(15, 0), "BO"},
      {{"BW", "anna"}, false, MakeAttr(15, 0), "ANNA"},
      {{"anna"}, false, MakeAttr(0, 2), "ANNA"},
  };
  for (const Case& c : cases) {
    Scenario s;
    bool sawTitle = false;
    s.Then([&] { sawTitle = s.ScreenHas("press any key to continue..."); });
    if (c.title) s.Press(" ").Press("bo").Enter();
    s.Then([&] {
      EXPECT_TRUE(s.ScreenHas("Welcome new user")) << s.Dump();
      EXPECT_EQ(s.Attr(7, 30), c.welcomeAttr) << c.args[0];
    });
    s.Press(" ").Enter();
    s.Then([&] { EXPECT_NE(s.Row(17).find("[ ***** " + c.user + " ***** ]"), std::string::npos) << s.Dump(); });
    s.Press("x");
    s.Run("v302", c.args);
    EXPECT_EQ(sawTitle, c.title) << c.args[0];
    EXPECT_TRUE(s.Exists(c.user + ".cfg")) << c.args[0];
  }
}

TEST(StartUpTest, NamesThatCouldNotBeFileStemsAreMapped) {
  struct Case {
    const char* name;
    const char* cfg;
  } cases[] = {{"../EVE", "_._EVE.cfg"}, {".anna", "_ANNA.cfg"}, {"a/b", "A_B.cfg"},
                 {" .x", "_X.cfg"}, {"\t.x", "_X.cfg"}};
  for (const Case& c : cases) {
    Scenario s;
    s.Press(" ").Enter().Press("x");
    s.Run("v302", {c.name});
    EXPECT_TRUE(s.Exists(c.cfg)) << c.name;
  }
}

// A counter killed in the middle of its exit left the scratch copies of
// its replaces beside the files they were to become.  The next start, a
// return to the main menu, removes them, and nothing that only looks like
// one: a user's own copy named like it, a scratch-shaped name beside no
// such file, a folder, a link.
TEST(StartUpTest, ScratchCopiesLeftByAKillAreRemovedAndNothingElse) {
  Scenario s;
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "4"});
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("ANNA.CAL", {"93/12/21,150"});
  s.WriteFile("victim.txt", {"keep me"});
  const std::vector<std::string> left = {".ANNA.VLT.a8Xk2P", ".ANNA.CAL.Zq0LmT", ".temp1.dat.4fGh9s"};
  for (const std::string& name : left) s.WriteFile(name, {"cut off"});
  s.WriteFile(".ANNA.VLT.backup", {"the user's own copy"});
  s.WriteFile(".notes.txt.7Yb2Kq", {"beside no notes.txt"});
  s.WriteFile("..ANNA.VLT.a8Xk2P", {"a hidden name"});
  fs::create_directory(s.dir + "/.ANNA.CAL.Zx81Qa");
  fs::create_symlink("victim.txt", s.dir + "/.ANNA.VLT.P0o9I8");
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); });
  s.Press("x");
  s.Run("v302");
  for (const std::string& name : left) EXPECT_FALSE(s.Exists(name)) << name;
  for (const char* name : {".ANNA.VLT.backup", ".notes.txt.7Yb2Kq", "..ANNA.VLT.a8Xk2P", ".ANNA.CAL.Zx81Qa",
                           ".ANNA.VLT.P0o9I8", "victim.txt", "ANNA.VLT", "ANNA.CAL"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(s.dir + "/" + name))) << name;
  EXPECT_EQ(s.Lines("victim.txt"), std::vector<std::string>{"keep me"});
}

}  // namespace
}  // namespace velt
