// The built v302 on a real (pseudo) terminal: it reaches its main menu,
// ends on "x" with the terminal put back, hands its screen over to the
// program it starts without clearing it, waits for a window that is too
// small, and puts the terminal back when it is terminated.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kMouseOff = "\x1b[?1000l";
constexpr const char* kShellScreen = "\x1b[?1049l";   // xterm's rmcup
constexpr const char* kProgramScreen = "\x1b[?1049h"; // xterm's smcup
constexpr const char* kClearScreen = "\x1b[2J";
constexpr const char* kFrameEnd = "\x1b[?2026l";

class TerminalRun {
 public:
  ~TerminalRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Starts v302 with the arguments in a fresh directory on a terminal of
  // the given size.
  void Start(const std::vector<std::string>& args, int rows = 25, int cols = 80) {
    std::string pattern = (fs::temp_directory_path() / "veltram-pty-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::string program = std::string(VELTRAM_BIN_DIR) + "/v302";
    ASSERT_TRUE(fs::exists(program)) << program;

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(97);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("VELTRAM_SCREEN_FD");
      std::vector<char*> argv;
      argv.push_back(program.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(98);
    }
  }

  // Reads whatever arrives within ms milliseconds; false once the
  // terminal is closed.
  bool ReadFor(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (left < 0) left = 0;
      pollfd p{fd_, POLLIN, 0};
      int n = poll(&p, 1, left);
      if (n <= 0) return n == 0;
      char buf[4096];
      ssize_t got = read(fd_, buf, sizeof buf);
      if (got <= 0) return false;
      out.append(buf, static_cast<std::size_t>(got));
      if (left == 0) return true;
    }
  }

  // Reads until the program has sent nothing for quietMs (it waits for a
  // key) or maxMs have passed.
  void ReadUntilQuiet(int quietMs, int maxMs) {
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (Clock::now() < end) {
      std::size_t before = out.size();
      if (!ReadFor(quietMs)) return;
      if (out.size() == before) return;
    }
  }

  bool ReadUntilFound(const std::string& text, std::size_t from, int maxMs) {
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (out.find(text, from) == std::string::npos) {
      if (Clock::now() >= end || !ReadFor(50)) return out.find(text, from) != std::string::npos;
    }
    return true;
  }

  // Answers every prompt before the main menu with Enter, whatever the
  // dialogues on the way are.
  bool ReachMainMenu() {
    auto end = Clock::now() + std::chrono::seconds(12);
    while (Clock::now() < end) {
      ReadUntilQuiet(700, 3000);
      if (out.find("MAIN MENU") != std::string::npos) {
        ReadUntilQuiet(150, 1000);
        return true;
      }
      Send("\r");
    }
    return false;
  }

  void Send(const std::string& bytes) { ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(fd_, TIOCSWINSZ, &ws);  // the program gets SIGWINCH
  }

  // The exit status, -1 when the program did not end within ms.
  int WaitForEnd(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      ReadFor(20);
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        ReadFor(0);
        return status;
      }
    }
    return -1;
  }

  pid_t Pid() const { return pid_; }
  fs::path Dir() const { return dir_; }
  std::string out;

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  fs::path dir_;
};

TEST(TerminalSmoke, MainMenuThenXEndsWithTheTerminalRestored) {
  TerminalRun t;
  t.Start({"ANNA"});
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
  t.Start({"ANNA"});
  ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
  std::size_t before = t.out.size();
  t.Send("c");  // starts mealtally in place
  ASSERT_TRUE(t.ReadUntilFound(kProgramScreen, before, 3000)) << "no program started";
  std::size_t start = t.out.find(kProgramScreen, before);
  ASSERT_TRUE(t.ReadUntilFound(kFrameEnd, start, 3000));
  std::string firstFrame = t.out.substr(start, t.out.find(kFrameEnd, start) - start);
  EXPECT_EQ(firstFrame.find(kClearScreen), std::string::npos) << "the started program cleared the screen";
  EXPECT_NE(firstFrame.find("MAIN MENU"), std::string::npos) << "its first frame is the screen it was handed";
  EXPECT_EQ(t.out.find(kShellScreen, before), std::string::npos) << "the shell's screen came back in between";

  // Ended from outside: the terminal is put back, the status tells the signal.
  t.ReadUntilQuiet(300, 2000);
  before = t.out.size();
  kill(t.Pid(), SIGTERM);
  int status = t.WaitForEnd(3000);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_NE(t.out.find(kMouseOff, before), std::string::npos);
  EXPECT_NE(t.out.find(kShellScreen, before), std::string::npos);
}

TEST(TerminalSmoke, ASmallWindowWaitsUntilItGrows) {
  TerminalRun t;
  t.Start({"ANNA"}, 20, 70);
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

}  // namespace
