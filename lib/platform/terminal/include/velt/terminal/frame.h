// The bytes that bring a terminal from what it shows to the cell memory:
// only the cells that differ, with the shortest cursor move, colour change
// and character form the terminal's own description (terminfo) offers.
// The writer keeps no terminal of its own: what the terminal shows is the
// caller's (and is carried across a program start), so that the same
// screen is never sent twice.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "velt/platform/display.h"
#include "velt/terminal_parts/screenstyle.h"

namespace velt::term {

// The keys a terminal describes with a string of its own, and the DOS key
// code each one reads as.
struct TerminalKey {
  const char* cap;
  const char* code;  // two bytes: 0, then the scan code
};
inline constexpr std::array<TerminalKey, 14> kTerminalKeys = {{
    {"kcuu1", "\0H"}, {"kcud1", "\0P"}, {"kcub1", "\0K"}, {"kcuf1", "\0M"}, {"khome", "\0G"},
    {"kend", "\0O"},  {"kpp", "\0I"},   {"knp", "\0Q"},   {"kich1", "\0R"}, {"kdch1", "\0S"},
    {"kf1", "\0;"},   {"kf2", "\0<"},   {"kEND5", "\0u"}, {"kf49", "\0h"},
}};

// The terminal's strings as its description gives them (empty when it has
// none); parameterised ones are expanded by Expand.
struct TermStrings {
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cuu, cuu1, cud;
  std::string clear, ech, rep;
  std::string sgr0, setaf, setab, bold, blink, rev, smul;
  std::string smacs, rmacs, acsc, enacs;
  std::string civis, cnorm, smcup, rmcup;
  std::string kmous;  // the start of a mouse report: the terminal reports a mouse
  std::array<std::string, kTerminalKeys.size()> keys;  // as kTerminalKeys names them
  bool autoMargins = false;  // writing the last column may wrap
  bool wrapGlitch = false;   // ... but only with the next character (xenl)
  bool eraseInColour = false;  // an erase fills with the current background (bce)
  bool hardCopy = false;       // a printing terminal (hc)
  int colours = 0;
  int rowsGiven = 0, colsGiven = 0;  // the size the description gives, 0 when none

  bool operator==(const TermStrings&) const = default;
};

// Calls f with every string of s, always in the same order (the carry
// across a program start writes and reads them so).
template <class Strings, class F>
void ForEachString(Strings& s, F&& f) {
  for (auto* text : {&s.cup, &s.hpa, &s.vpa, &s.cuf, &s.cuf1, &s.cub, &s.cub1, &s.cuu, &s.cuu1, &s.cud,
                     &s.clear, &s.ech, &s.rep, &s.sgr0, &s.setaf, &s.setab, &s.bold, &s.blink, &s.rev, &s.smul,
                     &s.smacs, &s.rmacs, &s.acsc, &s.enacs, &s.civis, &s.cnorm, &s.smcup, &s.rmcup, &s.kmous})
    f(*text);
  for (auto& key : s.keys) f(key);
}

// Loads the description of the terminal named by TERM for the terminal
// on fd; false when there is none.
bool LoadTerminalDescription(int fd);
// The strings, flags and numbers of the description loaded.
TermStrings LoadTermStrings();
// A parameterised string with its parameters filled in.
std::string Expand(const std::string& cap, int p1, int p2 = 0);

// How one code page 437 byte is shown: its text, and whether it is a
// character of the terminal's line-drawing set (between smacs and rmacs).
struct Glyph {
  std::string text;
  bool lineDrawing = false;
};
using GlyphTable = std::array<Glyph, 256>;

// Which code page 437 characters the user's (UTF-8) character set shows
// one column wide.
using NarrowSet = std::bitset<256>;
NarrowSet NarrowCharacters();
// The glyph table for a UTF-8 terminal: every character as its UTF-8 text
// (one column wide, else "?").
GlyphTable Utf8Glyphs(const NarrowSet& narrow = NarrowCharacters());
// The glyph table for a terminal of another character set: a character
// the set has (toLocale gives its bytes, "" when it has none), else the
// line-drawing set through acsc, else a plain ASCII stand-in.
GlyphTable LocaleGlyphs(const TermStrings& strings, std::string (*toLocale)(char32_t));

class FrameWriter {
 public:
  FrameWriter(TermStrings strings, ColourDepth depth, GlyphTable glyphs);

  // Appends to out what makes the terminal show want with the screen's top
  // left cell at (top, left) of a terminal of termRows x termCols, and
  // notes it in shown.  With shown.cellsKnown false the terminal is
  // cleared first and every cell sent.
  void Update(const CellMemory& want, Shown& shown, int top, int left, int termRows, int termCols,
              std::string& out) const;
  // Appends the shortest move of the terminal's cursor to (row, col).
  void MoveTo(int row, int col, Shown& shown, std::string& out) const;
  // Appends what leaves the pen in its plain state (for text of our own).
  void PlainPen(Shown& shown, std::string& out) const;

  const TermStrings& Strings() const { return s_; }

 private:
  std::string MoveText(int fromRow, int fromCol, int row, int col) const;
  // The change of pen for a cell of attr (and the charset for glyph).
  std::string PenText(Pen& pen, std::uint8_t attr, bool lineDrawing) const;
  // Appends one cell's pen change and text; returns the bytes added.
  std::size_t Put(const Cell& cell, Pen& pen, std::string& out) const;
  std::size_t Cost(const Cell& cell, Pen pen) const;

  TermStrings s_;
  ColourDepth depth_;
  GlyphTable glyphs_;
  bool resetLeavesLineDrawing_ = true;  // sgr0 holds no rmacs
};

// Joins neighbouring "CSI ... m" sequences into one ("\e[30m\e[47m" ->
// "\e[30;47m"), which a terminal reads as the same change.
std::string JoinRenditions(const std::string& text);

}  // namespace velt::term
