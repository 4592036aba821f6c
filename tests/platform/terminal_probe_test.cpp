// The real backend's keyboard, mouse and pauses, read through a pseudo-
// terminal by the probe program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "pty_run.h"

namespace {

using namespace velt::ptyrun;
namespace fs = std::filesystem;

class Probe : public ::testing::Test {
 protected:
  void Start(const std::string& mode, const TerminalRun::Environment& env = {}) {
    t.Start(VELTRAM_PROBE, {mode}, 25, 80, env);
    ASSERT_TRUE(WaitForLog("ready", 3000)) << t.out;
  }
  std::string Log() {
    std::ifstream in(t.Dir() / "probe.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits until the log holds the text; the terminal's output is drained
  // meanwhile so the program never blocks on it.
  bool WaitForLog(const std::string& text, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (Log().find(text) != std::string::npos) return true;
      t.ReadFor(10);
    }
    return Log().find(text) != std::string::npos;
  }
  void EndWithQ() {
    t.Send("q");
    int status = t.WaitForEnd(3000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << Log();
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  TerminalRun t;
};

TEST_F(Probe, KeysArriveAsTheirDosCodes) {
  Start("keys");
  struct Case {
    std::string bytes;
    std::string logged;
  };
  const Case cases[] = {
      {"a", "key 61\n"},
      {"\r", "key 0d\n"},
      {"\x7f", "key 08\n"},
      {"\x1b[A", "key 00 48\n"},
      {"\x1b[B\x1b[6~", "key 00 50\nkey 00 51\n"},
      {"\x1b[1;5F", "key 00 75\n"},
      {"\x1b[1;3P", "key 00 68\n"},
      {"\xc3\xa9", "key 82\n"},
      {"\x1b[<35;10;10M", ""},  // a mouse report is no key
      {"b", "key 62\n"},
  };
  std::string expected = "ready mouse\n";
  for (const Case& c : cases) {
    t.Send(c.bytes);
    expected += c.logged;
    EXPECT_TRUE(WaitForLog(expected, 2000)) << "after sending a case, the log is:\n" << Log();
  }
  // A lone Esc counts at once, without waiting for more bytes.
  auto sent = Clock::now();
  t.Send("\x1b");
  expected += "key 1b\n";
  ASSERT_TRUE(WaitForLog(expected, 2000)) << Log();
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  EXPECT_LT(took, 1000) << "Esc took " << took << " ms";
  EndWithQ();
}

TEST_F(Probe, MouseMovementCountsFromTheParkedCell) {
  Start("mouse");
  EXPECT_NE(Log().find("ready mouse"), std::string::npos);
  t.Send("\x1b[<35;40;10M");  // the pointer seen for the first time: no movement
  t.Send("\x1b[<35;40;13M");  // three rows down
  ASSERT_TRUE(WaitForLog("mouse 0 13 40\n", 2000)) << Log();
  t.Send("p");  // park again: measured from here
  ASSERT_TRUE(WaitForLog("key 70\nmouse 0 10 40\n", 2000)) << Log();
  t.Send("\x1b[<0;40;13M\x1b[<0;40;13m");  // a quick click still shows
  ASSERT_TRUE(WaitForLog("mouse 1 10 40\nmouse 0 10 40\n", 2000)) << Log();
  t.Send("\x1b[<65;40;13M");  // wheel down: pulled down two rows
  ASSERT_TRUE(WaitForLog("mouse 0 12 40\nmouse 0 10 40\n", 2000)) << Log();
  EndWithQ();
  EXPECT_EQ(Log().find("key 1b"), std::string::npos) << "a mouse report was read as Esc";
}

TEST_F(Probe, KeysTypedDuringAPauseStayForTheProgram) {
  Start("pause");
  t.Send("xy");
  ASSERT_TRUE(WaitForLog("key 79\n", 3000)) << Log();
  std::string log = Log();
  std::size_t paused = log.find("paused ");
  ASSERT_NE(paused, std::string::npos);
  EXPECT_GE(std::stoi(log.substr(paused + 7)), 590);
  EXPECT_NE(log.find("key 78\nkey 79\n", paused), std::string::npos) << log;
  int status = t.WaitForEnd(3000);
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
}

TEST_F(Probe, TerminateStillRestoresTheTerminal) {
  Start("terminate");
  int status = t.WaitForEnd(3000);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
  EXPECT_NE(t.out.find(kMouseOff), std::string::npos);
  EXPECT_NE(t.out.find(kShellScreen), std::string::npos);
}

// The terminal needs the user's character set, but numbers are written
// and read the same way under every locale: a comma-decimal one included.
TEST_F(Probe, NumbersKeepTheirPointUnderTheUsersLocale) {
  TerminalRun::Environment env{{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  // A comma-decimal locale made for the test, where the system can make one.
  fs::path locales = fs::temp_directory_path() / ("veltram-locale-" + std::to_string(getpid()));
  fs::create_directories(locales);
  std::string make = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) == 0) {
    env.emplace_back("LOCPATH", locales.string());
    env.emplace_back("LANG", "de_DE.UTF-8");
  }
  Start("locale", env);
  ASSERT_TRUE(WaitForLog("numeric ", 3000)) << Log();
  EXPECT_NE(Log().find("numeric C 0.5\n"), std::string::npos) << Log();
  t.WaitForEnd(3000);
  std::error_code ec;
  fs::remove_all(locales, ec);
}

}  // namespace
