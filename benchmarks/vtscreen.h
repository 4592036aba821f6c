// A small model of an xterm-like terminal's screen, enough to follow what
// a text-screen program sends: cursor moves, erases, colours and text.  The
// measurement program reads the screen before and after a key from it and
// works out the fewest bytes that would make the same change.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velt::bench {

struct VtCell {
  std::string text = " ";
  int fg = -1, bg = -1;  // -1: the terminal's own colour
  bool bold = false, blink = false, reverse = false, underline = false;
};

// Two cells look the same: a blank shows only its background.
inline bool LooksAlike(const VtCell& a, const VtCell& b) {
  if (a.reverse != b.reverse || a.underline != b.underline || a.bg != b.bg || a.text != b.text) return false;
  if (a.text == " " && !a.reverse && !a.underline) return true;
  return a.fg == b.fg && a.bold == b.bold && a.blink == b.blink;
}

class VtScreen {
 public:
  VtScreen(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

  void Feed(std::string_view bytes) {
    for (char ch : bytes) Byte(static_cast<unsigned char>(ch));
  }

  const VtCell& At(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  const VtCell& Pen() const { return pen_; }
  std::string RowText(int r) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) s += At(r, c).text;
    return s;
  }

 private:
  VtCell& Cell(int r, int c) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  void Clamp() {
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
    wrapNext_ = false;
  }
  void Blank(int r, int c) {
    VtCell& cell = Cell(r, c);
    cell = VtCell{};
    cell.bg = pen_.bg;  // an erase fills with the background in force
  }

  void Put(const std::string& text) {
    if (wrapNext_) {
      col_ = 0;
      row_ = std::min(row_ + 1, rows_ - 1);
      wrapNext_ = false;
    }
    VtCell& cell = Cell(row_, col_);
    cell = pen_;
    cell.text = text;
    last_ = text;
    if (col_ == cols_ - 1) wrapNext_ = true;
    else ++col_;
  }

  static std::string LineDrawing(unsigned char b) {
    switch (b) {
      case 'q': return "\u2500";
      case 'x': return "\u2502";
      case 'l': return "\u250c";
      case 'k': return "\u2510";
      case 'm': return "\u2514";
      case 'j': return "\u2518";
      case 'a': return "\u2592";
      default: return std::string(1, static_cast<char>(b));
    }
  }

  void Byte(unsigned char b) {
    if (state_ == 1) {  // after Esc
      if (b == '[') {
        state_ = 2;
        params_.clear();
      } else if (b == '(' || b == ')') {
        state_ = 3;
        which_ = b;
      } else {
        state_ = 0;  // Esc 7, Esc 8, Esc = and the like change nothing shown here
      }
      return;
    }
    if (state_ == 3) {  // charset designation
      if (which_ == '(') g0Lines_ = b == '0';
      state_ = 0;
      return;
    }
    if (state_ == 2) {  // CSI
      if ((b >= '0' && b <= '9') || b == ';' || b == '?' || b == '>' || b == '!' || b == ' ' || b == '$') {
        params_ += static_cast<char>(b);
        return;
      }
      state_ = 0;
      Csi(static_cast<char>(b));
      return;
    }
    if (utf8Left_ > 0) {
      utf8_ += static_cast<char>(b);
      if (--utf8Left_ == 0) Put(utf8_);
      return;
    }
    switch (b) {
      case 0x1b: state_ = 1; return;
      case '\r': col_ = 0; wrapNext_ = false; return;
      case '\n': row_ = std::min(row_ + 1, rows_ - 1); wrapNext_ = false; return;
      case '\b': col_ = std::max(0, col_ - 1); wrapNext_ = false; return;
      case 0x0e: shifted_ = true; return;
      case 0x0f: shifted_ = false; return;
      default: break;
    }
    if (b < 0x20) return;
    if (b >= 0xc0) {
      utf8_.assign(1, static_cast<char>(b));
      utf8Left_ = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
      return;
    }
    if (b >= 0x80) return;
    Put(g0Lines_ && !shifted_ ? LineDrawing(b) : std::string(1, static_cast<char>(b)));
  }

  std::vector<int> Numbers() const {
    std::vector<int> p;
    int v = 0;
    bool any = false;
    for (char c : params_) {
      if (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        p.push_back(any ? v : 0);
        v = 0;
        any = false;
      }
    }
    p.push_back(any ? v : 0);
    return p;
  }

