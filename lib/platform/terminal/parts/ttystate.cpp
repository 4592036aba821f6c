#include "velt/terminal_parts/ttystate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace velt::term {

namespace {

// What puts the terminal back: whether a leave is due, the shell's modes
// and the leave text.  It is all a parent of the suite needs to put the
// terminal back after a program it cannot outlive otherwise (kill -9), so
// it may live in memory shared with that parent (ShareTerminalRecord).
struct TerminalRecord {
  std::uint32_t magic;
  volatile sig_atomic_t active;  // the terminal is in the program's modes
  volatile sig_atomic_t haveShellModes;
  struct termios shellModes;
  volatile sig_atomic_t leaveLength;
  char leaveText[512];
};
constexpr std::uint32_t kRecordMagic = 0x5654524d;  // "VTRM"

TerminalRecord gOwnRecord{kRecordMagic, 0, 0, {}, 0, {}};
// State the signal handlers use: set up before they are installed, read
// without locks.
TerminalRecord* gRecord = &gOwnRecord;
volatile sig_atomic_t gResized = 0;  // the window changed size
volatile sig_atomic_t gResumed = 0;  // back from a stop (Ctrl+Z)
struct termios gProgramModes {};
bool gHaveProgramModes = false;
char gEnterText[512];
std::size_t gEnterLength = 0;
int gWakeRead = -1, gWakeWrite = -1;

void WakeUp() {
  if (gWakeWrite >= 0) {
    int savedErrno = errno;
    ssize_t ignored = write(gWakeWrite, "w", 1);  // a full pipe already wakes the reader
    (void)ignored;
    errno = savedErrno;
  }
}

void Store(char* buffer, std::size_t size, std::size_t& length, const std::string& text) {
  length = text.size() < size ? text.size() : 0;
  std::memcpy(buffer, text.data(), length);
}

// The leave text goes into the record so that a kill at any moment leaves
// either the old text or the new one there, never a torn one.
void StoreLeaveText(const std::string& text) {
  std::size_t length = text.size() < sizeof gRecord->leaveText ? text.size() : 0;
  gRecord->leaveLength = 0;
  std::memcpy(gRecord->leaveText, text.data(), length);
  gRecord->leaveLength = static_cast<sig_atomic_t>(length);
}

TerminalRecord* MapRecord(int fd) {
  void* at = mmap(nullptr, sizeof(TerminalRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return at == MAP_FAILED ? nullptr : static_cast<TerminalRecord*>(at);
}

extern "C" void OnEndSignal(int sig) {
  LeaveTerminal();
  _exit(128 + sig);
}

extern "C" void OnFatalSignal(int sig) {
  LeaveTerminal();
  raise(sig);  // the handler was reset on entry: the default action follows
}

extern "C" void OnResize(int) {
  gResized = 1;
  WakeUp();
}

void InstallStopHandler();

// Ctrl+Z: the shell gets its terminal back while the program is stopped,
// and the program's screen is drawn anew when it continues.
extern "C" void OnStop(int) {
  int savedErrno = errno;
  bool wasActive = gRecord->active != 0;
  LeaveTerminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until continued
  InstallStopHandler();
  if (wasActive) {
    EnterProgramModes();
    WriteAll(gEnterText, gEnterLength);
    gRecord->active = 1;
    gResumed = 1;
    WakeUp();
  }
  errno = savedErrno;
}

// The signals whose handlers change the terminal: while one runs, the
// others wait, so no handler is cut short half-way through a restore.
void BlockTerminalSignals(sigset_t& mask) {
  sigemptyset(&mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) sigaddset(&mask, sig);
}

void InstallStopHandler() {
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  BlockTerminalSignals(sa.sa_mask);
  sigdelset(&sa.sa_mask, SIGTSTP);  // unblocked by the handler to stop itself
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
}

}  // namespace

void WriteAll(const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}
void WriteAll(const std::string& text) { WriteAll(text.data(), text.size()); }

void SetShellModes(const termios& modes) {
  gRecord->haveShellModes = 0;
  gRecord->shellModes = modes;
  gRecord->haveShellModes = 1;
}
bool HaveShellModes() { return gRecord->haveShellModes != 0; }
const termios& ShellModes() { return gRecord->shellModes; }
void SetProgramModes(const termios& modes) {
  gProgramModes = modes;
  gHaveProgramModes = true;
}

void EnterProgramModes() {
  if (gHaveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
}

void SetLeaveText(const std::string& text) { StoreLeaveText(text); }
void SetEnterText(const std::string& text) { Store(gEnterText, sizeof gEnterText, gEnterLength, text); }

void MarkActive() { gRecord->active = 1; }
bool Active() { return gRecord->active != 0; }

void LeaveTerminal() {
  if (!gRecord->active) return;
  WriteAll(gRecord->leaveText, static_cast<std::size_t>(gRecord->leaveLength));
  PutBackShellModes();
  gRecord->active = 0;  // only now: a crash half-way through still finds a leave due
}

void PutBackShellModes() {
  if (gRecord->haveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gRecord->shellModes);
}

int ShareTerminalRecord() {
  int fd = memfd_create("veltram-terminal", MFD_CLOEXEC);
  if (fd < 0) return -1;
  TerminalRecord* shared = nullptr;
  if (ftruncate(fd, sizeof(TerminalRecord)) != 0 || (shared = MapRecord(fd)) == nullptr) {
    close(fd);
    return -1;
  }
  std::memcpy(static_cast<void*>(shared), static_cast<const void*>(gRecord), sizeof(TerminalRecord));
  gRecord = shared;
  return fd;
}

bool JoinTerminalRecord(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(sizeof(TerminalRecord)))
    return false;
  TerminalRecord* shared = MapRecord(fd);
  if (shared == nullptr) return false;
  if (shared->magic != kRecordMagic) {
    munmap(shared, sizeof(TerminalRecord));
    return false;
  }
  gRecord = shared;
  return true;
}

void InstallSignalHandlers() {
  if (gWakeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      gWakeRead = fds[0];
      gWakeWrite = fds[1];
    }
  }
  struct sigaction sa {};
  BlockTerminalSignals(sa.sa_mask);
  sa.sa_handler = OnEndSignal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);

  sa.sa_handler = OnResize;
  sa.sa_flags = SA_RESTART;  // file reads go on; a wait in poll() still ends at once to redraw
  sigaction(SIGWINCH, &sa, nullptr);

  InstallStopHandler();

#if !defined(__SANITIZE_ADDRESS__)
  // A crash must not leave the shell with a raw, mouse-reporting terminal;
  // the sanitizer builds keep their own reports instead.
  sa.sa_handler = OnFatalSignal;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
#endif
}

bool TakeResized() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}
bool TakeResumed() {
  if (!gResumed) return false;
  gResumed = 0;
  return true;
}

int WakeUpDescriptor() { return gWakeRead; }

void DrainWakeUps() {
  char buf[64];
  while (gWakeRead >= 0 && read(gWakeRead, buf, sizeof buf) > 0) {
  }
}

}  // namespace velt::term
