// The built v302 on a real (pseudo) terminal: it reaches its main menu,
// ends on "x" with the terminal put back, hands its screen over to the
// program it starts without clearing it, waits for a window that is too
// small, and puts the terminal back when it is terminated, even by a kill
// that no handler sees.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pty_run.h"

namespace {

using namespace velt::ptyrun;
namespace fs = std::filesystem;
const std::string kV302 = std::string(VELTRAM_BIN_DIR) + "/v302";

// Whether a process has ended (gone, or a zombie no one has reaped yet).
bool Ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return true;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST(TerminalSmoke, MainMenuThenXEndsWithTheTerminalRestored) {
  TerminalRun t;
  t.Start(kV302, {"ANNA"});
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  EXPECT_NE(t.out.find("\xe2\x95\x94"), std::string::npos) << "the box corner 201 as its glyph";
  EXPECT_TRUE(fs::exists(t.Dir() / "temp1.dat"));

  // One step of the menu bar sends the few cells that changed, not a frame.
  std::size_t before = t.out.size();
  t.Send("\x1b[B");
  t.ReadUntilQuiet(200, 2000);
  std::size_t step = t.out.size() - before;
  std::printf("bytes sent for one Down in the main menu: %zu\n", step);
  EXPECT_GT(step, 0u);
  EXPECT_LT(step, 3000u);

  before = t.out.size();
  t.Send("x");
  int status = t.WaitForEnd(5000);
  ASSERT_NE(status, -1) << "v302 did not end on x";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(t.Dir() / "temp1.dat"));
  std::string tail = t.out.substr(before);
  EXPECT_NE(tail.find(kMouseOff), std::string::npos);
  EXPECT_NE(tail.find(kShellScreen), std::string::npos);
}

TEST(TerminalSmoke, StartedProgramTakesOverTheScreenWithoutClearingIt) {
  TerminalRun t;
  t.Start(kV302, {"ANNA"});
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  std::size_t before = t.out.size();
  t.Send("c");  // starts mealtally in place; it asks for the day's weight
  ASSERT_TRUE(t.ReadUntilFound("Enter your weight", before, 10000)) << t.out.substr(before);
  t.ReadUntilQuiet(300, 4000);
  std::string sent = t.out.substr(before);
  std::printf("bytes sent from \"c\" to mealtally's first screen: %zu\n", sent.size());
  EXPECT_GT(sent.size(), 0u) << "mealtally drew nothing";
  EXPECT_EQ(sent.find(kClearScreen), std::string::npos) << "the started program cleared the screen";
  EXPECT_EQ(sent.find(kShellScreen), std::string::npos) << "the shell's screen came back in between";
  EXPECT_EQ(sent.find(kProgramScreen), std::string::npos) << "the program's screen was entered again";
  EXPECT_EQ(sent.find(kMouseOff), std::string::npos) << "mouse reporting went off in between";
  EXPECT_EQ(sent.find("MAIN MENU"), std::string::npos) << "cells the terminal showed already were sent again";
  // The started program draws with the terminal and character set its
  // starter described: frames as UTF-8 box characters, and the mouse's
  // help text, since the terminal reports a mouse.
  EXPECT_NE(sent.find("\xe2\x95"), std::string::npos) << "no box character in UTF-8";
  EXPECT_NE(sent.find("PUSH mouse"), std::string::npos) << "the started program knows of no mouse";

  // Ended from outside: the terminal is put back, the status tells the signal.
  before = t.out.size();
  kill(t.Pid(), SIGTERM);
  int status = t.WaitForEnd(3000);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_NE(t.out.find(kMouseOff, before), std::string::npos);
  EXPECT_NE(t.out.find(kShellScreen, before), std::string::npos);
}

