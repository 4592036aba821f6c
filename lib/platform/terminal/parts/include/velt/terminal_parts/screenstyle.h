// How the cell memory is shown on a terminal, without the terminal: the
// colours and video attributes an attribute byte stands for, and which
// cells changed since the last frame sent.
#pragma once

#include <cstdint>
#include <vector>

#include "velt/platform/display.h"

namespace velt::term {

// What the terminal can show: no colours, the 8 basic ones (bright
// foregrounds through bold), or 16.
enum class ColourDepth { None, Eight, Sixteen };

// The terminal library's colour numbers: its order differs from the DOS
// order (1 is red there, blue here), and 8..15 are the bright versions.
inline constexpr int kTermBlack = 0, kTermRed = 1, kTermGreen = 2, kTermYellow = 3, kTermBlue = 4,
                     kTermMagenta = 5, kTermCyan = 6, kTermWhite = 7;

// DOS colour 0..15 (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 grey, 8..15 bright) -> the terminal's colour number.
int TermColour(int dosColour);

struct CellStyle {
  int fg = kTermWhite;  // terminal colour numbers
  int bg = kTermBlack;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  int combination = -1;  // which of the colour combinations (0-based), -1 without colours
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Attribute byte: low nibble foreground, bits 4..6 background, bit 7 blink.
CellStyle StyleForAttr(std::uint8_t attr, ColourDepth depth);

// How many colour combinations StyleForAttr numbers for a depth.
int CombinationCount(ColourDepth depth);
// The foreground and background of a combination.
void CombinationColours(int combination, ColourDepth depth, int& fg, int& bg);

// The terminal's colour pairs, handed out as the combinations first appear:
// a terminal may have fewer pairs than there are combinations (xterm has
// 64, and pair 0 is the terminal's own colours), but no screen of the suite
// uses more than a few dozen.  Once the pairs run out, a combination gets a
// pair with its background.
class PairTable {
 public:
  PairTable(ColourDepth depth, int terminalPairs);
  // The pair of a combination; isNew says it was given out just now and
  // its colours still have to be set.
  int PairFor(int combination, bool& isNew);

 private:
  ColourDepth depth_;
  int terminalPairs_;
  int next_ = 1;
  std::vector<int> pairOf_;  // 0 = none yet
};

// A run of cells of one row that differ from the frame last sent.
struct CellRun {
  int row = 0;  // 0-based
  int col = 0;
  int count = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The runs of cells in which now differs from sent, row after row.
std::vector<CellRun> ChangedRuns(const CellMemory& sent, const CellMemory& now);

// The colours, video attributes and character set in force.
struct Pen {
  bool known = false;
  std::uint8_t attr = 7;
  bool lineDrawing = false;  // the line-drawing set is selected
};

// What the terminal shows now, as far as it is known.
struct Shown {
  CellMemory cells{};       // the 80 x 25 screen's cells as the terminal shows them
  bool cellsKnown = false;  // false: the terminal shows something else
  int row = -1, col = -1;   // the terminal's cursor (0-based, the terminal's own cells); -1 unknown
  Pen pen;
};

}  // namespace velt::term
