// The text screen: its cell memory, the cursor, the border and whether
// the display shows colours.
#pragma once

#include <array>
#include <cstdint>

namespace velt {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// One cell of the text screen: a code page 437 character byte and an
// attribute byte (low nibble foreground, bits 4..6 background, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The screen's cell memory, row after row.  Like video memory it outlives a
// program: a program started in place sees the cells its starter left.
using CellMemory = std::array<Cell, kScreenCells>;

class Display {
 public:
  virtual ~Display() = default;

  // Cells() is the cell memory; the backend shows what changed whenever
  // the program waits (for a key, a mouse event or a pause).
  virtual CellMemory& Cells() = 0;
  virtual void Present() = 0;
  virtual void PlaceCursor(int row, int col) = 0;  // 1-based
  virtual void ShowCursor(bool visible) = 0;
  virtual void SetBorder(int colour) = 0;
  virtual bool ColourDisplay() = 0;
};

}  // namespace velt
