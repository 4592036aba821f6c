// The terminal's modes and the signals that must put them back: what the
// shell had before the program took the terminal over, what is written to
// hand it back (mouse off, normal video, cursor shown, the shell's screen)
// and the handlers that do so when the program is ended from outside, is
// stopped with Ctrl+Z or crashes.  What cannot be caught (kill -9) is left
// to the suite's parent (suite.h), which reads the same record.  Everything the handlers use is set up
// here beforehand; they write and reset the modes with calls that are safe
// inside a signal handler.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace velt::term {

// Writes every byte to the terminal (standard output), going on after an
// interrupted write; gives up silently once the terminal is gone.
void WriteAll(const char* text, std::size_t length);
void WriteAll(const std::string& text);

// The modes of the terminal before the program changed them.
void SetShellModes(const termios& modes);
bool HaveShellModes();
const termios& ShellModes();
// The modes the program runs the terminal in, set again after Ctrl+Z.
void SetProgramModes(const termios& modes);
// Sets the program's modes again (after a program start that failed).
void EnterProgramModes();

// What puts the terminal back for the shell, and what takes it over again
// after a stop.
void SetLeaveText(const std::string& text);
void SetEnterText(const std::string& text);

// The terminal is in the program's modes: a leave is due.
void MarkActive();
bool Active();
// Puts the terminal back as the shell had it, once; safe in a handler.
void LeaveTerminal();
// Sets the shell's modes again, leave due or not.
void PutBackShellModes();

// Everything LeaveTerminal puts back (whether a leave is due, the shell's
// modes, the leave text: every mode the program sets has its undoing in
// the leave text) can be kept in memory that a parent of the suite shares,
// so that the parent puts the terminal back when the program is killed
// outright.  ShareTerminalRecord moves it into a new in-memory file and
// gives back its descriptor (close-on-exec; -1 when it could not);
// JoinTerminalRecord makes a program started in place keep it in the file
// its starter handed on (false when the descriptor is not such a file).
int ShareTerminalRecord();
bool JoinTerminalRecord(int fd);

// Handlers for the end signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT: the
// terminal is put back and the process exits with 128 + the signal),
// Ctrl+Z, window size changes and, outside the sanitizer builds, crashes.
void InstallSignalHandlers();

// A size change or a return from a stop since the last look; each is
// reported once.
bool TakeResized();
bool TakeResumed();

// Becomes readable when a signal has news for the program (a size change,
// a return from a stop), so that a wait for the keyboard ends at once;
// -1 before the handlers are installed.  DrainWakeUps empties it.
int WakeUpDescriptor();
void DrainWakeUps();

}  // namespace velt::term
