// Keys, the mouse and the menus: the key reader that merges keyboard and
// mouse, the light-bar menu, and the one-line text editor.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velt/platform/suitenames.h"

namespace velt {

struct Console;

// A key pair: key is the ordinary character, scan the scan code of an
// extended key; both 0 when nothing was read.
struct KeyPair {
  unsigned char key = 0;
  unsigned char scan = 0;
};

namespace keys {
inline constexpr unsigned char Enter = 13, Esc = 27, Backspace = 8, Tab = 9;
inline constexpr unsigned char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                               Down = 80, PgDn = 81, Ins = 82, Del = 83, F1 = 59, F2 = 60,
                               AltF1 = 104, CtrlEnd = 117;
}  // namespace keys

inline constexpr int kMaxMenuItems = 8;

struct MenuItems {
  std::array<std::string, kMaxMenuItems + 1> text;  // items 1..n
  int count = 0;
  int defaultItem = 0;
  int result = 0;
};

void DetectMouse(Console& con);
void MouseState(Console& con, int& buttons, int& row, int& col);
void MouseMoveTo(Console& con, int row, int col);
// Reads "slomouse.dat" into MouseDelay (done once at start-up when the
// mouse is active).
void ReadMouseSpeedFile(Console& con);
// The pause "slomouse.dat" sets: its last line with a value v, 0 < v <= 0.5;
// 0 when the file is missing or holds no such line.
float MouseSpeedFromFile();
inline constexpr float kMostMouseDelay = 0.5f;

KeyPair ReadKeyOrMouse(Console& con);
KeyPair ReadKeyOrMouseTag(Console& con);
// Reads key pairs until one is not null (any key, a button or a movement).
KeyPair WaitForAnyKeyOrMouse(Console& con);
// Reads until a non-null ordinary key (a button counts, movement does not).
KeyPair WaitForOrdinaryKey(Console& con);

void BarMenu(Console& con, MenuItems& menu);

// A light-bar menu of lettered items in the newest window, for menus longer
// than MenuItems holds: item i stands at window row firstRow + i - 1 from
// window column itemCol; the bar covers the inner width in MakeAttr(0, 7).
// Up and Down step (wrapping), Home and PgUp go to the first item, End and
// PgDn to the last; Enter chooses the marked item; the hot letter of an
// item (its first character that is not a blank, in either case) chooses it
// at once; Esc gives 0 and F1 kLetterListHelp (current stays, so the caller
// shows its help and runs the menu again).  The mouse steps and chooses as
// in every menu.
inline constexpr int kLetterListHelp = -1;
struct LetterList {
  std::vector<std::string> items;
  int current = 1;
  int firstRow = 1;
  int itemCol = 3;
  std::function<void(int item)> moved;  // after every step of the bar (a description, say)
  std::function<void()> drawn;          // once, with the list drawn, before the first key is read
};
int RunLetterList(Console& con, LetterList& menu);

// Edits text in place on the screen; returns true when editing ended with
// Esc (the text is then the initial text again).
bool EditText(Console& con, int row, int col, int maxLen, std::string& text,
              const std::string& initial);
// The same for a text the program offers: the first character typed
// replaces the whole offer, while an editing key (Left, End, Del ...)
// first keeps it to be edited.
bool EditOfferedText(Console& con, int row, int col, int maxLen, std::string& text,
                     const std::string& offered);

// The line editor's key handling, shared with dialogues that edit a field
// with extra keys of their own.  Returns true when the key was an editing
// key it handled.
struct EditField {
  int row = 1, startCol = 1, maxLen = 1;
  int pos = 1, col = 1;
  bool insert = false;
  // The line editor shows maxLen blanks after the text; a field inside a
  // frame line (the scale factor) pads the text to exactly maxLen instead.
  bool padToWidth = false;
  std::string text;
  void Redisplay(Console& con) const;
  bool HandleKey(Console& con, KeyPair k);
};

// The key loop of the date entries (today's date at start-up, the calorie
// counter's date): Up or "+" steps the date in the field a day forward,
// Down or "-" a day back (a step that comes out as "ERROR" gives fallback
// instead) and tells onStep the new date; digits and "/" are typed with the
// editing keys; Alt+F1 shows the free memory.  Ends on Esc, which it
// reports, or on Enter with an empty field or a day of the calendar typed
// as mm/dd/yy; any other text at Enter gives the field back the date it
// offered (the one it opened with, or the last day a step reached), and
// the dialogue says kDateEntryHint on its free line until the next key.
// The field's text is then what was typed or stepped.
bool DateFieldCancelled(Console& con, EditField& field, const std::string& fallback,
                        const std::function<void(const std::string&)>& onStep);
// The free line of the date dialogues' windows, under their instructions.
inline constexpr int kDateHintRow = 7;
// How long a date entry shows the date it took before its window closes.
inline constexpr double kDateAcceptPause = 0.25;

}  // namespace velt
