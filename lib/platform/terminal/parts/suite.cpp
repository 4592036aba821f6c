#include "velt/terminal_parts/suite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "velt/terminal_parts/ttystate.h"

namespace velt::term {

namespace {

int gLockFd = -1;      // the data folder's lock, held while the suite runs
int gTerminalFd = -1;  // the terminal record shared with the suite's parent
volatile pid_t gChild = -1;

std::string DataFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  return getcwd(buf.data(), buf.size()) != nullptr ? std::string(buf.data()) : std::string(".");
}

void SetCloseOnExec(int fd, bool on) {
  if (fd >= 0) fcntl(fd, F_SETFD, on ? FD_CLOEXEC : 0);
}

// A descriptor the suite hands on is never 0, 1 or 2 (a program started
// with one of those closed would get it there); -1 stays -1.
int AboveStandard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

// The descriptor an environment variable names; -1 when it names none.
// The variable is cleared: it speaks only to the program started first.
int TakeDescriptor(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return -1;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  bool numeric = end != text && *end == '\0' && fd > 2 && fd < 65536;
  unsetenv(variable);
  return numeric ? static_cast<int>(fd) : -1;
}

// The lock a starter handed on: a descriptor of this folder's lock file
// whose lock is held by this very descriptor (locking it again is then a
// no-op), or one on a file system without locks.  A stale number naming
// some other file is left alone.
bool JoinLock(int fd) {
  struct stat held {}, here {};
  if (fd < 0 || fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return false;
  if (lstat(kLockFile, &here) != 0 || here.st_dev != held.st_dev || here.st_ino != held.st_ino) return false;
  int locked = 0;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0 && errno == EWOULDBLOCK) return false;
  SetCloseOnExec(fd, true);
  gLockFd = fd;
  return true;
}

extern "C" void PassOn(int sig) {
  int savedErrno = errno;
  if (gChild > 0) kill(gChild, sig);
  errno = savedErrno;
}

// Ends this process by the signal that ended the program, without a core
// file of its own.
[[noreturn]] void EndBySignal(int sig) {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace

std::string DataFolderRefusal() {
  struct stat st {};
  if (stat(".", &st) != 0) return "veltram: the data folder cannot be read: " + std::string(std::strerror(errno));
  std::string folder = DataFolder();
  if (st.st_uid != geteuid())
    return "veltram: the data folder " + folder + " belongs to another user; VELTRAM keeps its data only in a folder of your own";
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return "veltram: others can write to the data folder " + folder +
           "; VELTRAM keeps its data only in a folder no one else can write (chmod go-w " + folder + ")";
  return "";
}

std::string LockDataFolder() {
  // Opened without O_TRUNC and never written: a refused start changes
  // nothing, and a lock file that is there already is only opened.
  int fd = AboveStandard(open(kLockFile, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd < 0)
    return "veltram: the data folder " + DataFolder() + " cannot be locked: " + std::strerror(errno);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      close(fd);
      return "veltram: VELTRAM is already running on the data folder " + DataFolder();
    }
    // A file system without locks: the suite runs as it did before locks.
    break;
  }
  gLockFd = fd;
  return "";
}

std::string EnterSuite() {
  int lock = TakeDescriptor(kLockFdVariable);
  int record = TakeDescriptor(kTerminalFdVariable);
  if (JoinLock(lock)) {
    if (record >= 0 && JoinTerminalRecord(record)) {
      SetCloseOnExec(record, true);
      gTerminalFd = record;
    }
    return "";
  }

  // A start from outside the suite.
  std::string refusal = DataFolderRefusal();
  if (refusal.empty()) refusal = LockDataFolder();
  if (!refusal.empty()) return refusal;

  // Without a record to share, the programs put the terminal back as far
  // as their own handlers can, with no parent.
  gTerminalFd = AboveStandard(ShareTerminalRecord());
  if (gTerminalFd < 0) return "";
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) return "";  // no parent either
  if (child > 0) WaitAsSuiteParent(child);
  // The programs end with their parent (as with a closed window), so the
  // shell never gets its terminal back while one of them still uses it.
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != parent) _exit(128 + SIGHUP);
  return "";
}

void HandSuiteOn() {
  if (gLockFd >= 0) {
    SetCloseOnExec(gLockFd, false);
    setenv(kLockFdVariable, std::to_string(gLockFd).c_str(), 1);
  }
  if (gTerminalFd >= 0) {
    SetCloseOnExec(gTerminalFd, false);
    setenv(kTerminalFdVariable, std::to_string(gTerminalFd).c_str(), 1);
  }
}

void KeepSuite() {
  SetCloseOnExec(gLockFd, true);
  SetCloseOnExec(gTerminalFd, true);
  unsetenv(kLockFdVariable);
  unsetenv(kTerminalFdVariable);
}

void WaitAsSuiteParent(int child) {
  gChild = child;
  struct sigaction pass {};
  pass.sa_handler = PassOn;
  sigemptyset(&pass.sa_mask);
  pass.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP}) sigaction(sig, &pass, nullptr);
  // Ctrl+C and Ctrl+\ reach the program from the terminal itself; Ctrl+Z
  // too, and the parent stops once the program has stopped (below), so the
  // program hands the terminal back before the shell takes it.
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) signal(sig, SIG_IGN);

  int status = 0;
  for (;;) {
    pid_t r = waitpid(child, &status, WUNTRACED);
    if (r < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    if (!WIFSTOPPED(status)) break;
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until the shell continues the job
    signal(SIGTSTP, SIG_IGN);
  }
  // A program that ended by itself has put the terminal back; one that was
  // killed outright may have left it in its modes.
  if (WIFSIGNALED(status)) {
    LeaveTerminal();
    PutBackShellModes();
    EndBySignal(WTERMSIG(status));
  }
  if (Active()) LeaveTerminal();
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace velt::term
