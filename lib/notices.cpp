#include "notices.h"

#include <algorithm>

#include "display.h"
#include "input.h"
#include "text.h"
#include "windows.h"

namespace velt {

namespace {

// A window wide enough for the lines and the caption, centred.
void OpenNoticeWindow(Console& con, const std::vector<std::string>& lines, const std::string& caption, int attr) {
  size_t widest = caption.size();
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  int cols = std::min(static_cast<int>(widest) + 6, kScreenCols - 4);
  int rows = std::min(static_cast<int>(lines.size()) + 2, kScreenRows - 2);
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

void ShowHelp(Console& con, const std::string& title, const std::vector<std::string>& lines) {
  int rows = std::min(static_cast<int>(lines.size()) + 2, kScreenRows - 2);
  OpenWindow(con, 2, 5, rows, 72, PairAttr(con, 0, 3), 1, 1, 0);
  WriteTitle(con, 2, "[ " + title + " ]");
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows - 2; ++i)
    WriteInWindow(con, static_cast<int>(i) + 1, 2, LeftText(lines[i], 68));
  WriteTitle(con, 5, "[ press any key to continue.. ]");
  ParkCursor(con);
  WaitForOrdinaryKey(con);
  CloseWindow(con);
}

FieldEdit EditCheckedField(Console& con, int row, int col, int maxLen, std::string& value, const EntryCheck& check) {
  std::string entry;
  bool escaped = EditText(con, row, col, maxLen, entry, value);
  ParkCursor(con);
  FieldEdit result = FieldEdit::Escaped;
  if (!escaped) {
    entry = Trimmed(entry);
    std::string refusal = check ? check(entry) : std::string();
    if (refusal.empty()) {
      value = entry;
      result = FieldEdit::Stored;
    } else {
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
