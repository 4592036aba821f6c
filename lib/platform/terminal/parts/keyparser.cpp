#include "velt/terminal_parts/keyparser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "velt/platform/cp437.h"

namespace velt::term {

namespace {

constexpr unsigned char kEsc = 0x1b;
// A sequence longer than this is no key of any terminal: it is dropped.
constexpr std::size_t kLongestSequence = 32;

// The keys that reach the suite as extended codes, and their scan codes
// plain, with Shift, with Ctrl and with Alt, as the DOS keyboard gave them.
enum class Named { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };
struct ScanCodes {
  int plain, shift, ctrl, alt;
};
constexpr std::array<ScanCodes, 10> kMotionScans = {{
    {72, 72, 141, 152},   // Up
    {80, 80, 145, 160},   // Down
    {75, 75, 115, 155},   // Left
    {77, 77, 116, 157},   // Right
    {71, 71, 119, 151},   // Home
    {79, 79, 117, 159},   // End
    {73, 73, 132, 153},   // PgUp
    {81, 81, 118, 161},   // PgDn
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
}};

// Modifier bits of the terminal's modifier parameter (its value minus 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

ScanCodes FunctionScans(int n) {  // n = 1..12
  if (n <= 10) return {58 + n, 83 + n, 93 + n, 103 + n};
  if (n == 11) return {133, 135, 137, 139};
  return {134, 136, 138, 140};
}

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

std::string Pick(const ScanCodes& s, int mods) {
  if (mods & kCtrl) return Extended(s.ctrl);
  if (mods & (kAlt | kMeta)) return Extended(s.alt);
  if (mods & kShift) return Extended(s.shift);
  return Extended(s.plain);
}

std::string NamedCode(Named k, int mods) { return Pick(kMotionScans[static_cast<std::size_t>(k)], mods); }
std::string FunctionCode(int n, int mods) { return Pick(FunctionScans(n), mods); }

// "1;5" -> {1, 5}; an empty field counts as 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      out.push_back(value);
      value = 0;
      any = true;
    }
  }
  if (any) out.push_back(value);
  return out;
}

// The modifier bits of a parameter list whose second entry is the
// terminal's modifier value (1 + bits).
int ModifiersOf(const std::vector<int>& p, std::size_t index = 1) {
  if (p.size() <= index || p[index] < 2) return 0;
  return (p[index] - 1) & 15;
}

// The number of "CSI n ~": the keys of the VT220 keypad and its function
// keys (with the rxvt forms 7 and 8 for Home and End).
std::string TildeCode(int n, int mods) {
  switch (n) {
    case 1: case 7: return NamedCode(Named::Home, mods);
    case 2: return NamedCode(Named::Ins, mods);
    case 3: return NamedCode(Named::Del, mods);
    case 4: case 8: return NamedCode(Named::End, mods);
    case 5: return NamedCode(Named::PgUp, mods);
    case 6: return NamedCode(Named::PgDn, mods);
    case 11: case 12: case 13: case 14: case 15: return FunctionCode(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return FunctionCode(n - 11, mods);
    case 23: case 24: return FunctionCode(n - 12, mods);
    default: return "";
  }
}

// The final letter shared by "CSI 1;m X" and "SS3 X".
std::string LetterCode(char final, int mods) {
  switch (final) {
    case 'A': return NamedCode(Named::Up, mods);
    case 'B': return NamedCode(Named::Down, mods);
    case 'C': return NamedCode(Named::Right, mods);
    case 'D': return NamedCode(Named::Left, mods);
    case 'H': return NamedCode(Named::Home, mods);
    case 'F': return NamedCode(Named::End, mods);
    case 'P': return FunctionCode(1, mods);
    case 'Q': return FunctionCode(2, mods);
    case 'R': return FunctionCode(3, mods);
    case 'S': return FunctionCode(4, mods);
    default: return "";
  }
}

// The numbers of one field of a kitty key report, split at ":"; an empty
// part counts as 0.
std::vector<int> SubParameters(std::string_view field) {
  std::vector<int> out;
  int value = 0;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      if (value < 10000000) value = value * 10 + (c - '0');
    } else if (c == ':') {
      out.push_back(value);
      value = 0;
    }
  }
  out.push_back(value);
  return out;
}

