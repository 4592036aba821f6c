/*
 * Draws text, frames and stacked windows straight into the platform's cell array, with rows and
 * columns counted from 1. OpenWindow saves the cells a window will cover, and CloseWindow puts
 * them back from the same store, so windows must close newest first. The window writers place text
 * relative to the newest window and use its attribute. PrintText and its relatives use the
 * console's own cursor and text colours instead, which the Q routines neither read nor move.
 */
#include "velt/lib/windows.h"

#include <algorithm>

#include "velt/lib/errors.h"

namespace velt {

namespace {

// Gives null for a position off the screen, so callers clip there. The column is tested by itself
// because column 81 of row 1 would otherwise give index 80, the first cell of row 2.
Cell* CellAt(Console& con, int row, int col) {
  int index = (row - 1) * kScreenCols + (col - 1);
  if (row < 1 || col < 1 || col > kScreenCols || index >= kScreenCells) return nullptr;
  return &con.plat.Cells()[static_cast<size_t>(index)];
}

// The rectangle a window saves: shadow 1 adds two columns on the left and a
// row below, shadow 2 two columns on the right and a row below.
struct SavedRect {
  int row, col, rows, cols;
};

// CloseWindow works the rectangle out again from the entry, so position, size and shadow must stay
// unchanged while the window is open.
SavedRect SavedRectOf(const WindowEntry& w) {
  if (w.shadow == 1) return {w.row, w.col - 2, w.rows + 1, w.cols + 2};
  if (w.shadow == 2) return {w.row, w.col, w.rows + 1, w.cols + 2};
  return {w.row, w.col, w.rows, w.cols};
}

// Each row runs top left, top, top right, left, right, bottom left, bottom, bottom right, the
// order in which DrawFrame indexes it.
const std::array<std::array<unsigned char, 8>, 5> kBorders = {{
    {218, 196, 191, 179, 179, 192, 196, 217},
    {201, 205, 187, 186, 186, 200, 205, 188},
    {214, 196, 183, 186, 186, 211, 196, 189},
    {213, 205, 184, 179, 179, 212, 205, 190},
    {17, 205, 187, 186, 186, 200, 205, 188},
}};

}  // namespace

Console::Console(Platform& platform, ConsoleOptions setUp)
    : plat(platform), options(setUp), saveStore(static_cast<size_t>(setUp.saveCells) + 1) {
  FgColor = {0, 3, 4, 7, 14, 15, 31, 14};
  BgColor = {0, 1, 2, 3, 4, 5, 6, 7};
}

// The index simply runs on, so text past the last column continues on the next row, unlike the
// fills, which clip. Characters before the first or after the last cell are skipped.
void QPRINT(Console& con, int row, int col, std::string_view text, int attr) {
  int index = (row - 1) * kScreenCols + (col - 1);
  for (unsigned char ch : text) {
    if (index >= 0 && index < kScreenCells) {
      Cell& c = con.plat.Cells()[static_cast<size_t>(index)];
      c.ch = ch;
      c.attr = static_cast<std::uint8_t>(attr);
    }
    ++index;
  }
}

void QPRINTC(Console& con, int row, int left, int right, std::string_view text, int attr) {
  // Both halves are cut to whole numbers: columns 20 to 59 and 10 characters give 39 - 5 = 34.
  int col = (left + right) / 2 - static_cast<int>(text.size()) / 2;
  QPRINT(con, row, col, text, attr);
}

void QFILL(Console& con, int row, int col, int rows, int cols, int ch, int attr) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c)
      if (Cell* cell = CellAt(con, r, c)) {
        cell->ch = static_cast<std::uint8_t>(ch);
        cell->attr = static_cast<std::uint8_t>(attr);
      }
}

void QATTR(Console& con, int row, int col, int rows, int cols, int attr) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c)
      if (Cell* cell = CellAt(con, r, c)) cell->attr = static_cast<std::uint8_t>(attr);
}

void QSAVE(Console& con, int row, int col, int rows, int cols, int saveIndex) {
  size_t k = static_cast<size_t>(std::max(saveIndex, 0));
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c, ++k) {
      // A full store throws before the window is counted or drawn, so the screen stays as it was.
      if (k >= con.saveStore.size()) throw VeltError(7, "window save store full");
      Cell* cell = CellAt(con, r, c);
      // A cell off the screen still takes a place in the store, which keeps k in step with QREST.
      con.saveStore[k] = cell ? *cell : Cell{};
    }
}

void QREST(Console& con, int row, int col, int rows, int cols, int saveIndex) {
  size_t k = static_cast<size_t>(std::max(saveIndex, 0));
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c, ++k) {
      if (k >= con.saveStore.size()) return;
      if (Cell* cell = CellAt(con, r, c)) *cell = con.saveStore[k];
    }
}

