/*
 * Turns key codes and mouse readings from the platform into KeyPair values and runs what is built
 * on them: two menus, a one-line text editor and a date field. A pair with key 0 carries a scan
 * code, otherwise key holds the character. BarMenu reads the keyboard directly; the other loops go
 * through ReadKeyOrMouseWith, where a click arrives as Enter or Esc and pointer movement as Up or
 * Down. The menus draw in the newest window, so one must be open first. Both editors keep their
 * state in an EditField and leave changes of the text to HandleKey.
 */
#include "velt/lib/input.h"

#include <algorithm>
#include <utility>

#include "velt/lib/dates.h"
#include "velt/lib/display.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

void DetectMouse(Console& con) { con.mouseActive = con.plat.MousePresent(); }

void MouseState(Console& con, int& buttons, int& row, int& col) {
  MouseReading m = con.plat.ReadMouse();
  // Only the two low bits count, so the result is 0 to 3 whatever other buttons report.
  buttons = m.buttons & 3;
  row = m.row;
  col = m.col;
}

void MouseMoveTo(Console& con, int row, int col) { con.plat.ParkMouse(row, col); }

// The last line with a number above 0 and up to kMostMouseDelay wins; other lines are passed over.
// A missing file or no usable line gives 0, which ReadMouseSpeedFile takes as no setting, so a
// delay already in the console stays.
float MouseSpeedFromFile() {
  std::string name = kMouseSpeedFile;
  if (!FileExists(name)) return 0;
  float delay = 0;
  for (const std::string& line : ReadLines(name)) {
    double v = NumericValue(TrimLeading(line));
    if (v > 0 && v <= kMostMouseDelay) delay = static_cast<float>(v);
  }
  return delay;
}

void ReadMouseSpeedFile(Console& con) {
  float delay = MouseSpeedFromFile();
  if (delay > 0) con.MouseDelay = delay;
}

namespace {

KeyPair ReadKeyboard(Console& con) {
  KeyPair k;
  std::string code = con.plat.ReadKeyCode();
  // Two or more bytes mean an extended key: the second byte is its scan code. A single byte is an
  // ordinary key.
  if (code.size() >= 2) {
    k.key = 0;
    k.scan = static_cast<unsigned char>(code[1]);
  } else if (!code.empty()) {
    k.key = static_cast<unsigned char>(code[0]);
  }
  return k;
}

// Both readers share the poll loop; they differ in what both buttons give.
KeyPair ReadKeyOrMouseWith(Console& con, bool tagging) {
  if (!tagging && con.MouseDelay == 0) con.MouseDelay = 0.11f;
  KeyPair k;
  bool got = false;
  // Parking the pointer gives movement a fixed starting row. Row 12 then reads as Down and row 8
  // as Up, while rows 9 to 11 count as no movement. The column is not looked at.
  if (con.mouseActive) MouseMoveTo(con, 10, 40);
  while (!got && !con.plat.KeyWaiting()) {
    if (!con.mouseActive) continue;
    int buttons = 0, row = 10, col = 40;
    MouseState(con, buttons, row, col);
    if (buttons == 1) { k.key = keys::Enter; got = true; }
    if (buttons == 2) { k.key = keys::Esc; got = true; }
    if (tagging && buttons == 3) { k.key = ' '; got = true; }
    if (row - 10 > 1) { k.scan = keys::Down; got = true; }
    else if (10 - row > 1) { k.scan = keys::Up; got = true; }
  }
  if (!got) k = ReadKeyboard(con);
  // The pause keeps one hand movement from giving dozens of steps; a key
  // typed on the keyboard is answered at once.
  if (got && !tagging) con.plat.Pause(con.MouseDelay);
  // After a click the button gets time to come up, and the reading that follows is thrown away. At
  // the default delay an ordinary click thus costs 0.11 + 0.22 = 0.33 seconds.
  if (got && (k.key == ' ' || k.key == keys::Enter || k.key == keys::Esc)) {
    con.plat.Pause(tagging ? 0.1 : 0.22);
    int b, r, c;
    MouseState(con, b, r, c);
  }
  return k;
}

}  // namespace

KeyPair ReadKeyOrMouse(Console& con) { return ReadKeyOrMouseWith(con, false); }
KeyPair ReadKeyOrMouseTag(Console& con) { return ReadKeyOrMouseWith(con, true); }

