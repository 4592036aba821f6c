// A program of the suite run on a pseudo-terminal: what it sends is
// collected, keys are written to it, its window can be resized.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velt::ptyrun {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr const char* kMouseOff = "\x1b[?1000l";
inline constexpr const char* kShellScreen = "\x1b[?1049l";   // xterm's rmcup
inline constexpr const char* kProgramScreen = "\x1b[?1049h"; // xterm's smcup
inline constexpr const char* kClearScreen = "\x1b[2J";
inline constexpr const char* kFrameEnd = "\x1b[?2026l";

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

  // Starts a program with the arguments in a fresh directory on a terminal
  // of the given size; env sets (or, with an empty value, removes)
  // environment variables after the usual ones.
  using Environment = std::vector<std::pair<std::string, std::string>>;
  void Start(const std::string& program, const std::vector<std::string>& args, int rows = 25, int cols = 80,
             const Environment& env = {}) {
    std::string pattern = (fs::temp_directory_path() / "veltram-pty-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    StartIn(dir_, program, args, rows, cols, env);
  }

  // The same in a directory the caller keeps (it is not removed after).
  void StartIn(const fs::path& dir, const std::string& program, const std::vector<std::string>& args, int rows = 25,
               int cols = 80, const Environment& env = {}) {
    ASSERT_TRUE(fs::exists(program)) << program;
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(97);
      rlimit noCore{0, 0};  // a program ended by abort leaves no core file
      setrlimit(RLIMIT_CORE, &noCore);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("VELTRAM_SCREEN_FD");
      for (const auto& [name, value] : env) {
        if (value.empty()) unsetenv(name.c_str());
        else setenv(name.c_str(), value.c_str(), 1);
      }
      std::vector<char*> argv;
      std::string path = program;
      argv.push_back(path.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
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
  // The program the suite's parent waits for (its one child); -1 if none.
  pid_t ProgramPid() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    pid_t child = -1;
    return in >> child ? child : -1;
  }
  // The terminal's modes as the programs left them.
  termios Modes() const {
    termios t{};
    tcgetattr(fd_, &t);
    return t;
  }
  fs::path Dir() const { return dir_; }
  std::string out;

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  fs::path dir_;
};

}  // namespace velt::ptyrun