// The keypad keys, which the protocol reports by numbers of their own:
// what each is on the DOS keyboard (with Num Lock for the digits).
std::string KeypadCode(int key, int mods) {
  static constexpr std::string_view kText = "0123456789./*-+\r=,";
  if (key >= 57399 && key <= 57416) return std::string(1, kText[static_cast<std::size_t>(key - 57399)]);
  switch (key) {
    case 57417: return NamedCode(Named::Left, mods);
    case 57418: return NamedCode(Named::Right, mods);
    case 57419: return NamedCode(Named::Up, mods);
    case 57420: return NamedCode(Named::Down, mods);
    case 57421: return NamedCode(Named::PgUp, mods);
    case 57422: return NamedCode(Named::PgDn, mods);
    case 57423: return NamedCode(Named::Home, mods);
    case 57424: return NamedCode(Named::End, mods);
    case 57425: return NamedCode(Named::Ins, mods);
    case 57426: return NamedCode(Named::Del, mods);
    default: return "";  // keypad 5 (Begin) and the rest
  }
}

// Ctrl and a character: the control code the DOS keyboard gave for it.
std::string ControlCode(char32_t c) {
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 1));
  if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 1));
  switch (c) {
    case '[': return "\x1b";
    case '\\': return "\x1c";
    case ']': return "\x1d";
    case '6': case '^': return "\x1e";
    case '-': case '_': return "\x1f";
    default: return "";
  }
}

}  // namespace

std::string KittyKeyCode(std::string_view body) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    std::size_t semi = body.find(';', at);
    fields.push_back(body.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at));
    if (semi == std::string_view::npos) break;
    at = semi + 1;
  }
  std::vector<int> key = SubParameters(fields[0]);
  std::vector<int> modifiers = fields.size() > 1 ? SubParameters(fields[1]) : std::vector<int>{1};
  if (modifiers.size() > 1 && modifiers[1] == 3) return "";  // a key let go
  int bits = modifiers[0] > 1 ? modifiers[0] - 1 : 0;
  // Shift, Alt and Ctrl; Super and Meta count as Alt.  The lock keys
  // change nothing here.
  int mods = (bits & (kShift | kAlt | kCtrl)) | ((bits & (8 | 32)) ? kAlt : 0);
  int code = key[0];
  bool alt = (mods & kAlt) != 0, ctrl = (mods & kCtrl) != 0, shift = (mods & kShift) != 0;
  switch (code) {
    case 27: return "\x1b";
    case 13: return alt ? Extended(28) : "\r";
    case 9:
      if (shift) return Extended(15);
      if (alt) return Extended(165);
      if (ctrl) return Extended(148);
      return "\t";
    case 127: case 8:
      if (alt) return Extended(14);
      return ctrl ? "\x7f" : "\b";
    default: break;
  }
  if (code >= 57344) return KeypadCode(code, mods);  // the protocol's own key numbers
  if (code < 32) return "";
  char32_t c = static_cast<char32_t>(code);
  if (shift && key.size() > 1 && key[1] > 0) c = static_cast<char32_t>(key[1]);  // the key's shifted character
  else if (shift && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
  if (alt) return c < 0x80 ? AltKeyCode(static_cast<unsigned char>(c)) : "";
  if (ctrl) return ControlCode(c);
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  unsigned char cp = Cp437FromUnicode(c);
  return cp != 0 ? std::string(1, static_cast<char>(cp)) : "";
}

int EscapeDelayFrom(const char* text) {
  if (text == nullptr || *text == '\0') return kUsualEscapeDelayMs;
  int ms = 0;
  const char* end = text + std::strlen(text);
  auto [at, ec] = std::from_chars(text, end, ms);
  if (ec == std::errc::result_out_of_range && at == end) return kLongestEscapeDelayMs;
  if (ec != std::errc() || at != end || ms < 0) return kUsualEscapeDelayMs;
  return std::min(ms, kLongestEscapeDelayMs);
}

