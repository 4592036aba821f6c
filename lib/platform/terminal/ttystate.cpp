#include "platform/terminal/ttystate.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velt::term {

namespace {

// State the signal handlers use: set up before they are installed, read
// without locks.
volatile sig_atomic_t gActive = 0;   // the terminal is in the program's modes
volatile sig_atomic_t gResized = 0;  // the window changed size
volatile sig_atomic_t gResumed = 0;  // back from a stop (Ctrl+Z)
struct termios gShellModes {};
struct termios gProgramModes {};
bool gHaveShellModes = false;
bool gHaveProgramModes = false;
char gLeaveText[512];
std::size_t gLeaveLength = 0;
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
  bool wasActive = gActive != 0;
  LeaveTerminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until continued
  InstallStopHandler();
  if (wasActive) {
    if (gHaveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
    WriteAll(gEnterText, gEnterLength);
    gActive = 1;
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
  gShellModes = modes;
  gHaveShellModes = true;
}
bool HaveShellModes() { return gHaveShellModes; }
const termios& ShellModes() { return gShellModes; }
void SetProgramModes(const termios& modes) {
  gProgramModes = modes;
  gHaveProgramModes = true;
}

void EnterProgramModes() {
  if (gHaveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
}

void SetLeaveText(const std::string& text) { Store(gLeaveText, sizeof gLeaveText, gLeaveLength, text); }
void SetEnterText(const std::string& text) { Store(gEnterText, sizeof gEnterText, gEnterLength, text); }

void MarkActive() { gActive = 1; }
bool Active() { return gActive != 0; }

void LeaveTerminal() {
  if (!gActive) return;
  WriteAll(gLeaveText, gLeaveLength);
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
  gActive = 0;  // only now: a crash half-way through still finds a leave due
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
