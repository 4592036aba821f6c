// What a program started in place takes over from its starter, as video
// memory and the keyboard buffer survived a program switch on the old
// machine: the cell memory, the text cursor and the keys typed ahead.  The
// starter writes them into an in-memory file that stays open across exec
// and names its descriptor in the environment; the started program reads
// it back before its first frame and closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "velt/platform/display.h"
#include "velt/terminal/frame.h"
#include "velt/terminal_parts/screenstyle.h"

namespace velt::term {

inline constexpr const char* kScreenFdVariable = "VELTRAM_SCREEN_FD";

// Where the terminal stands with the kitty keyboard protocol's
// "disambiguate escape codes" mode, in which Esc comes as a sequence of its
// own and needs no escape delay: not asked yet; asked (the query and a
// device attributes request sent, no answer yet); the protocol's answer
// seen before the device attributes; the mode on (pushed, to be popped at
// the end); not known to the terminal.
enum class KeyMode : unsigned char { Unasked = 0, Asked = 1, FlagsSeen = 2, On = 3, Off = 4 };

struct ScreenCarry {
  CellMemory cells{};
  int cursorRow = 1;  // 1-based
  int cursorCol = 1;
  bool cursorVisible = false;
  std::string keys;  // key codes typed ahead, one after another

  // The terminal as the starter left it, when it stays in the program's
  // modes across the start: what it shows, so that nothing it already
  // shows is sent again.
  bool terminalKept = false;
  int termRows = 0, termCols = 0;  // the window's size then
  Shown shown;
  int cursorShown = -1;       // the terminal's cursor: 1 shown, 0 hidden, -1 unknown
  bool mouseOn = false;       // mouse reports are on
  KeyMode keyMode = KeyMode::Unasked;
  std::string shellModes;     // the shell's terminal modes (struct termios) to put back at the end

  // The terminal's description and the character set's narrow characters,
  // as the starter loaded them for a UTF-8 terminal it keeps, so that the
  // started program need not load them again; settings names the
  // environment they were loaded under (see DescriptionSettings).
  bool described = false;
  std::string settings;
  TermStrings strings;
  NarrowSet narrow;
};

// What a terminal's description and character set were chosen by: TERM,
// the terminfo places and the locale variables, as this program's
// environment has them.
std::string DescriptionSettings();

// Layout: the 4000 bytes of the cells (character, attribute, row after
// row), cursor row, cursor column, cursor shown (one byte each), the
// number of key code bytes (two bytes, low first) and the key codes (an
// extended code begins with 0, so the codes need no separator), then, for
// a terminal kept, "T" and the terminal block, and for a description
// carried, "D" and the description block.
std::string EncodeCarry(const ScreenCarry& carry);
// False (and carry unchanged) when the bytes are too short to hold a screen.
bool DecodeCarry(std::string_view bytes, ScreenCarry& carry);
// The key codes of a run of typed-ahead bytes, one code per key.
std::vector<std::string> SplitKeyCodes(std::string_view keys);

// Writes the carry into a new in-memory file left open across exec and
// sets the environment variable to its descriptor; -1 when that failed.
int HandCarryOn(const ScreenCarry& carry);
// Reads the carry the starter left, closes its descriptor and clears the
// variable; false when there is none (a start from the shell).
bool TakeCarry(ScreenCarry& carry);

}  // namespace velt::term
