/*
 * Turns DOS attribute bytes into terminal colours and styles, hands out a limited supply of colour
 * pairs, and finds which cells differ between two screens. StyleForAttr numbers each background
 * and foreground combination; PairTable uses that number as its index, and CombinationColours
 * splits it back into colours. All three must work at the same depth, or one number means
 * different colours.
 */
#include "velt/terminal_parts/screenstyle.h"

#include <array>

namespace velt::term {

// The low three bits pick the base colour and bit 3 adds 8 for the bright one: 12 gives kTermRed +
// 8.
int TermColour(int dosColour) {
  static constexpr std::array<int, 8> kBase = {kTermBlack, kTermBlue,    kTermGreen,  kTermCyan,
                                               kTermRed,   kTermMagenta, kTermYellow, kTermWhite};
  return kBase[static_cast<std::size_t>(dosColour & 7)] + ((dosColour & 8) ? 8 : 0);
}

CellStyle StyleForAttr(std::uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0f;
  int bg = (attr >> 4) & 0x07;
  CellStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      s.fg = TermColour(fg);
      s.bg = TermColour(bg);
      // Attribute 0x1e has background 1 and foreground 14, so 1 * 16 + 14 = 30; at eight colours
      // it is 14 with bold.
      s.combination = bg * 16 + fg;
      break;
    case ColourDepth::Eight:
      s.fg = TermColour(fg & 7);
      s.bg = TermColour(bg);
      s.bold = (fg & 8) != 0;
      s.combination = bg * 8 + (fg & 7);
      break;
    case ColourDepth::None:
      // The monochrome adapter's reading of the byte: a light background is
      // inverse video, a bright foreground is intense, foreground 1 on
      // black is underlined.
      s.fg = kTermWhite;
      s.bg = kTermBlack;
      // Foreground 7 on a light background stays uninverted.
      s.reverse = bg != 0 && (fg & 7) != 7;
      s.bold = (fg & 8) != 0;
      s.underline = (fg & 7) == 1 && bg == 0;
      s.combination = -1;
      break;
  }
  return s;
}

int CombinationCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen: return 128;
    case ColourDepth::Eight: return 64;
    case ColourDepth::None: return 0;
  }
  return 0;
}

void CombinationColours(int combination, ColourDepth depth, int& fg, int& bg) {
  int perBg = depth == ColourDepth::Sixteen ? 16 : 8;
  fg = TermColour(combination % perBg);
  bg = TermColour(combination / perBg);
}

PairTable::PairTable(ColourDepth depth, int terminalPairs)
    : depth_(depth), terminalPairs_(terminalPairs), pairOf_(static_cast<std::size_t>(CombinationCount(depth)), 0) {}

// A stored 0 means no pair yet; a combination out of range, such as monochrome's -1, also returns
// 0.
int PairTable::PairFor(int combination, bool& isNew) {
  isNew = false;
  if (combination < 0 || combination >= static_cast<int>(pairOf_.size())) return 0;
  int& pair = pairOf_[static_cast<std::size_t>(combination)];
  if (pair != 0) return pair;
  if (next_ < terminalPairs_) {
    pair = next_++;
    isNew = true;
    return pair;
  }
  // Out of pairs: any pair already given out with the same background.
  int perBg = depth_ == ColourDepth::Sixteen ? 16 : 8;
  // Rounds down to the background's first combination: 30 gives 16, so 16 to 31 are searched.
  int first = combination / perBg * perBg;
  for (int c = first; c < first + perBg; ++c) {
    if (pairOf_[static_cast<std::size_t>(c)] != 0) return pairOf_[static_cast<std::size_t>(c)];
  }
  return next_ > 1 ? 1 : 0;
}

std::vector<CellRun> ChangedRuns(const CellMemory& sent, const CellMemory& now) {
  std::vector<CellRun> runs;
  for (int r = 0; r < kScreenRows; ++r) {
    const Cell* a = &sent[static_cast<std::size_t>(r * kScreenCols)];
    const Cell* b = &now[static_cast<std::size_t>(r * kScreenCols)];
    int c = 0;
    while (c < kScreenCols) {
      if (a[c] == b[c]) {
        ++c;
        continue;
      }
      // A run ends at the first equal cell or the row's end, never spanning rows.
      int start = c;
      while (c < kScreenCols && !(a[c] == b[c])) ++c;
      runs.push_back({r, start, c - start});
    }
  }
  return runs;
}

}  // namespace velt::term
