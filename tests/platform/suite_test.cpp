// The data folder's lock and the suite's parent, without a terminal: each
// case runs in processes of its own, as the suite does, so no lock or
// signal setting of one case reaches another.
#include "velt/terminal_parts/suite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velt/terminal_parts/ttystate.h"

namespace velt::term {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veltram-suite-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// Runs body in a child process in the folder; gives back its exit status.
template <typename Body>
int InChild(const fs::path& dir, Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(97);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DataFolder, OnlyAFolderNoOneElseCanWriteIsTaken) {
  struct Case {
    fs::perms mode;
    bool taken;
  };
  for (const Case& c : {Case{fs::perms(0700), true}, Case{fs::perms(0755), true}, Case{fs::perms(0500), true},
                        Case{fs::perms(0770), false}, Case{fs::perms(0702), false}, Case{fs::perms(01777), false}}) {
    fs::permissions(dir, c.mode);
    bool taken = InChild(dir, [] { return DataFolderRefusal().empty() ? 0 : 1; }) == 0;
    EXPECT_EQ(taken, c.taken) << std::oct << static_cast<int>(c.mode);
  }
  fs::permissions(dir, fs::perms(0770));
  std::string line;
  {
    std::string cwd = fs::current_path();
    fs::current_path(dir);
    line = DataFolderRefusal();
    fs::current_path(cwd);
  }
  EXPECT_NE(line.find("others can write to the data folder " + fs::canonical(dir).string()), std::string::npos)
      << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// While one process holds the lock, another start is refused and leaves
// the folder as it was; a holder that was killed leaves its lock file, and
// the next start takes the lock all the same.
TEST_F(DataFolder, TheLockIsRefusedWhileHeldAndFreeOnceItsHolderIsKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    if (chdir(dir.c_str()) != 0) _exit(97);
    bool locked = LockDataFolder().empty();
    if (write(ready[1], locked ? "y" : "n", 1) != 1) _exit(98);
    for (;;) pause();  // until the test kills it
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  auto before = fs::last_write_time(dir / kLockFile);

  std::string refusal;
  {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int status = InChild(dir, [&] {
      std::string r = LockDataFolder();
      return static_cast<int>(write(fds[1], r.data(), r.size()) >= 0 ? 0 : 1);
    });
    close(fds[1]);
    char buf[512];
    ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    EXPECT_EQ(status, 0);
    if (n > 0) refusal.assign(buf, static_cast<std::size_t>(n));
  }
  EXPECT_NE(refusal.find("VELTRAM is already running on the data folder"), std::string::npos) << refusal;
  EXPECT_EQ(fs::last_write_time(dir / kLockFile), before);

  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_TRUE(fs::exists(dir / kLockFile)) << "the killed holder's lock file stays";
  EXPECT_EQ(InChild(dir, [] { return LockDataFolder().empty() ? 0 : 1; }), 0) << "a left lock file blocks a start";
  close(ready[0]);
  close(ready[1]);
}

// The suite's parent, with a pipe for a terminal: a program killed outright
// while the terminal is in its modes gets the leave text it recorded
// written for it, and the parent ends by the same signal; a program that
// ended by itself has already left, and the parent ends with its status.
TEST(SuiteParent, PutsTheTerminalBackOnlyForAProgramThatCouldNot) {
  struct Case {
    const char* what;
    bool killed;
    int code;
  };
  for (const Case& c : {Case{"killed", true, 0}, Case{"ended by itself", false, 3}}) {
    SCOPED_TRACE(c.what);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      if (ShareTerminalRecord() < 0) _exit(97);
      pid_t program = fork();
      if (program == 0) {
        // What the program records once it has the terminal.
        SetLeaveText("<terminal put back>");
        MarkActive();
        if (c.killed) raise(SIGKILL);
        LeaveTerminal();
        _exit(c.code);
      }
      WaitAsSuiteParent(program);
    }
    close(out[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(parent, &status, 0), parent);
    EXPECT_EQ(got, "<terminal put back>") << "written once, by whichever process could";
    if (c.killed) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code);
    }
  }
}

// A program that stops (Ctrl+Z) stops its parent too, so the shell sees the
// job stopped; both go on when the shell continues the job.
TEST(SuiteParent, StopsWithItsProgramAndGoesOnWithIt) {
  pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    setpgid(0, 0);  // a job of its own, as the shell makes one
    pid_t program = fork();
    if (program == 0) {
      raise(SIGSTOP);
      _exit(5);
    }
    WaitAsSuiteParent(program);
  }
  setpgid(parent, parent);
  int status = 0;
  ASSERT_EQ(waitpid(parent, &status, WUNTRACED), parent);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the parent did not stop with its program";
  kill(-parent, SIGCONT);
  ASSERT_EQ(waitpid(parent, &status, 0), parent);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
}

}  // namespace
}  // namespace velt::term