std::string AltKeyCode(unsigned char b) {
  // The keys of the US layout row by row: Alt gives the key's scan code,
  // with or without Shift.
  static constexpr std::string_view kPlain = "qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
  static constexpr std::string_view kShifted = "QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
  static constexpr int kScans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35,
                                   36, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};
  static_assert(kPlain.size() == std::size(kScans) && kShifted.size() == std::size(kScans));
  static constexpr std::string_view kDigits = "1234567890-=";
  static constexpr std::string_view kShiftedDigits = "!@#$%^&*()_+";
  if (std::size_t i = kPlain.find(static_cast<char>(b)); i != std::string_view::npos) return Extended(kScans[i]);
  if (std::size_t i = kShifted.find(static_cast<char>(b)); i != std::string_view::npos) return Extended(kScans[i]);
  if (std::size_t i = kDigits.find(static_cast<char>(b)); i != std::string_view::npos) return Extended(120 + static_cast<int>(i));
  if (std::size_t i = kShiftedDigits.find(static_cast<char>(b)); i != std::string_view::npos)
    return Extended(120 + static_cast<int>(i));
  switch (b) {
    case ' ': return " ";  // Alt+Space gives the blank
    case '\r': case '\n': return Extended(28);
    case 0x7f: case 0x08: return Extended(14);
    case '\t': return Extended(165);
    default: return "";
  }
}

unsigned char Cp437FromUnicode(char32_t c) {
  static const std::map<char32_t, unsigned char> table = [] {
    std::map<char32_t, unsigned char> t;
    for (int b = 128; b < 256; ++b) t.emplace(kCp437[static_cast<std::size_t>(b)], static_cast<unsigned char>(b));
    return t;
  }();
  auto it = table.find(c);
  return it == table.end() ? 0 : it->second;
}