TEST(TerminalSmoke, TheSiblingProgramsComeBackToTheMainMenu) {
  TerminalRun t;
  t.Start(kV302, {"ANNA"});
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  for (const auto& [key, title] : {std::pair<const char*, const char*>{"u", "VELTRAM UTILITIES"},
                                   std::pair<const char*, const char*>{"y", "VELTRAM PERSONAL DATA"},
                                   std::pair<const char*, const char*>{"g", "GRAPH YOUR PROGRESS"},
                                   std::pair<const char*, const char*>{"t", "DISHKIT: CUSTOM FOOD CHARTS"}}) {
    std::size_t before = t.out.size();
    t.Send(key);
    ASSERT_TRUE(t.ReadUntilFound(title, before, 5000)) << key << " did not start its program";
    t.ReadUntilQuiet(300, 2000);
    before = t.out.size();
    t.Send("\x1b");
    ASSERT_TRUE(t.ReadUntilFound("MAIN MENU", before, 5000)) << title << " did not start v302 again";
    t.ReadUntilQuiet(300, 2000);
  }
  t.Send("x");
  int status = t.WaitForEnd(5000);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A terminal that knows the kitty keyboard protocol is asked with the
// first frame, gets the "disambiguate" mode pushed once it has answered,
// keeps it across a program switch without being asked again, sends Esc as
// "CSI 27 u" and has the mode popped before its screen is left.
TEST(TerminalSmoke, AKittyTerminalGetsItsKeyModeAcrossTheSwitches) {
  const std::string query = "\x1b[?u\x1b[c", push = "\x1b[>1u", pop = "\x1b[<u";
  TerminalRun t;
  t.Start(kV302, {"ANNA"});
  ASSERT_TRUE(t.ReadUntilFound(query, 0, 5000)) << t.out.substr(0, 400);
  std::size_t asked = t.out.find(query);
  // Asked with the first frame, in front of its end.
  EXPECT_LT(asked, t.out.find(kFrameEnd));
  EXPECT_EQ(t.out.find(push), std::string::npos) << "pushed before any answer";
  t.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(t.ReadUntilFound(push, asked, 5000));
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  EXPECT_EQ(t.out.find(query, asked + 1), std::string::npos);

  std::size_t before = t.out.size();
  t.Send("R");
  ASSERT_TRUE(t.ReadUntilFound("ENTER> = select line", before, 5000)) << t.out.substr(before, 2000);
  t.ReadUntilQuiet(300, 2000);
  // The table's program took the terminal over in its mode: no question,
  // no second push.
  EXPECT_EQ(t.out.find(query, before), std::string::npos);
  EXPECT_EQ(t.out.find(push, before), std::string::npos);
  before = t.out.size();
  t.Send("\x1b[27u");  // Esc, in the protocol's form
  ASSERT_TRUE(t.ReadUntilFound("MAIN MENU", before, 5000)) << t.out.substr(before, 2000);
  t.ReadUntilQuiet(300, 2000);

  before = t.out.size();
  t.Send("x");
  int status = t.WaitForEnd(5000);
  ASSERT_NE(status, -1);
  std::string tail = t.out.substr(before);
  std::size_t popped = tail.find(pop);
  ASSERT_NE(popped, std::string::npos);
  EXPECT_LT(popped, tail.find(kShellScreen)) << "popped on the program's own screen";
}

// A terminal that answers the device attributes alone does not know the
// protocol: nothing is pushed, and nothing popped at the end.
TEST(TerminalSmoke, ATerminalWithoutTheProtocolKeepsItsModes) {
  TerminalRun t;
  t.Start(kV302, {"ANNA"});
  ASSERT_TRUE(t.ReadUntilFound("\x1b[c", 0, 5000));
  t.Send("\x1b[?62;22c");
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  t.Send("x");
  ASSERT_NE(t.WaitForEnd(5000), -1);
  EXPECT_EQ(t.out.find("\x1b[>1u"), std::string::npos);
  EXPECT_EQ(t.out.find("\x1b[<u"), std::string::npos);
}

TEST(TerminalSmoke, ASmallWindowWaitsUntilItGrows) {
  TerminalRun t;
  t.Start(kV302, {"ANNA"}, 20, 70);
  ASSERT_TRUE(t.ReadUntilFound("VELTRAM needs a terminal of at least 80 x 25", 0, 3000)) << t.out;
  t.Send("\r");  // typed at the message: not a key for the program
  t.ReadUntilQuiet(300, 1000);
  EXPECT_EQ(t.out.find("MAIN MENU"), std::string::npos);
  t.Resize(25, 80);
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  t.Send("x");
  int status = t.WaitForEnd(5000);
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// kill -9 gives the killed process no chance to put the terminal back:
// the suite's parent does it for a killed program (here the calorie
// counter, started in place, so the parent reads what it recorded), and a
// program whose parent is killed ends as on a closed window, putting the
// terminal back itself.  Either way the shell gets echo, its own screen,
// no mouse reports and a cursor.
TEST(TerminalSmoke, AKillNoHandlerSeesStillLeavesTheTerminalAsTheShellHadIt) {
  for (bool killParent : {false, true}) {
    SCOPED_TRACE(killParent ? "the suite's parent killed" : "the program killed");
    TerminalRun t;
    t.Start(kV302, {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    std::size_t before = t.out.size();
    t.Send("c");
    ASSERT_TRUE(t.ReadUntilFound("Enter your weight", before, 10000)) << t.out.substr(before);
    t.ReadUntilQuiet(200, 2000);
    termios running = t.Modes();
    ASSERT_EQ(running.c_lflag & (ECHO | ICANON), 0u) << "the counter runs the terminal in its own modes";
    pid_t program = t.ProgramPid();
    ASSERT_GT(program, 0) << "no parent waits for the programs";

    before = t.out.size();
    ASSERT_EQ(kill(killParent ? t.Pid() : program, SIGKILL), 0);
    int status = t.WaitForEnd(3000);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the shell is told of the kill";
    ASSERT_TRUE(t.ReadUntilFound(kShellScreen, before, 3000)) << "the shell's screen is not back";
    t.ReadFor(100);
    std::string tail = t.out.substr(before);
    EXPECT_NE(tail.find(kMouseOff), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos) << "the cursor stays hidden";
    termios after = t.Modes();
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON)) << "no echo, or raw";
    EXPECT_NE(after.c_iflag & ICRNL, 0u);
    if (killParent) {
      EXPECT_TRUE(Ended(program)) << "the program runs on without its parent";
    }
  }
}

// A terminal the suite cannot draw on gets one clear line and a failing
// status, never a wait.
TEST(TerminalSmoke, AnUnusableTerminalGetsAMessageAndAFailingStatus) {
  struct Case {
    const char* term;
    const char* message;
  };
  for (const Case& c : {Case{"dumb", "cannot place the cursor"}, Case{"no-such-terminal-type", "no terminfo entry"}}) {
    TerminalRun t;
    t.Start(kV302, {"ANNA"}, 25, 80, {{"TERM", c.term}});
    int status = t.WaitForEnd(5000);
    ASSERT_NE(status, -1) << c.term << ": no end";
    ASSERT_TRUE(WIFEXITED(status)) << c.term;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.term;
    EXPECT_NE(t.out.find(c.message), std::string::npos) << c.term << ": " << t.out;
    EXPECT_EQ(t.out.find("\x1b["), std::string::npos) << c.term << ": escape sequences sent";
  }
}

}  // namespace
