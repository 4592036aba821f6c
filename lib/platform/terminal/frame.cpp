#include "velt/terminal/frame.h"

#include <term.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "velt/platform/cp437.h"

namespace velt::term {

namespace {

// Shortest of the candidates that exist.
std::string Shortest(std::initializer_list<std::string> texts) {
  const std::string* best = nullptr;
  for (const std::string& t : texts)
    if (!t.empty() && (best == nullptr || t.size() < best->size())) best = &t;
  return best != nullptr ? *best : std::string();
}

std::string Repeat(const std::string& s, int n) {
  if (s.empty() || n > 8) return "";
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool IsBlank(const Cell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 255; }

// The stand-ins of the line-drawing set (acsc letters) for code page 437
// lines, corners, shades and a few signs; the double lines are drawn single.
char LineDrawingLetter(unsigned char b) {
  switch (b) {
    case 196: case 205: return 'q';  // horizontal
    case 179: case 186: return 'x';  // vertical
    case 218: case 201: case 213: case 214: return 'l';
    case 191: case 187: case 184: case 183: return 'k';
    case 192: case 200: case 212: case 211: return 'm';
    case 217: case 188: case 190: case 189: return 'j';
    case 195: case 204: case 198: case 199: return 't';
    case 180: case 185: case 181: case 182: return 'u';
    case 194: case 203: case 209: case 210: return 'w';
    case 193: case 202: case 207: case 208: return 'v';
    case 197: case 206: case 215: case 216: return 'n';
    case 176: return 'h';
    case 177: case 178: return 'a';
    case 219: case 220: case 223: case 221: case 222: return '0';
    case 248: return 'f';
    case 241: return 'g';
    case 249: case 250: case 7: return '~';
    case 243: return 'y';
    case 242: return 'z';
    case 227: return '{';
    case 156: return '}';
    case 24: case 30: return '-';
    case 25: case 31: return '.';
    case 26: case 16: return '+';
    case 27: case 17: return ',';
    default: return 0;
  }
}

// A plain ASCII stand-in for a character neither the character set nor
// the line-drawing set has.
char AsciiLetter(unsigned char b) {
  if (b >= 32 && b < 127) return static_cast<char>(b);
  switch (LineDrawingLetter(b)) {
    case 'q': return '-';
    case 'x': return '|';
    case 'l': case 'k': case 'm': case 'j': case 't': case 'u': case 'w': case 'v': case 'n': return '+';
    case 'h': case 'a': case '0': return '#';
    case '-': return '^';
    case '.': return 'v';
    case '+': return '>';
    case ',': return '<';
    case '~': return '*';
    default: break;
  }
  if (b == 0 || b == 255) return ' ';
  return '?';
}

}  // namespace

namespace {

// Drops the padding marks ("$<5>", "$<2*/>") of old terminals' strings:
// they are delays for the sender to make, never bytes to send.
std::string WithoutPadding(std::string s) {
  for (std::size_t at = 0; (at = s.find("$<", at)) != std::string::npos;) {
    std::size_t end = s.find('>', at);
    if (end == std::string::npos) break;
    bool delay = end > at + 2;
    for (std::size_t i = at + 2; i < end && delay; ++i)
      delay = (s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == '*' || s[i] == '/';
    if (delay) s.erase(at, end - at + 1);
    else at = end;
  }
  return s;
}

// A string, number or flag of the description loaded ("" / 0 / false when
// it has none).
std::string Cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return WithoutPadding(s);
}
int Number(const char* name) { return std::max(0, tigetnum(name)); }
bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

bool LoadTerminalDescription(int fd) {
  int error = 0;
  return setupterm(nullptr, fd, &error) == 0;  // OK
}

TermStrings LoadTermStrings() {
  TermStrings s;
  s.cup = Cap("cup"), s.hpa = Cap("hpa"), s.vpa = Cap("vpa");
  s.cuf = Cap("cuf"), s.cuf1 = Cap("cuf1"), s.cub = Cap("cub"), s.cub1 = Cap("cub1");
  s.cuu = Cap("cuu"), s.cuu1 = Cap("cuu1"), s.cud = Cap("cud");
  s.clear = Cap("clear"), s.ech = Cap("ech"), s.rep = Cap("rep");
  s.sgr0 = Cap("sgr0"), s.setaf = Cap("setaf"), s.setab = Cap("setab");
  s.bold = Cap("bold"), s.blink = Cap("blink"), s.rev = Cap("rev"), s.smul = Cap("smul");
  s.smacs = Cap("smacs"), s.rmacs = Cap("rmacs"), s.acsc = Cap("acsc"), s.enacs = Cap("enacs");
  s.civis = Cap("civis"), s.cnorm = Cap("cnorm"), s.smcup = Cap("smcup"), s.rmcup = Cap("rmcup");
  s.kmous = Cap("kmous");
  for (std::size_t i = 0; i < kTerminalKeys.size(); ++i) s.keys[i] = Cap(kTerminalKeys[i].cap);
  s.autoMargins = Flag("am");
  s.wrapGlitch = Flag("xenl");
  s.eraseInColour = Flag("bce");
  s.hardCopy = Flag("hc");
  s.colours = Number("colors");
  s.rowsGiven = Number("lines");
  s.colsGiven = Number("cols");
  // The cursor keys' own moves are no use without their back-space form.
  if (s.cub1 == "\b") s.cub1.clear();
  return s;
}

std::string Expand(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return "";
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s != nullptr ? WithoutPadding(s) : std::string();
}

NarrowSet NarrowCharacters() {
  NarrowSet narrow;
  for (std::size_t b = 0; b < narrow.size(); ++b) narrow[b] = wcwidth(static_cast<wchar_t>(kCp437[b])) == 1;
  return narrow;
}

GlyphTable Utf8Glyphs(const NarrowSet& narrow) {
  GlyphTable t;
  for (std::size_t b = 0; b < t.size(); ++b)
    t[b].text = narrow[b] || b == 0 ? Cp437ToUtf8(static_cast<unsigned char>(b)) : "?";
  t[0].text = " ";
  return t;
}

GlyphTable LocaleGlyphs(const TermStrings& strings, std::string (*toLocale)(char32_t)) {
  // The line-drawing letters the terminal has: acsc pairs (ours, its own).
  std::array<char, 128> acs{};
  if (!strings.smacs.empty())
    for (std::size_t i = 0; i + 1 < strings.acsc.size(); i += 2)
      acs[static_cast<unsigned char>(strings.acsc[i]) & 127] = strings.acsc[i + 1];
  GlyphTable t;
  for (std::size_t b = 0; b < t.size(); ++b) {
    auto byte = static_cast<unsigned char>(b);
    Glyph& g = t[b];
    if (byte >= 32 && byte < 127) {
      g.text.assign(1, static_cast<char>(byte));
      continue;
    }
    std::string own = byte >= 128 && toLocale != nullptr ? toLocale(kCp437[b]) : "";
    if (!own.empty()) {
      g.text = own;
    } else if (char letter = LineDrawingLetter(byte); letter != 0 && acs[static_cast<unsigned char>(letter)] != 0) {
      g.text.assign(1, acs[static_cast<unsigned char>(letter)]);
      g.lineDrawing = true;
    } else {
      g.text.assign(1, AsciiLetter(byte));
    }
  }
  return t;
}

std::string JoinRenditions(const std::string& text) {
  // Pieces: "CSI params m" sequences and everything else, in order.
  std::string out;
  std::string params;
  bool open = false;  // params holds a rendition not yet written
  auto flush = [&] {
    if (open) out += "\x1b[" + params + "m";
    open = false;
    params.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) ++j;
      if (j < text.size() && text[j] == 'm') {
        std::string p = text.substr(i + 2, j - i - 2);
        if (p.empty()) p = "0";
        if (p == "0") {  // a reset makes what came before it pointless
          params = "0";
          open = true;
        } else {
          params += (open ? ";" : "") + p;
          open = true;
        }
        i = j + 1;
        continue;
      }
    }
    flush();
    out += text[i++];
  }
  flush();
  // "CSI 0 ; x m" reads as "CSI ; x m".
  for (std::size_t at = 0; (at = out.find("\x1b[0;", at)) != std::string::npos;) out.replace(at, 4, "\x1b[;");
  return out;
}

FrameWriter::FrameWriter(TermStrings strings, ColourDepth depth, GlyphTable glyphs)
    : s_(std::move(strings)), depth_(depth), glyphs_(std::move(glyphs)) {
  resetLeavesLineDrawing_ = s_.rmacs.empty() || s_.sgr0.find(s_.rmacs) == std::string::npos;
}

std::string FrameWriter::MoveText(int fromRow, int fromCol, int row, int col) const {
  std::string cup = Expand(s_.cup, row, col);
  if (fromRow < 0 || fromCol < 0) return cup;
  if (fromRow == row && fromCol == col) return "";
  if (fromRow == row) {
    int n = col - fromCol;
    if (n > 0) return Shortest({cup, Expand(s_.hpa, col), Expand(s_.cuf, n), Repeat(s_.cuf1, n)});
    return Shortest({cup, Expand(s_.hpa, col), Expand(s_.cub, -n), Repeat(s_.cub1, -n)});
  }
  if (fromCol == col) {
    int n = row - fromRow;
    if (n > 0) return Shortest({cup, Expand(s_.vpa, row), Expand(s_.cud, n)});
    return Shortest({cup, Expand(s_.vpa, row), Expand(s_.cuu, -n), Repeat(s_.cuu1, -n)});
  }
  return cup;
}

void FrameWriter::MoveTo(int row, int col, Shown& shown, std::string& out) const {
  out += MoveText(shown.row, shown.col, row, col);
  shown.row = row;
  shown.col = col;
}

std::string FrameWriter::PenText(Pen& pen, std::uint8_t attr, bool lineDrawing) const {
  std::string text;
  CellStyle want = StyleForAttr(attr, depth_);
  CellStyle have = StyleForAttr(pen.attr, depth_);
  bool same = pen.known && want.fg == have.fg && want.bg == have.bg && want.bold == have.bold &&
              want.blink == have.blink && want.reverse == have.reverse && want.underline == have.underline;
  if (!same) {
    bool reset = !pen.known || (have.bold && !want.bold) || (have.blink && !want.blink) ||
                 (have.reverse && !want.reverse) || (have.underline && !want.underline);
    if (reset) {
      text += s_.sgr0;
      if (!resetLeavesLineDrawing_) pen.lineDrawing = false;
    }
    if (want.bold && (reset || !have.bold)) text += s_.bold;
    if (want.blink && (reset || !have.blink)) text += s_.blink;
    if (want.reverse && (reset || !have.reverse)) text += s_.rev;
    if (want.underline && (reset || !have.underline)) text += s_.smul;
    if (depth_ != ColourDepth::None) {
      if (reset || want.fg != have.fg) text += Expand(s_.setaf, want.fg);
      if (reset || want.bg != have.bg) text += Expand(s_.setab, want.bg);
    }
    text = JoinRenditions(text);
    pen.known = true;
  }
  pen.attr = attr;
  if (lineDrawing != pen.lineDrawing) {
    text += lineDrawing ? s_.smacs : s_.rmacs;
    pen.lineDrawing = lineDrawing;
  }
  return text;
}

std::size_t FrameWriter::Put(const Cell& cell, Pen& pen, std::string& out) const {
  const Glyph& g = glyphs_[cell.ch];
  std::size_t before = out.size();
  out += PenText(pen, cell.attr, g.lineDrawing);
  out += g.text;
  return out.size() - before;
}

std::size_t FrameWriter::Cost(const Cell& cell, Pen pen) const {
  const Glyph& g = glyphs_[cell.ch];
  return PenText(pen, cell.attr, g.lineDrawing).size() + g.text.size();
}

void FrameWriter::PlainPen(Shown& shown, std::string& out) const {
  if (!shown.pen.known || shown.pen.attr != 7 || shown.pen.lineDrawing) {
    out += s_.sgr0;
    if (shown.pen.lineDrawing && !resetLeavesLineDrawing_) out += s_.rmacs;
    shown.pen = Pen{};
    shown.pen.known = false;
  }
}

void FrameWriter::Update(const CellMemory& want, Shown& shown, int top, int left, int termRows, int termCols,
                         std::string& out) const {
  bool all = !shown.cellsKnown;
  if (all) {
    // A plain pen first, so that the erase leaves the terminal's own colours
    // around the screen.
    out += s_.sgr0;
    shown.pen = Pen{};
    if (!s_.clear.empty()) {
      out += s_.clear;
      shown.row = 0;
      shown.col = 0;
    }
  }
  // The repeat form (rep) is left alone: terminals that take on another's
  // description (a multiplexer under TERM=xterm) do not all have it.
  std::string repTail;

  auto changed = [&](int r, int c) {
    std::size_t i = static_cast<std::size_t>(r * kScreenCols + c);
    return all || !(shown.cells[i] == want[i]);
  };
  auto isBlank = [&](const Cell& cell) { return glyphs_[cell.ch].text == " "; };
  auto plainStyle = [&](std::uint8_t attr) {
    CellStyle st = StyleForAttr(attr, depth_);
    return !st.reverse && !st.underline;
  };
  // The cell as it is drawn: a blank shows only its background, so it
  // takes the foreground of the next character of its stretch (one colour
  // change for both) or, at the stretch's end, the one in force.
  auto drawn = [&](int r, int k, const Pen& pen) {
    Cell cell = want[static_cast<std::size_t>(r * kScreenCols + k)];
    if (depth_ == ColourDepth::None || !isBlank(cell) || !plainStyle(cell.attr)) return cell;
    auto withForeground = [&](std::uint8_t from) {
      cell.attr = static_cast<std::uint8_t>((cell.attr & 0x70) | (from & 0x8f));
      return cell;
    };
    for (int j = k + 1; j < kScreenCols && changed(r, j); ++j) {
      const Cell& next = want[static_cast<std::size_t>(r * kScreenCols + j)];
      if ((next.attr & 0x70) != (cell.attr & 0x70) || !plainStyle(next.attr)) break;
      if (!isBlank(next)) return withForeground(next.attr);
    }
    if (pen.known && plainStyle(pen.attr)) return withForeground(pen.attr);
    return cell;
  };
  for (int r = 0; r < kScreenRows; ++r) {
    int tr = top + r;
    if (tr < 0 || tr >= termRows) continue;
    int c = 0;
    while (c < kScreenCols) {
      if (!changed(r, c)) {
        ++c;
        continue;
      }
      int tc = left + c;
      if (tc < 0 || tc >= termCols) {
        ++c;
        continue;
      }
      const Cell& cell = want[static_cast<std::size_t>(r * kScreenCols + c)];
      // The terminal's last cell would scroll it on a terminal that wraps at once.
      if (tr == termRows - 1 && tc == termCols - 1 && s_.autoMargins && !s_.wrapGlitch) {
        shown.cells[static_cast<std::size_t>(r * kScreenCols + c)] = cell;
        ++c;
        continue;
      }
      // Get the cursor here: a move, or the unchanged cells between sent again
      // when that is shorter.
      std::string move = MoveText(shown.row, shown.col, tr, tc);
      if (!move.empty() && shown.row == tr && shown.col >= left && shown.col < tc) {
        Pen pen = shown.pen;
        std::size_t cost = 0;
        int k = shown.col - left;
        for (; k < c && cost <= move.size(); ++k) {
          Cell g = drawn(r, k, pen);
          cost += Cost(g, pen);
          PenText(pen, g.attr, glyphs_[g.ch].lineDrawing);
        }
        if (k == c && cost + Cost(drawn(r, c, pen), pen) <= move.size() + Cost(drawn(r, c, shown.pen), shown.pen)) {
          for (int j = shown.col - left; j < c; ++j) Put(drawn(r, j, shown.pen), shown.pen, out);
          shown.col = tc;
          move.clear();
        }
      }
      out += move;
      shown.row = tr;
      shown.col = tc;

      // A run of the same cell: an erase may be shorter than
      // the cells one by one.  The run may take in cells the terminal shows
      // already (sending them again does no harm) but ends on a changed one.
      int lastCol = std::min(kScreenCols, termCols - left);
      if (tr == termRows - 1 && s_.autoMargins && !s_.wrapGlitch) lastCol = std::min(lastCol, termCols - 1 - left);
      auto at = [&](int k) -> const Cell& { return want[static_cast<std::size_t>(r * kScreenCols + k)]; };
      int span = 1, same = 1;
      for (int k = c + 1; k < lastCol && at(k) == cell; ++k)
        if (changed(r, k)) span = k - c + 1;
      while (c + same < lastCol && changed(r, c + same) && at(c + same) == cell) ++same;
      if (span >= 3) {
        std::size_t one = Cost(drawn(r, c, shown.pen), shown.pen);
        const Glyph& g = glyphs_[cell.ch];
        std::size_t plain = one + static_cast<std::size_t>(span - 1) * g.text.size();
        std::string rep = repTail.empty() ? "" : Expand(repTail, 0, span);
        std::size_t repeated = rep.empty() ? SIZE_MAX : one + rep.size();
        CellStyle st = StyleForAttr(cell.attr, depth_);
        bool erasable = IsBlank(cell) && !st.reverse && !st.underline && (s_.eraseInColour || depth_ == ColourDepth::None);
        std::string ech = erasable ? Expand(s_.ech, span) : "";
        std::size_t erased = SIZE_MAX;
        if (!ech.empty()) {
          Pen pen = shown.pen;
          // A move follows the erase, unless the row has nothing more to send.
          bool moreOnRow = false;
          for (int k = c + span; k < lastCol && !moreOnRow; ++k) moreOnRow = changed(r, k);
          erased = PenText(pen, drawn(r, c, pen).attr, false).size() + ech.size() +
                   (moreOnRow ? MoveText(tr, tc, tr, tc + span).size() : 0);
        }
        if (repeated < plain && repeated <= erased) {
          Put(cell, shown.pen, out);
          out += rep;
          same = span;
        } else if (erased < plain) {
          out += PenText(shown.pen, drawn(r, c, shown.pen).attr, shown.pen.lineDrawing);
          out += ech;
          for (int k = 0; k < span; ++k) shown.cells[static_cast<std::size_t>(r * kScreenCols + c + k)] = cell;
          c += span;
          continue;  // the cursor stays at the start of the erase
        } else {
          for (int k = 0; k < same; ++k) Put(drawn(r, c + k, shown.pen), shown.pen, out);
        }
      } else {
        same = 1;
        Put(drawn(r, c, shown.pen), shown.pen, out);
      }
      for (int k = 0; k < same; ++k) shown.cells[static_cast<std::size_t>(r * kScreenCols + c + k)] = cell;
      c += same;
      shown.col = tc + same;
      if (shown.col >= termCols) shown.col = -1;  // past the edge: where it stands depends on the terminal
    }
  }
  shown.cellsKnown = true;
}

}  // namespace velt::term