InputEvent KeyParser::Take() {
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void KeyParser::AddSequence(const std::string& sequence, const std::string& code) {
  if (sequence.size() >= 2 && static_cast<unsigned char>(sequence[0]) == kEsc) known_[sequence] = code;
}

void KeyParser::Reset() {
  state_ = State::Ground;
  alt_ = false;
  seq_.clear();
}

void KeyParser::Key(const std::string& code) {
  if (code.empty()) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.code = code;
  events_.push_back(std::move(e));
}

void KeyParser::Feed(unsigned char b) {
  switch (state_) {
    case State::Ground:
      Ground(b);
      return;

    case State::Escape:
      if (b == '[') {
        seq_ += '[';
        state_ = State::Csi;
      } else if (b == 'O') {
        seq_ += 'O';
        state_ = State::Ss3;
      } else if (b == kEsc) {
        // Esc Esc starts an Alt key of the terminals that send Alt as a
        // leading Esc; a third Esc gives the first as a key of its own.
        if (alt_) Key("\x1b");
        alt_ = true;
      } else {
        // Esc and a character within the escape delay: the terminal's form
        // of Alt and that key.  A character of no Alt key is itself; a
        // control character of none is no key at all.
        bool twice = alt_;
        Reset();
        if (twice) Key("\x1b");
        if (std::string code = AltKeyCode(b); !code.empty()) Key(code);
        else if (b >= 0x80) Ground(b);
      }
      return;

    case State::Csi:
      if (seq_.size() == 2 && b == 'M') {  // "CSI M b x y": the classic mouse report
        seq_ += 'M';
        state_ = State::X10Mouse;
      } else if (seq_.size() == 2 && b == '[') {  // "CSI [ A".."E": linux console F1..F5
        seq_ += '[';
        state_ = State::LinuxFunction;
      } else if (b >= 0x40 && b <= 0x7e) {
        seq_ += static_cast<char>(b);
        FinishCsi();
      } else if (b == '$' && seq_.size() > 2) {  // rxvt: "CSI n $" is Shift + key n
        seq_ += '$';
        FinishCsi();
      } else if (b >= 0x20 && b <= 0x3f) {
        seq_ += static_cast<char>(b);
        if (seq_.size() > kLongestSequence) {
          Reset();
          state_ = State::Discard;
        }
      } else {
        Abandon(b);
      }
      return;

    case State::Ss3:
      if (b >= 0x40 && b <= 0x7e) {
        seq_ += static_cast<char>(b);
        FinishSs3();
      } else if (b >= 0x30 && b <= 0x3f && seq_.size() < 8) {
        seq_ += static_cast<char>(b);
      } else {
        Abandon(b);
      }
      return;

    case State::LinuxFunction:
      seq_ += static_cast<char>(b);
      if (auto it = known_.find(seq_); it != known_.end()) {
        Key(it->second);
      } else if (b >= 'A' && b <= 'E') {
        Key(FunctionCode(b - 'A' + 1, alt_ ? kAlt : 0));
      }
      Reset();
      return;

    case State::X10Mouse:
      seq_ += static_cast<char>(b);
      if (seq_.size() == 6) {
        auto at = [&](std::size_t i) { return static_cast<unsigned char>(seq_[i]) - 32; };
        if (alt_) Key("\x1b");
        Mouse(at(3), at(4), at(5), false, false);
        Reset();
      }
      return;

    case State::Discard:  // the rest of an overlong sequence, up to its final byte
      if (b == kEsc) {
        state_ = State::Ground;
        Ground(b);
      } else if (b >= 0x40 && b <= 0x7e) {
        state_ = State::Ground;
      } else if (b < 0x20) {
        state_ = State::Ground;
        Ground(b);
      }
      return;

    case State::Utf8:
      if ((b & 0xc0) != 0x80) {  // not a continuation byte: the character is broken
        state_ = State::Ground;
        Ground(b);
        return;
      }
      utf8Value_ = (utf8Value_ << 6) | (b & 0x3f);
      if (--utf8Left_ == 0) {
        state_ = State::Ground;
        if (unsigned char cp = Cp437FromUnicode(utf8Value_); cp != 0) Key(std::string(1, static_cast<char>(cp)));
      }
      return;
  }
}

void KeyParser::Ground(unsigned char b) {
  if (b == kEsc) {
    state_ = State::Escape;
    alt_ = false;
    seq_.assign(1, static_cast<char>(kEsc));
    return;
  }
  if (b >= 0x80 && oneByte_) {
    if (unsigned char cp = high_[b - 0x80]; cp != 0) Key(std::string(1, static_cast<char>(cp)));
    return;
  }
  if (b >= 0x80) {
    // The lead byte of a UTF-8 character; the character becomes its code
    // page 437 byte when the code page has it, and is dropped otherwise.
    if (b >= 0xc2 && b <= 0xdf) { utf8Left_ = 1; utf8Value_ = b & 0x1f; }
    else if (b >= 0xe0 && b <= 0xef) { utf8Left_ = 2; utf8Value_ = b & 0x0f; }
    else if (b >= 0xf0 && b <= 0xf4) { utf8Left_ = 3; utf8Value_ = b & 0x07; }
    else return;
    state_ = State::Utf8;
    return;
  }
  switch (b) {
    case 0x00: return;                   // Ctrl+Space: no key of the suite
    case '\r': case '\n': Key("\r"); return;
    case 0x7f: case 0x08: Key("\b"); return;
    default: Key(std::string(1, static_cast<char>(b))); return;
  }
}

// A sequence begun that is no sequence: what was typed is Esc (twice
// after Esc Esc), then the bytes after it, each as typed.
void KeyParser::GiveBackTyped() {
  std::string rest = seq_.substr(1);
  bool twice = alt_;
  Reset();
  Key("\x1b");
  if (twice) Key("\x1b");
  for (char c : rest) Ground(static_cast<unsigned char>(c));
}

// A byte that cannot continue the sequence begun: what was typed, then
// whatever the byte starts.
void KeyParser::Abandon(unsigned char b) {
  GiveBackTyped();
  Feed(b);
}

void KeyParser::Timeout() {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
    case State::Csi:
    case State::Ss3: {
      // "Esc [" and "Esc O" with nothing after them are Alt+[ and Alt+O.
      if (seq_ == "\x1b[" || seq_ == "\x1bO") {
        bool twice = alt_;
        std::string code = AltKeyCode(static_cast<unsigned char>(seq_[1]));
        Reset();
        if (twice) Key("\x1b");
        Key(code);
        return;
      }
      GiveBackTyped();
      return;
    }
    case State::LinuxFunction:
    case State::X10Mouse:
    case State::Utf8:
    case State::Discard:
      Reset();  // a report or character cut short means nothing
      return;
  }
}

// Takes the finished sequence and whether Alt came before it, and gives
// the key at once when the terminal's description names the sequence.
bool KeyParser::TakeSequence(std::string& seq, bool& alt) {
  alt = alt_;
  seq = seq_;
  Reset();
  auto it = known_.find(seq);
  if (it == known_.end()) return false;
  Key(it->second);
  return true;
}

