#include "velt/counter/weight.h"

#include <algorithm>

#include "velt/lib/display.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"
#include "velt/lib/windows.h"

namespace velt {

namespace {

constexpr const char* kDefaultWeight = "150";
constexpr int kFieldRow = 12;

// The field of one mode: where it stands, how long it may grow, the step
// of Up and Down.
struct WeightField {
  int col;
  int maxLen;
  double step;
};
constexpr WeightField kPoundField{46, 3, 1};
constexpr WeightField kKiloField{45, 5, 0.5};

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text a field holds as the weight of the mode it is in: blanks
// dropped; a field that also holds a "/" or a second point counts as the
// number it starts with.  Empty when the field holds no digit.
std::string AcceptedText(const std::string& field) {
  std::string text = WithoutBlanks(field);
  if (!HasDigit(text)) return "";
  return IsPlainDecimal(text) ? text : DecimalText(NumericValue(text));
}

void DrawWindows(CounterState& st, bool kilos, const std::string& date) {
  Console& con = st.con;
  OpenWindow(con, 10, 21, 7, 40, PairAttr(con, 4, 1), 4, 1, 1);
  WriteTitle(con, 2, "[ Enter your weight " + st.UserName + "? ]");
  WriteCentered(con, 2, kilos ? "Weight = _____________kg " : "Weight = _______________ ");
  WriteCentered(con, 4, "Date = " + date);
  WriteCentered(con, 5, "[ Press <ENTER> or <ESC> to return ]");

  OpenWindow(con, 15, 17, 6, 50, PairAttr(con, 0, 2), 4, 1, 1);
  if (con.mouseActive) {
    WriteCentered(con, 2, "    PUSH mouse  forward to increase Weight");
    WriteCentered(con, 3, "    PULL mouse backward to decrease Weight");
  } else if (kilos) {
    WriteCentered(con, 2, "    +   to increase Weight by + 0.5 kg.");
    WriteCentered(con, 3, "    -   to decrease Weight by - 0.5 kg.");
  } else {
    WriteCentered(con, 2, "    +   to increase Weight by + 1 lb.");
    WriteCentered(con, 3, "    -   to decrease Weight by - 1 lb.");
  }
  WriteCentered(con, 4, "    or enter weight with keyboard.   ");
  WriteCentered(con, 5, con.mouseActive ? "[ Left button to accept, Right to cancel ]"
                                        : "[ Press <ENTER> to accept or <ESC> to cancel ]");
}

}  // namespace

void EnterWeight(CounterState& st, std::string& weight, const std::string& date) {
  Console& con = st.con;
  const bool kilos = KilogramMode();
  const WeightField f = kilos ? kKiloField : kPoundField;
  if (WithoutBlanks(weight).empty()) weight = kDefaultWeight;
  std::string text = TrimLeading(kilos ? PoundsToKilograms(weight) : weight);
  const std::string starting = text;

  DrawWindows(st, kilos, date);
  SetTextPair(con, 7, 1);
  // Cells the field has covered so far: a text that shrinks is wiped
  // over the whole of what it showed.
  int shown = std::max(f.maxLen, static_cast<int>(text.size()));
  auto redraw = [&] {
    shown = std::max(shown, static_cast<int>(text.size()));
    PrintAt(con, kFieldRow, f.col, text + std::string(static_cast<std::size_t>(shown) - text.size(), ' '));
  };
  PrintAt(con, kFieldRow, f.col, text);

  int pos = 1;
  bool insert = false;
  bool accepted = false;
  for (;;) {
    ShowCursorAt(con, kFieldRow, f.col + pos - 1);
    KeyPair k = WaitForAnyKeyOrMouse(con);
    const int len = static_cast<int>(text.size());
    const unsigned char key = k.key;
    if (key == keys::Enter) {
      accepted = true;
      break;
    }
    if (key == keys::Esc) break;
    if ((key == 0 && k.scan == keys::Up) || key == '+' || (key == 0 && k.scan == keys::Down) || key == '-') {
      const bool up = key == '+' || (key == 0 && k.scan == keys::Up);
      double value = NumericValue(text) + (up ? f.step : -f.step);
      if (value < 0) continue;
      text = DecimalText(value);
      pos = 1;
      redraw();
      continue;
    }
    if (key >= '.' && key <= '9') {
      const char c = static_cast<char>(key);
      if (insert) {
        if (len < f.maxLen) {
          text.insert(static_cast<std::size_t>(std::min(pos - 1, len)), 1, c);
          ++pos;
        }
      } else if (pos <= f.maxLen) {
        if (pos <= len) text[static_cast<std::size_t>(pos - 1)] = c;
        else text += c;
        ++pos;
      }
      redraw();
      continue;
    }
    if (key == keys::Backspace) {
      if (pos > 1 && pos - 1 <= len) {
        text.erase(static_cast<std::size_t>(pos - 2), 1);
        --pos;
      }
      redraw();
      continue;
    }
    if (key != 0) continue;
    switch (k.scan) {
      case keys::Del:
        if (pos <= len) text.erase(static_cast<std::size_t>(pos - 1), 1);
        break;
      case keys::Ins: insert = !insert; break;
      case keys::Home: pos = 1; break;
      case keys::End: pos = std::max(1, std::min(len + 1, f.maxLen)); break;
      case keys::Left: if (pos > 1) --pos; break;
      case keys::Right:
        if (pos < f.maxLen) {
          if (pos > len) text += ' ';
          ++pos;
        }
        break;
      case keys::CtrlEnd:
        text.clear();
        pos = 1;
        break;
      default: continue;
    }
    redraw();
  }

  if (accepted) {
    PrintAt(con, kFieldRow, f.col, text);
    // A field emptied, or left with no digit in it, keeps the weight the
    // day had: the day header must hold a weight the suite can read.
    std::string typed = AcceptedText(text);
    if (!typed.empty()) weight = kilos ? PoundsOfKilogramField(typed, weight) : typed;
  } else {
    PrintAt(con, kFieldRow, f.col, std::string(text.size(), ' '));
    PrintAt(con, kFieldRow, f.col, starting);
  }
  PauseParked(con, 0.25);
  CloseWindow(con);
  CloseWindow(con);
}

}  // namespace velt