  void Csi(char final) {
    bool priv = !params_.empty() && (params_[0] == '?' || params_[0] == '>');
    if (priv) return;  // modes: nothing shown changes
    std::vector<int> p = Numbers();
    int n = std::max(1, p[0]);
    switch (final) {
      case 'H': case 'f':
        row_ = std::max(1, p[0]) - 1;
        col_ = (p.size() > 1 ? std::max(1, p[1]) : 1) - 1;
        Clamp();
        break;
      case 'G': case '`': col_ = n - 1; Clamp(); break;
      case 'd': row_ = n - 1; Clamp(); break;
      case 'A': row_ -= n; Clamp(); break;
      case 'B': row_ += n; Clamp(); break;
      case 'C': col_ += n; Clamp(); break;
      case 'D': col_ -= n; Clamp(); break;
      case 'X': for (int c = col_; c < std::min(cols_, col_ + n); ++c) Blank(row_, c); wrapNext_ = false; break;
      case 'b': for (int i = 0; i < n; ++i) Put(last_); break;
      case 'K': {
        int from = p[0] == 0 ? col_ : 0, to = p[0] == 1 ? col_ + 1 : cols_;
        for (int c = from; c < to; ++c) Blank(row_, c);
        break;
      }
      case 'J':
        if (p[0] == 2 || p[0] == 3) {
          for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) Blank(r, c);
        } else if (p[0] == 0) {
          for (int c = col_; c < cols_; ++c) Blank(row_, c);
          for (int r = row_ + 1; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) Blank(r, c);
        }
        break;
      case 'm': Rendition(p); break;
      default: break;
    }
  }

  void Rendition(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      int v = p[i];
      if (v == 0) pen_ = VtCell{};
      else if (v == 1) pen_.bold = true;
      else if (v == 4) pen_.underline = true;
      else if (v == 5) pen_.blink = true;
      else if (v == 7) pen_.reverse = true;
      else if (v == 22) pen_.bold = false;
      else if (v == 24) pen_.underline = false;
      else if (v == 25) pen_.blink = false;
      else if (v == 27) pen_.reverse = false;
      else if (v >= 30 && v <= 37) pen_.fg = v - 30;
      else if (v == 39) pen_.fg = -1;
      else if (v >= 40 && v <= 47) pen_.bg = v - 40;
      else if (v == 49) pen_.bg = -1;
      else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
      else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
      else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
        i += 2;
      }
    }
  }

  int rows_, cols_;
  std::vector<VtCell> cells_;
  int row_ = 0, col_ = 0;
  bool wrapNext_ = false;
  VtCell pen_;
  std::string last_ = " ";
  int state_ = 0;
  char which_ = 0;
  std::string params_;
  std::string utf8_;
  int utf8Left_ = 0;
  bool g0Lines_ = false, shifted_ = false;
};

// The fewest bytes an xterm-like terminal needs to go from before to
// after: for every cell that looks different, the shortest absolute or
// same-row move to it (or the unchanged cells between sent again, when
// that is shorter), one rendition change with only the parameters that
// differ, an erase for a run of blanks, and the character's UTF-8 bytes.
inline std::size_t Digits(int n) { return std::to_string(n).size(); }

inline std::size_t ColourParam(int colour, bool background) {
  if (colour < 0) return 2;                // 39 / 49
  if (colour < 8) return 2;                // 3x / 4x
  if (colour < 16) return background ? 3 : 2;  // 10x / 9x
  return 5 + Digits(colour);               // 38;5;n
}

inline std::size_t RenditionCost(const VtCell& pen, const VtCell& cell) {
  std::vector<std::size_t> params;
  bool reset = (pen.bold && !cell.bold) || (pen.blink && !cell.blink) || (pen.reverse && !cell.reverse) ||
               (pen.underline && !cell.underline);
  if (reset) params.push_back(0);  // "CSI ; ... m": an empty first parameter resets
  VtCell from = reset ? VtCell{} : pen;
  if (cell.bold && !from.bold) params.push_back(1);
  if (cell.blink && !from.blink) params.push_back(1);
  if (cell.reverse && !from.reverse) params.push_back(1);
  if (cell.underline && !from.underline) params.push_back(1);
  if (cell.fg != from.fg) params.push_back(ColourParam(cell.fg, false));
  if (cell.bg != from.bg) params.push_back(ColourParam(cell.bg, true));
  if (params.empty()) return 0;
  std::size_t n = 3 + params.size() - 1;  // ESC [ ... m and the separators
  for (std::size_t p : params) n += p;
  return n;
}

inline std::size_t FewestBytes(const VtScreen& before, const VtScreen& after, std::size_t* changedCells = nullptr) {
  std::size_t total = 0, changed = 0;
  VtCell pen = before.Pen();
  int row = before.Row(), col = before.Col();
  auto differs = [&](int r, int c) { return !LooksAlike(before.At(r, c), after.At(r, c)); };
  // What a cell costs from a pen; the pen a blank leaves its foreground to.
  auto drawnCost = [&](const VtCell& cell, VtCell& p) {
    VtCell want = cell;
    if (cell.text == " " && !cell.reverse && !cell.underline) {
      want.fg = p.fg;
      want.bold = p.bold;
      want.blink = p.blink;
    }
    std::size_t n = RenditionCost(p, want) + cell.text.size();
    p = want;
    return n;
  };
  for (int r = 0; r < after.Rows(); ++r) {
    for (int c = 0; c < after.Cols(); ++c) {
      if (!differs(r, c)) continue;
      ++changed;
      if (!(row == r && col == c)) {
        std::size_t move = row == r ? 3 + Digits(c + 1) : 4 + Digits(r + 1) + Digits(c + 1);
        if (row == r && col < c) {
          VtCell p = pen;
          std::size_t resend = 0;
          for (int k = col; k < c && resend < move; ++k) resend += drawnCost(after.At(r, k), p);
          if (resend < move) {
            move = resend;
            pen = p;
          }
        }
        total += move;
      }
      // A run of the same blank: an erase (the cursor stays).
      const VtCell& cell = after.At(r, c);
      int run = 1;
      while (c + run < after.Cols() && after.At(r, c + run).text == " " && cell.text == " " &&
             after.At(r, c + run).bg == cell.bg && !after.At(r, c + run).reverse && !cell.reverse)
        ++run;
      int lastChanged = c;
      for (int k = c; k < c + run; ++k)
        if (differs(r, k)) lastChanged = k;
      run = lastChanged - c + 1;
      if (run > 3 && 3 + Digits(run) < static_cast<std::size_t>(run)) {
        VtCell want = cell;
        want.fg = pen.fg;
        total += RenditionCost(pen, want) + 3 + Digits(run);
        pen = want;
        for (int k = c + 1; k < c + run; ++k) changed += differs(r, k) ? 1 : 0;
        row = r;
        col = c;  // the cursor stays where the erase began
        c += run - 1;
        continue;
      }
      total += drawnCost(cell, pen);
      row = r;
      col = c + 1;
    }
  }
  if (changedCells != nullptr) *changedCells = changed;
  return total;
}

}  // namespace velt::bench