int MakeAttr(int fg, int bg) {
  int attr = 16 * bg + fg;
  // Colours 16 to 31 mean colour 0 to 15 with the top bit set: 16 from the colour plus 112 makes
  // 128. So 31 on 1 gives 16 + 31 + 112 = 159, which is 128 + 16 + 15.
  if (fg > 15) attr += 112;
  return attr & 0xFF;
}

void DrawFrame(Console& con, int row, int col, int rows, int cols, int attr, int border) {
  // Two rows or columns leave no inside, so nothing at all is drawn.
  if (!(rows > 2 && cols > 2)) return;
  if (border >= 1 && border <= 5) {
    const auto& b = kBorders[static_cast<size_t>(border - 1)];
    QPRINT(con, row, col, std::string(1, static_cast<char>(b[0])), attr);
    QFILL(con, row, col + 1, 1, cols - 2, b[1], attr);
    QPRINT(con, row, col + cols - 1, std::string(1, static_cast<char>(b[2])), attr);
    QFILL(con, row + 1, col, rows - 2, 1, b[3], attr);
    QFILL(con, row + 1, col + cols - 1, rows - 2, 1, b[4], attr);
    QPRINT(con, row + rows - 1, col, std::string(1, static_cast<char>(b[5])), attr);
    QFILL(con, row + rows - 1, col + 1, 1, cols - 2, b[6], attr);
    QPRINT(con, row + rows - 1, col + cols - 1, std::string(1, static_cast<char>(b[7])), attr);
    QFILL(con, row + 1, col + 1, rows - 2, cols - 2, kBlank, attr);
  } else {
    QFILL(con, row, col, rows, cols, kBlank, attr);
  }
}

void OpenWindow(Console& con, int row, int col, int rows, int cols, int attr, int border,
                int shadow, int zoom) {
  if (con.windowCount >= kMaxWindows) throw VeltError(9, "more than 30 windows open");
  // Entries count from 1. Slot 0 is what NewestWindow gives when no window is open.
  WindowEntry& w = con.windows[static_cast<size_t>(con.windowCount + 1)];
  w.row = row;
  w.col = col;
  w.rows = rows;
  w.cols = cols;
  w.attr = attr;
  w.border = border;
  w.shadow = shadow;
  if (con.windowCount == 0) w.saveOffset = 0;
  SavedRect s = SavedRectOf(w);
  QSAVE(con, s.row, s.col, s.rows, s.cols, w.saveOffset);
  ++con.windowCount;
  // The next window's store position is fixed now, while this one's size is known. A 7 by 40
  // window with shadow 1 saves 8 by 42 cells, so the next offset is 2 * 336 + 1 = 673 further on.
  con.windows[static_cast<size_t>(con.windowCount + 1)].saveOffset =
      w.saveOffset + 2 * s.cols * s.rows + 1;

  // The frame grows from the middle, one row up and down and up to four columns sideways a pass,
  // until all four edges arrive. For 7 by 40 at row 5, column 20, it starts at rows 8 to 9 and
  // column 40, and with step 4 needs five passes. The size test also keeps cols / rows from
  // dividing by zero.
  if (zoom == 1 && rows > 0 && cols > 0) {
    int r1 = rows / 2 + row, r2 = (rows + row) - rows / 2;
    int c1 = cols / 2 + col, c2 = (cols + col) - cols / 2;
    int step = std::min(cols / rows + 1, 4);
    for (;;) {
      if (row < r1) --r1;
      if (rows + row > r2) ++r2;
      if (col < c1) c1 -= step;
      if (c1 < col) c1 = col;
      if (cols + col > c2) c2 += step;
      if (c2 > cols + col) c2 = cols + col;
      DrawFrame(con, r1, c1, r2 - r1, c2 - c1, attr, border);
      if (c1 == col && c2 == cols + col && r1 == row && r2 == rows + row) break;
    }
  } else {
    DrawFrame(con, row, col, rows, cols, attr, border);
  }

  // The shadow is set off by one row and two columns and stays inside SavedRectOf, so closing the
  // window removes it too.
  if (shadow == 1) {
    QFILL(con, row + 1, col - 2, rows - 1, 2, kBlank, 0);
    QFILL(con, row + rows, col - 2, 1, cols, kBlank, 0);
  } else if (shadow == 2) {
    QFILL(con, row + 1, col + cols, rows - 1, 2, kBlank, 0);
    QFILL(con, row + rows, col + 2, 1, cols, kBlank, 0);
  }
}