KeyPair WaitForAnyKeyOrMouse(Console& con) {
  for (;;) {
    KeyPair k = ReadKeyOrMouse(con);
    if (k.key != 0 || k.scan != 0) return k;
  }
}

// Drops pairs with key 0, such as arrow keys and pointer movement, so it takes a character, Enter,
// Esc or a click to end the wait.
KeyPair WaitForOrdinaryKey(Console& con) {
  for (;;) {
    KeyPair k = ReadKeyOrMouse(con);
    if (k.key != 0) return k;
  }
}

// menu.result is both input and answer: on entry 0 selects defaultItem, on return 0 means Esc or
// an empty menu. Items count from 1.
void BarMenu(Console& con, MenuItems& menu) {
  const WindowEntry& w = NewestWindow(con);
  int n = std::min(menu.count, kMaxMenuItems);
  if (n < 1) {
    menu.result = 0;
    return;
  }
  for (int i = 1; i <= n; ++i) QPRINTC(con, w.row + i, w.col, w.col + w.cols, menu.text[static_cast<size_t>(i)], w.attr);
  if (menu.result == 0) menu.result = menu.defaultItem == 0 ? 1 : menu.defaultItem;
  if (menu.result < 1 || menu.result > n) menu.result = 1;
  for (;;) {
    QATTR(con, w.row + menu.result, w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
    while (!con.plat.KeyWaiting()) {
    }
    std::string code = con.plat.ReadKeyCode();
    // Both kinds of code end up in one byte, so the switch lists the arrows by their scan letters
    // (H is Up, P is Down) beside the typed digits and signs.
    unsigned char key = code.empty() ? 0 : static_cast<unsigned char>(code.size() >= 2 ? code[1] : code[0]);
    // The bar comes off before the switch, because its row is worked out from menu.result, which
    // the switch changes.
    QATTR(con, w.row + menu.result, w.col + 1, 1, w.cols - 2, w.attr);
    switch (key) {
      case 'H': case 'K': case '-': case '8': case '4': --menu.result; break;
      case 'P': case 'M': case '+': case '2': case '6': ++menu.result; break;
      case 'O': case 'Q': menu.result = n; break;
      case 'G': case 'I': menu.result = 1; break;
      case keys::Enter: return;
      case keys::Esc: menu.result = 0; return;
      default: break;
    }
    // Stepping past an end wraps round: with 5 items, 6 becomes 1 and 0 becomes 5.
    if (menu.result > n) menu.result = 1;
    if (menu.result < 1) menu.result = n;
  }
}

namespace {

unsigned char HotLetter(const std::string& item) {
  for (char c : item)
    if (c != ' ') return static_cast<unsigned char>(UpperCase(std::string(1, c))[0]);
  return 0;
}

}  // namespace

// Returns the chosen item's number, 0 for Esc or an empty list, or kLetterListHelp for F1. A typed
// letter picks the first item that starts with it, so S takes Save when Send stands below it.
// menu.current keeps the bar's place for a later call.
int RunLetterList(Console& con, LetterList& menu) {
  const WindowEntry& w = NewestWindow(con);
  int n = static_cast<int>(menu.items.size());
  if (n < 1) return 0;
  for (int i = 1; i <= n; ++i)
    QPRINT(con, w.row + menu.firstRow + i - 1, w.col + menu.itemCol, menu.items[static_cast<size_t>(i - 1)], w.attr);
  if (menu.current < 1 || menu.current > n) menu.current = 1;
  for (;;) {
    int barRow = w.row + menu.firstRow + menu.current - 1;
    QATTR(con, barRow, w.col + 1, 1, w.cols - 2, MakeAttr(0, 7));
    ParkCursor(con);
    // Runs once, when the list and its first bar are on the screen. The exchange empties the
    // member before the call, so later turns of the loop do not repeat it.
    if (menu.drawn) std::exchange(menu.drawn, nullptr)();
    KeyPair k = WaitForAnyKeyOrMouse(con);
    QATTR(con, barRow, w.col + 1, 1, w.cols - 2, w.attr);
    if (k.key == 0) {
      switch (k.scan) {
        case keys::Up: menu.current = menu.current == 1 ? n : menu.current - 1; break;
        case keys::Down: menu.current = menu.current == n ? 1 : menu.current + 1; break;
        case keys::Home: case keys::PgUp: menu.current = 1; break;
        case keys::End: case keys::PgDn: menu.current = n; break;
        case keys::F1: return kLetterListHelp;
        // This continue belongs to the for loop, so an unhandled scan code skips the call of
        // moved. Handled ones report even if the bar stays put, as Home on item 1 does.
        default: continue;
      }
      if (menu.moved) menu.moved(menu.current);
      continue;
    }
    if (k.key == keys::Enter) return menu.current;
    if (k.key == keys::Esc) return 0;
    unsigned char letter = static_cast<unsigned char>(UpperCase(std::string(1, static_cast<char>(k.key)))[0]);
    for (int i = 1; i <= n; ++i)
      if (HotLetter(menu.items[static_cast<size_t>(i - 1)]) == letter) {
        menu.current = i;
        return i;
      }
  }
}

void EditField::Redisplay(Console& con) const {
  std::string shown = LeftText(text, maxLen);
  // Either way the blanks wipe what a longer text left behind. For AB with maxLen 5, padding
  // writes 5 cells and the other branch 7.
  if (padToWidth) shown.resize(static_cast<size_t>(std::max(maxLen, 0)), ' ');
  else shown += std::string(static_cast<size_t>(maxLen), ' ');
  PrintAt(con, row, startCol, shown);
}

// pos counts from 1 within the text and col is its screen column; the branches change both
// together to keep col at startCol + pos - 1. Returns false for a key it has no use for, and true
// for one it took even if nothing changed.
bool EditField::HandleKey(Console& con, KeyPair k) {
  auto len = [&] { return static_cast<int>(text.size()); };
  if (k.key == 0) {
    switch (k.scan) {
      case keys::Del:
        if (pos >= 1 && pos <= len()) text.erase(static_cast<size_t>(pos - 1), 1);
        Redisplay(con);
        return true;
      case keys::Ins: insert = !insert; return true;
      case keys::Home: pos = 1; col = startCol; return true;
      case keys::End:
        pos = len();
        col = startCol + pos - 1;
        // With room left, End stands just after the text: maxLen 8 and length 3 give pos 4, but
        // length 8 gives pos 8.
        if (maxLen > pos) { ++pos; ++col; }
        if (pos < 1) { pos = 1; col = startCol; }
        return true;
      case keys::Left:
        if (pos > 1) { --pos; --col; }
        return true;
      case keys::Right:
        if (maxLen > pos) {
          // Right may leave the text. In an empty field the first press only moves to pos 2; the
          // second adds a blank and moves to 3.
          if (len() + 1 < pos) text += ' ';
          ++pos;
          ++col;
        }
        return true;
      case keys::CtrlEnd:
        col = startCol;
        pos = 1;
        text.clear();
        Redisplay(con);
        return true;
      default: return false;
    }
  }
  if (k.key == keys::Backspace) {
    if (pos > 1) {
      // The character left of the cursor has index pos - 2. Beyond the text there is none to
      // erase, and only the cursor moves back.
      if (pos - 2 < len()) text.erase(static_cast<size_t>(pos - 2), 1);
      --pos;
      --col;
      Redisplay(con);
    }
    return true;
  }
  if (k.key >= 32 && k.key <= 126) {
    char ch = static_cast<char>(k.key);
    if (insert) {
      if (len() < maxLen) {
        // Capped at the end of the text, since std::string::insert throws for an index past the
        // size.
        size_t at = static_cast<size_t>(std::min(pos - 1, len()));
        text.insert(at, 1, ch);
        ++pos;
        ++col;
        Redisplay(con);
      }
    } else if (pos < maxLen + 1) {
      // Typing past the end fills the gap left by Right with blanks.
      while (len() < pos - 1) text += ' ';
      // Replaces the character at pos: ABCD with pos 2 and X becomes A + X + CD. The length stays
      // the same, so one cell is enough to redraw.
      text = LeftText(text, pos - 1) + ch + MidText(text, pos + 1);
      PrintAt(con, row, col, std::string(1, ch));
      ++col;
      ++pos;
    }
    return true;
  }
  return false;
}

namespace {

// Returns true on Esc, with text set to the initial string cut to maxLen, and false on Enter with
// the edited one. A row or col of 0 means the text cursor's. The start value is copied before text
// is written, so both may be the same string.
bool RunTextEdit(Console& con, int row, int col, int maxLen, std::string& text, const std::string& initial,
                 bool offered) {
  if (row == 0) row = con.cursorRow;
  if (col == 0) col = con.cursorCol;
  EditField f;
  f.row = row;
  f.startCol = col;
  f.maxLen = maxLen;
  std::string start = LeftText(initial, maxLen);
  f.text = start;
  PrintAt(con, row, col, f.text);
  f.pos = 1;
  f.col = col;
  for (;;) {
    ShowCursorAt(con, row, f.col);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (k.key == keys::Esc) {
      PrintAt(con, row, col, std::string(f.text.size(), ' '));
      f.text = start;
      f.Redisplay(con);
      text = f.text;
      return true;
    }
    if (k.key == keys::Enter) {
      text = f.text;
      return false;
    }
    // An offered text goes at the first character typed over it; an
    // editing key first keeps it for editing.
    if (offered && k.key >= 32 && k.key <= 126) {
      // The whole offered text is blanked here because overtyping prints just the one new
      // character.
      PrintAt(con, row, col, std::string(f.text.size(), ' '));
      f.text.clear();
      f.pos = 1;
      f.col = col;
    }
    offered = false;
    f.HandleKey(con, k);
  }
}

}  // namespace

bool EditText(Console& con, int row, int col, int maxLen, std::string& text, const std::string& initial) {
  return RunTextEdit(con, row, col, maxLen, text, initial, false);
}

bool EditOfferedText(Console& con, int row, int col, int maxLen, std::string& text, const std::string& offered) {
  return RunTextEdit(con, row, col, maxLen, text, offered, true);
}

// Returns true on Esc, leaving field.text as it stands, and false when Enter is accepted. onStep
// hears of day steps, not of typed characters.
bool DateFieldCancelled(Console& con, EditField& field, const std::string& fallback,
                        const std::function<void(const std::string&)>& onStep) {
  const std::string blank(static_cast<std::size_t>(field.maxLen), ' ');
  auto showField = [&] {
    PrintAt(con, field.row, field.startCol, blank);
    PrintAt(con, field.row, field.startCol, field.text);
  };
  // The date the field offers: the one it opened with, or the last day a
  // step reached.  A typed text that is no day of the calendar gives way to
  // it at Enter.
  std::string offered = WithoutBlanks(field.text);
  if (!IsCalendarDate(offered)) offered = fallback;
  bool hinted = false;
  for (;;) {
    ShowCursorAt(con, field.row, field.col);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    if (hinted) {
      WriteCentered(con, kDateHintRow, std::string(kDateEntryHint.size(), ' '));
      hinted = false;
    }
    if (k.key == keys::Esc) return true;
    if (k.key == keys::Enter) {
      const std::string typed = WithoutBlanks(field.text);
      // An empty field passes, and so does the offered date without a further check. Any other
      // entry with a problem is replaced by the offered date, and the hint stays until the next
      // key.
      if (typed.empty() || typed == offered || DateEntryProblem(typed).empty()) return false;
      WriteCentered(con, kDateHintRow, kDateEntryHint);
      hinted = true;
      field.text = offered;
      field.pos = 1;
      field.col = field.startCol;
      showField();
      continue;
    }
    int step = 0;
    if ((k.key == 0 && k.scan == keys::Up) || k.key == '+') step = 1;
    if ((k.key == 0 && k.scan == keys::Down) || k.key == '-') step = 2;
    if (step != 0) {
      // One day forward or back, counting on from what the field holds (a
      // typed 02/30/93 is 2 March); the cursor stays where it is.
      StepDate(step, field.text);
      field.text = TrimLeading(field.text);
      // The word is swapped for the fallback before the field is shown and onStep is called.
      if (field.text == "ERROR") field.text = fallback;
      if (IsCalendarDate(field.text)) offered = field.text;
      showField();
      onStep(field.text);
      continue;
    }
    if (k.key == 0) {
      if (k.scan == keys::AltF1) ShowMemoryAvailableWindow(con);
      else field.HandleKey(con, k);
      continue;
    }
    // Letters and other characters are dropped here; plus and minus were already taken as steps.
    if (k.key == keys::Backspace || k.key == '/' || (k.key >= '0' && k.key <= '9')) field.HandleKey(con, k);
  }
}

}  // namespace velt
