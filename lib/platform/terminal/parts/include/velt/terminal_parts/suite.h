// One suite per data folder, and a terminal put back however it ends.
//
// The first program of the suite started from outside it (v302, as a rule)
// checks that only its user can write the data folder (the current
// directory), takes an advisory lock on a lock file there, and leaves a
// small parent behind: the parent waits for the programs to end and then
// puts the terminal back from the record the programs keep (ttystate.h),
// which also covers a kill -9 that no handler sees.  Every program the
// suite starts in place takes the lock and the record over from its
// starter; the kernel drops the lock when the last of them (the parent
// included) has ended, however it ended, so a lock file left behind never
// blocks a start.
#pragma once

#include <string>

namespace velt::term {

inline constexpr const char* kLockFile = ".veltram-lock";
inline constexpr const char* kLockFdVariable = "VELTRAM_LOCK_FD";
inline constexpr const char* kTerminalFdVariable = "VELTRAM_TERMINAL_FD";

// Why the data folder is not one for the suite (another user owns it, or
// users other than its owner can write to it, so a link planted there
// could send the suite's writes anywhere); "" when it is.
std::string DataFolderRefusal();

// Takes the lock of the data folder: "" when it is held, else the one
// line telling why the start is refused.  A start refused because another
// suite holds the lock changes nothing on disk.  The descriptor stays open
// (close-on-exec) until HandSuiteOn hands it to the next program.
std::string LockDataFolder();

// Starts the suite for a program started from outside it, or takes the
// suite over for a program its starter started in place: "" to go on, or
// the one line why the program must end with status 1.  On a start from
// outside, the process forks: the parent only waits (it never returns
// from here), and the program runs on in the child.
std::string EnterSuite();

// Around a program start in place: the lock and the terminal record are
// left open across exec and named in the environment; after a start that
// failed they are closed on exec again.
void HandSuiteOn();
void KeepSuite();

// The parent's wait for the program it started: the end signals it gets
// are passed on, a stop of the program stops the parent as well (so the
// shell sees the job stopped), and once the program has ended the
// terminal is put back if the program could not do so.  Ends the parent
// as the program ended: with its exit status, or by its signal.
[[noreturn]] void WaitAsSuiteParent(int child);

}  // namespace velt::term