// Anything drawn in the saved rectangle since the window opened is lost. With no window open a
// message is printed and the count stays at 0.
void CloseWindow(Console& con) {
  if (con.windowCount <= 0) {
    PrintText(con, "NO WINDOW TO REMOVE");
    NewLine(con);
    return;
  }
  const WindowEntry& w = con.windows[static_cast<size_t>(con.windowCount)];
  SavedRect s = SavedRectOf(w);
  QREST(con, s.row, s.col, s.rows, s.cols, w.saveOffset);
  --con.windowCount;
}

const WindowEntry& NewestWindow(const Console& con) {
  return con.windows[static_cast<size_t>(std::max(con.windowCount, 0))];
}

void WriteTitle(Console& con, int position, std::string_view text) {
  const WindowEntry& w = NewestWindow(con);
  int len = static_cast<int>(text.size());
  // Positions 1 to 3 lie on the top edge and 4 to 6 on the bottom edge, each set running left,
  // centre, right.
  int row = position <= 3 ? w.row : w.row + w.rows - 1;
  switch (position) {
    case 1: case 4: QPRINT(con, row, w.col + 2, text, w.attr); break;
    case 2: case 5: QPRINTC(con, row, w.col, w.col + w.cols - 1, text, w.attr); break;
    case 3: case 6: QPRINT(con, row, w.col + w.cols - len - 2, text, w.attr); break;
    default: break;
  }
}

void ClearInside(Console& con) {
  const WindowEntry& w = NewestWindow(con);
  QFILL(con, w.row + 1, w.col + 1, w.rows - 2, w.cols - 2, kBlank, w.attr);
}

// Offsets count from the frame's corner, so 0 is the frame itself and 1 the first place inside.
void WriteInWindow(Console& con, int r, int c, std::string_view text) {
  const WindowEntry& w = NewestWindow(con);
  QPRINT(con, w.row + r, w.col + c, text, w.attr);
}

void WriteCentered(Console& con, int r, std::string_view text) {
  const WindowEntry& w = NewestWindow(con);
  QPRINTC(con, w.row + r, w.col, w.col + w.cols, text, w.attr);
}

void Locate(Console& con, int row, int col) {
  con.cursorRow = std::clamp(row, 1, kScreenRows);
  con.cursorCol = std::clamp(col, 1, kScreenCols);
  con.plat.PlaceCursor(con.cursorRow, con.cursorCol);
}

void SetTextColours(Console& con, int fg, int bg) {
  con.textFg = fg;
  con.textBg = bg;
}

void PrintText(Console& con, std::string_view text) {
  // The masks keep the colours within MakeAttr's range, including the 16 that sets the top bit.
  int attr = MakeAttr(con.textFg & 31, con.textBg & 7);
  for (unsigned char ch : text) {
    // The wrap waits for the next character, so text ending in the last column does not move down.
    // On the last row nothing scrolls: the text goes on from column 1 over what is there.
    if (con.cursorCol > kScreenCols) {
      con.cursorCol = 1;
      if (con.cursorRow < kScreenRows) ++con.cursorRow;
    }
    if (Cell* c = CellAt(con, con.cursorRow, con.cursorCol)) {
      c->ch = ch;
      c->attr = static_cast<std::uint8_t>(attr);
    }
    ++con.cursorCol;
  }
  if (con.cursorCol > kScreenCols) con.cursorCol = kScreenCols;
  con.plat.PlaceCursor(con.cursorRow, con.cursorCol);
}

void NewLine(Console& con) {
  con.cursorCol = 1;
  if (con.cursorRow < kScreenRows) ++con.cursorRow;
  con.plat.PlaceCursor(con.cursorRow, con.cursorCol);
}

void PrintAt(Console& con, int row, int col, std::string_view text) {
  Locate(con, row, col);
  PrintText(con, text);
}

void ClearScreen(Console& con) {
  // Mask 15 drops the colour's 16, so the blanks never carry the top bit.
  QFILL(con, 1, 1, kScreenRows, kScreenCols, kBlank, MakeAttr(con.textFg & 15, con.textBg & 7));
  Locate(con, 1, 1);
}

void ParkCursor(Console& con) {
  Locate(con, 1, 1);
  con.plat.ShowCursor(false);
}

void PauseParked(Console& con, double seconds) {
  ParkCursor(con);
  con.plat.Pause(seconds);
}

void ShowCursorAt(Console& con, int row, int col) {
  Locate(con, row, col);
  con.plat.ShowCursor(true);
}

// Reads on into the next row as QPRINT writes, and leaves out positions off the screen, so the
// result can be shorter than n.
std::string ScreenText(const Console& con, int row, int col, int n) {
  std::string s;
  int index = (row - 1) * kScreenCols + (col - 1);
  for (int i = 0; i < n; ++i, ++index)
    if (index >= 0 && index < kScreenCells) s += static_cast<char>(con.plat.Cells()[static_cast<size_t>(index)].ch);
  return s;
}

}  // namespace velt
