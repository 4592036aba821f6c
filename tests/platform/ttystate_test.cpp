// The end-signal handlers put the terminal back even when a second signal
// arrives while the first is still doing so.
#include "velt/terminal_parts/ttystate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

namespace velt::term {
namespace {

// The state letter of a process in /proc ('S' while it waits in the kernel).
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

TEST(EndSignals, ASecondSignalDuringTheRestoreStillRestores) {
  int out[2], ready[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(ready[0]);
    SetLeaveText("<terminal put back>");
    MarkActive();
    InstallSignalHandlers();
    // A full pipe stands for a terminal that is slow to take the bytes:
    // the restore's write has to wait for the reader.
    fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
    char dots[4096];
    std::memset(dots, '.', sizeof dots);
    while (write(STDOUT_FILENO, dots, sizeof dots) > 0) {
    }
    while (write(STDOUT_FILENO, dots, 1) > 0) {
    }
    fcntl(STDOUT_FILENO, F_SETFL, 0);
    if (write(ready[1], "r", 1) != 1) _exit(97);
    raise(SIGHUP);
    _exit(98);
  }
  close(out[1]);
  close(ready[1]);
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  // Once the child waits inside the hang-up handler's write, end it again.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessState(pid) != 'S' && std::chrono::steady_clock::now() < end) poll(nullptr, 0, 1);
  ASSERT_EQ(ProcessState(pid), 'S');
  kill(pid, SIGTERM);

  std::string got;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(out[0]);
  close(ready[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP) << "the second signal cut the first one's restore short";
  const std::string leave = "<terminal put back>";
  EXPECT_TRUE(got.size() >= leave.size() && got.compare(got.size() - leave.size(), leave.size(), leave) == 0)
      << "the terminal was not put back";
}

}  // namespace
}  // namespace velt::term
