/*
 * Shows notices, questions and help in windows over the current screen, and edits a field whose
 * entry has to pass a check. Each window is opened, filled, waited on through WaitForOrdinaryKey
 * and closed again, so arrow keys and pointer movement do not dismiss it. EditCheckedField
 * combines EditText with ShowNotice for a refused entry.
 */
#include "velt/lib/notices.h"

#include <algorithm>

#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

// A window wide enough for the lines and the caption, centred.
void OpenNoticeWindow(Console& con, const std::vector<std::string>& lines, const std::string& caption, int attr) {
  size_t widest = caption.size();
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  // A longest line of 30 gives 36 columns, unless the screen limit is lower. Lines beyond
  // kNoticeMostLines are not shown, and longer ones are cut to the inside width.
  int cols = std::min(static_cast<int>(widest) + 6, kScreenCols - 4);
  int rows = static_cast<int>(std::min(lines.size(), kNoticeMostLines)) + 2;
  // On a screen of 25 rows, a window of 5 starts at 20 / 2 + 1 = row 11.
  int row = (kScreenRows - rows) / 2 + 1;
  int col = (kScreenCols - cols) / 2 + 1;
  OpenWindow(con, row, col, rows, cols, attr, 2, 1, 0);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows - 2; ++i)
    WriteCentered(con, static_cast<int>(i) + 1, LeftText(lines[i], cols - 2));
  WriteTitle(con, 5, caption);
  ParkCursor(con);
}

std::string Trimmed(const std::string& text) {
  std::string t = TrimLeading(text);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  return t;
}

}  // namespace

void ShowNotice(Console& con, const std::vector<std::string>& lines) {
  OpenNoticeWindow(con, lines, "[ press any key to continue.. ]", PairAttr(con, 5, 2));
  WaitForOrdinaryKey(con);
  CloseWindow(con);
}

// Esc counts as no, and so does the mouse button that arrives as Esc. Enter and other keys leave
// the question open.
bool AskYesNo(Console& con, const std::vector<std::string>& lines) {
  OpenNoticeWindow(con, lines, "[ Y = yes   N = no ]", PairAttr(con, 0, 7));
  bool yes = false;
  for (;;) {
    KeyPair k = WaitForOrdinaryKey(con);
    if (k.key == 'y' || k.key == 'Y') {
      yes = true;
      break;
    }
    if (k.key == 'n' || k.key == 'N' || k.key == keys::Esc) break;
  }
  CloseWindow(con);
  return yes;
}

namespace {

// The help window: 72 columns, its text from window column 2 up to the
// frame, so a line of 69 characters shows whole.
constexpr int kHelpCols = 72, kHelpTextCol = 2;
constexpr int kHelpTextWidth = kHelpCols - kHelpTextCol - 1;

// A help line wider than the window goes on over more rows, broken after
// its last blank that fits (or at the width, for a word that long).
std::vector<std::string> HelpRows(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  for (std::string rest : lines) {
    while (static_cast<int>(rest.size()) > kHelpTextWidth) {
      // The search includes the index just past the width, so 69 characters followed by a blank
      // stay on one row.
      std::size_t cut = rest.rfind(' ', static_cast<std::size_t>(kHelpTextWidth));
      // A break at index 0 would give an empty row, so it is moved to the width.
      if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(kHelpTextWidth);
      rows.push_back(rest.substr(0, cut));
      // The blank at the break is dropped, while a word cut at the width loses nothing.
      rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    rows.push_back(rest);
  }
  return rows;
}

}  // namespace

void ShowHelp(Console& con, const std::string& title, const std::vector<std::string>& helpLines) {
  const std::vector<std::string> lines = HelpRows(helpLines);
  int rows = static_cast<int>(std::min(lines.size(), kNoticeMostLines)) + 2;
  OpenWindow(con, 2, 5, rows, kHelpCols, PairAttr(con, 0, 3), 1, 1, 0);
  WriteTitle(con, 2, "[ " + title + " ]");
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows - 2; ++i)
    WriteInWindow(con, static_cast<int>(i) + 1, kHelpTextCol, lines[i]);
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  CloseWindow(con);
}

// value changes only when the result is Stored. After all three outcomes the field is redrawn from
// value, padded to maxLen so that nothing of a longer entry remains.
FieldEdit EditCheckedField(Console& con, int row, int col, int maxLen, std::string& value, const EntryCheck& check) {
  std::string entry;
  bool escaped = EditText(con, row, col, maxLen, entry, value);
  ParkCursor(con);
  FieldEdit result = FieldEdit::Escaped;
  if (!escaped) {
    entry = Trimmed(entry);
    // Without a check function every entry is accepted. An empty answer from check also means
    // accepted; otherwise it is the text of the refusal.
    std::string refusal = check ? check(entry) : std::string();
    if (refusal.empty()) {
      value = entry;
      result = FieldEdit::Stored;
    } else {
      // The colours are kept across the notice so that the redraw below uses the ones in force
      // before it.
      int fg = con.textFg, bg = con.textBg;
      ShowNotice(con, {refusal, "The old value is kept."});
      SetTextColours(con, fg, bg);
      result = FieldEdit::Refused;
    }
  }
  std::string shown = LeftText(value, maxLen);
  shown.resize(static_cast<size_t>(std::max(maxLen, 0)), ' ');
  PrintAt(con, row, col, shown);
  return result;
}

}  // namespace velt
