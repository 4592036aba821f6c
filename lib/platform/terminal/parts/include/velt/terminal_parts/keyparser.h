// Turns the bytes a terminal sends into the key codes of the DOS keyboard
// (one byte, or 0 and a scan code for an extended key) and into mouse
// events.  A push parser: bytes go in one at a time as they arrive, and the
// caller says when the escape delay has run out, so a lone Esc can be told
// from the start of a key sequence without any clock in here.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace velt::term {

// One mouse report of the terminal, in 0-based cells of the terminal.
struct MouseEvent {
  enum class Kind { Press, Release, Motion, WheelUp, WheelDown };
  Kind kind = Kind::Motion;
  int button = 0;  // 0 left, 1 middle, 2 right; -1 on a release naming no button
  int row = 0;
  int col = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The terminal's answers to the questions the program asks it.
enum class Reply {
  KeyFlags,           // "CSI ? flags u": the kitty keyboard protocol is known
  DeviceAttributes,   // "CSI ? ... c": the primary device attributes
};

struct InputEvent {
  enum class Kind { Key, Mouse, Reply };
  Kind kind = Kind::Key;
  std::string code;  // Key: the DOS key code
  MouseEvent mouse;  // Mouse
  Reply reply = Reply::DeviceAttributes;  // Reply
};

// The DOS key code of a key in the kitty keyboard protocol's form
// "CSI code[:shifted[:base]] ; modifiers[:event] ; text u" (the part
// between "CSI" and "u"), "" for a key the suite has no code for or a key
// let go.
std::string KittyKeyCode(std::string_view body);

// The escape delay in milliseconds an ESCDELAY text asks for (as every
// terminal program reads it), at most a longest one; the usual delay when
// the text is missing or no number.
inline constexpr int kUsualEscapeDelayMs = 25;
inline constexpr int kLongestEscapeDelayMs = 10000;
int EscapeDelayFrom(const char* text);

// The DOS key code of Alt and the character b (0 and the Alt scan code, a
// blank for Alt+Space), "" when that is no key of the DOS keyboard.
std::string AltKeyCode(unsigned char b);

// The code page 437 byte (128..255) showing a character, 0 when none does.
unsigned char Cp437FromUnicode(char32_t c);

class KeyParser {
 public:
  void Feed(unsigned char byte);
  void Feed(std::string_view bytes) {
    for (char b : bytes) Feed(static_cast<unsigned char>(b));
  }
  // The escape delay ran out with a sequence begun: a lone Esc is the Esc
  // key; a sequence cut short gives its Esc and the characters after it.
  void Timeout();
  // A sequence has begun and is not complete yet.
  bool Pending() const { return state_ != State::Ground; }

  bool HasEvent() const { return !events_.empty(); }
  InputEvent Take();

  // A whole sequence of the terminal's own description (terminfo) that
  // stands for a key code; looked up before the built-in forms.
  void AddSequence(const std::string& sequence, const std::string& code);

  // A terminal of a one-byte character set other than UTF-8: a byte from
  // 128 on is the code page 437 byte the table gives for it (0: no key).
  void UseOneByteCharacters(const std::array<unsigned char, 128>& table) {
    oneByte_ = true;
    high_ = table;
  }

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, X10Mouse, Utf8, Discard };

  void Ground(unsigned char b);
  void Key(const std::string& code);
  void Mouse(int buttonCode, int col1, int row1, bool sgrRelease, bool sgr);
  void Answer(Reply reply);
  bool TakeSequence(std::string& seq, bool& alt);
  void FinishCsi();
  void FinishSs3();
  void GiveBackTyped();
  void Abandon(unsigned char b);  // a byte that cannot continue the sequence
  void Reset();

  State state_ = State::Ground;
  bool alt_ = false;  // Esc Esc: the sequence that follows is Alt + that key
  std::string seq_;   // the sequence so far, from its Esc
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  std::deque<InputEvent> events_;
  std::map<std::string, std::string> known_;
  bool oneByte_ = false;
  std::array<unsigned char, 128> high_{};
};

}  // namespace velt::term