void KeyParser::FinishCsi() {
  bool alt = false;
  std::string seq;
  if (TakeSequence(seq, alt)) return;
  char final = seq.back();
  std::string_view body(seq);
  body = body.substr(2, body.size() - 3);  // between "ESC [" and the final byte
  char marker = body.empty() ? 0 : body.front();
  bool privateMarker = marker == '<' || marker == '?' || marker == '>' || marker == '=';
  std::vector<int> p = Parameters(privateMarker ? body.substr(1) : body);

  // Mouse reports: SGR "CSI < b;x;y M|m" and urxvt "CSI b;x;y M".
  if (marker == '<' && (final == 'M' || final == 'm') && p.size() == 3) {
    if (alt) Key("\x1b");
    Mouse(p[0], p[1], p[2], final == 'm', true);
    return;
  }
  if (!privateMarker && final == 'M' && p.size() == 3) {
    if (alt) Key("\x1b");
    Mouse(p[0] - 32, p[1], p[2], false, false);
    return;
  }
  if (privateMarker) {  // answers to queries, never keys
    if (marker == '?' && final == 'u') Answer(Reply::KeyFlags);
    if (marker == '?' && final == 'c') Answer(Reply::DeviceAttributes);
    return;
  }
  if (final == 'u') {  // a key in the kitty keyboard protocol's form
    if (alt) Key("\x1b");
    Key(KittyKeyCode(body));
    return;
  }

  int mods = ModifiersOf(p) | (alt ? kAlt : 0);
  std::string code;
  switch (final) {
    case '~': code = p.empty() ? "" : TildeCode(p[0], mods); break;
    case '^': code = p.empty() ? "" : TildeCode(p[0], mods | kCtrl); break;         // rxvt Ctrl
    case '$': code = p.empty() ? "" : TildeCode(p[0], mods | kShift); break;        // rxvt Shift
    case '@': code = p.empty() ? "" : TildeCode(p[0], mods | kCtrl | kShift); break;
    case 'Z': code = Extended(15); break;                                           // Shift+Tab
    case 'a': case 'b': case 'c': case 'd':                                         // rxvt Shift+arrow
      code = LetterCode(static_cast<char>(final - 'a' + 'A'), mods | kShift);
      break;
    default: code = LetterCode(final, mods); break;
  }
  Key(code);  // anything else (focus reports, paste brackets, keypad 5) is dropped
}

void KeyParser::FinishSs3() {
  bool alt = false;
  std::string seq;
  if (TakeSequence(seq, alt)) return;
  char final = seq.back();
  std::vector<int> p = Parameters(std::string_view(seq).substr(2, seq.size() - 3));
  // "SS3 5 P" (older xterm) or "SS3 1;5 P": the last number is the modifier.
  int mods = (p.empty() ? 0 : ModifiersOf(p, p.size() - 1)) | (alt ? kAlt : 0);
  if (final == 'M') {  // keypad Enter
    Key("\r");
    return;
  }
  if (final >= 'j' && final <= 'y') {  // keypad in application mode
    static constexpr char kKeypad[] = "*+,-./0123456789";
    Key(std::string(1, kKeypad[final - 'j']));
    return;
  }
  if (final == 'X') {
    Key("=");
    return;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl+arrow
    Key(LetterCode(static_cast<char>(final - 'a' + 'A'), mods | kCtrl));
    return;
  }
  Key(LetterCode(final, mods));
}

void KeyParser::Answer(Reply reply) {
  InputEvent e;
  e.kind = InputEvent::Kind::Reply;
  e.reply = reply;
  events_.push_back(std::move(e));
}

// buttonCode is the report's button number; col1 and row1 are 1-based.
void KeyParser::Mouse(int buttonCode, int col1, int row1, bool sgrRelease, bool sgr) {
  if (buttonCode < 0 || (buttonCode & 128)) return;  // the extra buttons 8..11
  MouseEvent m;
  m.row = row1 - 1;
  m.col = col1 - 1;
  int low = buttonCode & 3;
  if (buttonCode & 64) {
    if (sgrRelease || low > 1) return;  // horizontal wheel
    m.kind = low == 0 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown;
  } else if (buttonCode & 32) {
    m.kind = MouseEvent::Kind::Motion;
    m.button = low;
  } else if (sgr) {
    m.kind = sgrRelease ? MouseEvent::Kind::Release : MouseEvent::Kind::Press;
    m.button = low;
  } else if (low == 3) {
    m.kind = MouseEvent::Kind::Release;
    m.button = -1;
  } else {
    m.kind = MouseEvent::Kind::Press;
    m.button = low;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = m;
  events_.push_back(std::move(e));
}

}  // namespace velt::term
