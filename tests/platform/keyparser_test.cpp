// The terminal's key sequences as the suite's DOS key codes, and mouse
// reports kept apart from the keys.
#include "velt/terminal_parts/keyparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velt::term {
namespace {

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Feeds the bytes one at a time, as they may arrive, and collects the keys;
// a mouse report shows as "<mouse>", an answer to a question as "<reply>".
std::vector<std::string> Parse(KeyParser& p, const std::string& bytes, bool timeout = true) {
  p.Feed(bytes);
  if (timeout) p.Timeout();
  std::vector<std::string> out;
  while (p.HasEvent()) {
    InputEvent e = p.Take();
    out.push_back(e.kind == InputEvent::Kind::Key     ? e.code
                  : e.kind == InputEvent::Kind::Mouse ? "<mouse>"
                                                      : "<reply>");
  }
  return out;
}

std::vector<std::string> Parse(const std::string& bytes) {
  KeyParser p;
  return Parse(p, bytes);
}

std::string Show(const std::vector<std::string>& codes) {
  std::string s;
  for (const std::string& c : codes) {
    s += "[";
    for (unsigned char b : c) s += std::to_string(b) + " ";
    s += "]";
  }
  return s;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> codes;
};

TEST(KeyParser, TerminalSequencesGiveTheDosKeyCodes) {
  const std::vector<Case> cases = {
      // ordinary keys
      {"letter", "a", {"a"}},
      {"printable run", "x1 ~", {"x", "1", " ", "~"}},
      {"Enter as CR", "\r", {"\r"}},
      {"Enter as LF", "\n", {"\r"}},
      {"Backspace as DEL", "\x7f", {"\b"}},
      {"Backspace as BS", "\b", {"\b"}},
      {"Tab", "\t", {"\t"}},
      {"Ctrl+A", "\x01", {"\x01"}},
      {"Ctrl+Space is no key", std::string(1, '\0'), {}},
      // cursor keys, normal and application mode
      {"Up", "\x1b[A", {Ext(72)}},
      {"Down", "\x1b[B", {Ext(80)}},
      {"Right", "\x1b[C", {Ext(77)}},
      {"Left", "\x1b[D", {Ext(75)}},
      {"Up (application)", "\x1bOA", {Ext(72)}},
      {"Left (application)", "\x1bOD", {Ext(75)}},
      {"Shift+Up is Up", "\x1b[1;2A", {Ext(72)}},
      // the editing keys in their xterm, VT220 and rxvt forms
      {"Home CSI H", "\x1b[H", {Ext(71)}},
      {"Home SS3 H", "\x1bOH", {Ext(71)}},
      {"Home 1~", "\x1b[1~", {Ext(71)}},
      {"Home 7~ (rxvt)", "\x1b[7~", {Ext(71)}},
      {"End CSI F", "\x1b[F", {Ext(79)}},
      {"End SS3 F", "\x1bOF", {Ext(79)}},
      {"End 4~", "\x1b[4~", {Ext(79)}},
      {"End 8~ (rxvt)", "\x1b[8~", {Ext(79)}},
      {"PgUp", "\x1b[5~", {Ext(73)}},
      {"PgDn", "\x1b[6~", {Ext(81)}},
      {"Ins", "\x1b[2~", {Ext(82)}},
      {"Del", "\x1b[3~", {Ext(83)}},
      // function keys
      {"F1 SS3", "\x1bOP", {Ext(59)}},
      {"F1 11~", "\x1b[11~", {Ext(59)}},
      {"F1 linux console", "\x1b[[A", {Ext(59)}},
      {"F2 SS3", "\x1bOQ", {Ext(60)}},
      {"F2 12~", "\x1b[12~", {Ext(60)}},
      {"F10", "\x1b[21~", {Ext(68)}},
      {"F12", "\x1b[24~", {Ext(134)}},
      // Ctrl+End
      {"Ctrl+End xterm", "\x1b[1;5F", {Ext(117)}},
      {"Ctrl+End VT220 form", "\x1b[4;5~", {Ext(117)}},
      {"Ctrl+End rxvt", "\x1b[8^", {Ext(117)}},
      {"Ctrl+End old xterm", "\x1bO5F", {Ext(117)}},
      {"Ctrl+Home", "\x1b[1;5H", {Ext(119)}},
      {"Ctrl+Left", "\x1b[1;5D", {Ext(115)}},
      // Alt+F1
      {"Alt+F1 xterm", "\x1b[1;3P", {Ext(104)}},
      {"Alt+F1 as Esc + F1", "\x1b\x1bOP", {Ext(104)}},
      {"Alt+F1 as Esc + 11~ (rxvt)", "\x1b\x1b[11~", {Ext(104)}},
      {"Alt+F1 old xterm", "\x1bO3P", {Ext(104)}},
      {"Alt+F1 VT220 form", "\x1b[11;3~", {Ext(104)}},
      {"Shift+F1", "\x1b[1;2P", {Ext(84)}},
      {"Shift+Tab", "\x1b[Z", {Ext(15)}},
      // the keypad in application mode
      {"keypad Enter", "\x1bOM", {"\r"}},
      {"keypad +", "\x1bOk", {"+"}},
      {"keypad 7", "\x1bOw", {"7"}},
      // Esc
      {"lone Esc after the delay", "\x1b", {"\x1b"}},
      {"Esc Esc", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"three Escs", "\x1b\x1b\x1b", {"\x1b", "\x1b", "\x1b"}},
      // Esc and a character within the delay: the Alt key, as its scan code
      {"Alt+X", "\x1bx", {Ext(45)}},
      {"Alt+Shift+X is Alt+X", "\x1bX", {Ext(45)}},
      {"Alt+Q, top row", "\x1bq", {Ext(16)}},
      {"Alt+A, middle row", "\x1b" "a", {Ext(30)}},
      {"Alt+M, bottom row", "\x1bm", {Ext(50)}},
      {"Alt+1", "\x1b" "1", {Ext(120)}},
      {"Alt+0", "\x1b" "0", {Ext(129)}},
      {"Alt+= and Alt+-", "\x1b=\x1b-", {Ext(131), Ext(130)}},
      {"Alt+Enter", "\x1b\r", {Ext(28)}},
      {"Alt+Backspace", "\x1b\x7f", {Ext(14)}},
      {"Alt+Space is a blank", "\x1b ", {" "}},
      {"Alt and a control character of no Alt key", "\x1b\x01", {}},
      {"Alt and a character beyond ASCII is that character", "\x1b\xc3\xa9", {"\x82"}},
      {"Esc Esc then a letter: Esc, then Alt+Q", "\x1b\x1bq", {"\x1b", Ext(16)}},
      {"Alt+[ alone", "\x1b[", {Ext(26)}},
      {"Alt+O alone", "\x1bO", {Ext(24)}},
      // what a terminal sends that is no key
      {"focus report", "\x1b[I", {}},
      {"device answer", "\x1b[?1;2c", {"<reply>"}},
      {"paste bracket", "\x1b[200~", {}},
      {"keypad 5", "\x1b[E", {}},
      {"overlong sequence, then a key", "\x1b[" + std::string(40, '1') + "~z", {"z"}},
      // typed characters beyond ASCII
      {"e acute", "\xc3\xa9", {"\x82"}},
      {"u umlaut", "\xc3\xbc", {"\x81"}},
      {"light shade", "\xe2\x96\x91", {"\xb0"}},
      {"no-break space", "\xc2\xa0", {"\xff"}},
      {"euro sign: not in the code page", "\xe2\x82\xac", {}},
      {"broken character, then a letter", "\xc3z", {"z"}},
      {"stray continuation byte", "\x80", {}},
      {"emoji: not in the code page", "\xf0\x9f\x98\x80", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Parse(c.bytes)), Show(c.codes)) << c.what;
  }
}

// The forms of the kitty keyboard protocol's "disambiguate escape codes"
// mode: the keys that were ambiguous come as "CSI code ; modifiers u".
TEST(KeyParser, KittyProtocolKeysGiveTheDosKeyCodes) {
  const std::vector<Case> cases = {
      {"Esc", "\x1b[27u", {"\x1b"}},
      {"Esc with a modifier named", "\x1b[27;1u", {"\x1b"}},
      {"Esc pressed, then let go (event types)", "\x1b[27;1:1u\x1b[27;1:3u", {"\x1b"}},
      {"Esc repeated", "\x1b[27;1:2u", {"\x1b"}},
      {"Alt+X", "\x1b[120;3u", {Ext(45)}},
      {"Alt+Shift+X is Alt+X", "\x1b[120:88;4u", {Ext(45)}},
      {"Alt+1", "\x1b[49;3u", {Ext(120)}},
      {"Meta+Q as Alt", "\x1b[113;33u", {Ext(16)}},
      {"Ctrl+A", "\x1b[97;5u", {"\x01"}},
      {"Ctrl+Shift+A", "\x1b[97;6u", {"\x01"}},
      {"Ctrl+[ is Esc", "\x1b[91;5u", {"\x1b"}},
      {"Ctrl+Space is no key", "\x1b[32;5u", {}},
      {"Enter with Alt", "\x1b[13;3u", {Ext(28)}},
      {"Enter with Shift", "\x1b[13;2u", {"\r"}},
      {"Shift+Tab", "\x1b[9;2u", {Ext(15)}},
      {"Ctrl+Tab", "\x1b[9;5u", {Ext(148)}},
      {"Alt+Backspace", "\x1b[127;3u", {Ext(14)}},
      {"Shift+a with its shifted key", "\x1b[97:65;2u", {"A"}},
      {"Shift+a without it", "\x1b[97;2u", {"A"}},
      {"Caps Lock on changes nothing", "\x1b[97;69u", {"\x01"}},
      {"e acute", "\x1b[233u", {"\x82"}},
      {"a character not in the code page", "\x1b[8364u", {}},
      {"keypad 7", "\x1b[57406u", {"7"}},
      {"keypad Enter", "\x1b[57414u", {"\r"}},
      {"keypad +", "\x1b[57413u", {"+"}},
      {"keypad Up", "\x1b[57419u", {Ext(72)}},
      {"keypad Ctrl+End", "\x1b[57424;5u", {Ext(117)}},
      {"keypad 5 (Begin) is no key", "\x1b[57427u", {}},
      {"Caps Lock key alone is no key", "\x1b[57358u", {}},
      {"F13 is no key of the suite", "\x1b[57376u", {}},
      {"the legacy forms stay: Up, F1, F3, Del", "\x1b[A\x1b[P\x1b[13~\x1b[3~", {Ext(72), Ext(59), Ext(61), Ext(83)}},
      {"with text after it", "\x1b[97;5;97u", {"\x01"}},
      {"empty", "\x1b[u", {}},
      {"Esc, then a letter", "\x1b[27uq", {"\x1b", "q"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Parse(c.bytes)), Show(c.codes)) << c.what;
  }
}

// The answers to the key mode question come out as answers, in order,
// between the keys, and are never keys.
TEST(KeyParser, AnswersToTheKeyModeQuestionAreToldApart) {
  KeyParser p;
  p.Feed("a\x1b[?0u\x1b[?62;22cb");
  std::vector<InputEvent> events;
  while (p.HasEvent()) events.push_back(p.Take());
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].code, "a");
  EXPECT_EQ(events[1].kind, InputEvent::Kind::Reply);
  EXPECT_EQ(events[1].reply, Reply::KeyFlags);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Reply);
  EXPECT_EQ(events[2].reply, Reply::DeviceAttributes);
  EXPECT_EQ(events[3].code, "b");
  // Other answers (a cursor report, a secondary attributes answer) are dropped.
  EXPECT_EQ(Show(Parse("\x1b[>1;2;3c\x1b[?5;1R")), Show({}));
}

TEST(KeyParser, EscWaitsForTheDelayBeforeItCounts) {
  KeyParser p;
  EXPECT_TRUE(Parse(p, "\x1b", false).empty());
  EXPECT_TRUE(p.Pending());
  // the rest of the sequence arrives in a later read
  EXPECT_EQ(Show(Parse(p, "[", false)), "");
  EXPECT_EQ(Show(Parse(p, "B", false)), Show({Ext(80)}));
  EXPECT_FALSE(p.Pending());

  // the delay ran out in the middle: what came is Alt+[, then "A"
  EXPECT_EQ(Show(Parse(p, "\x1b[", true)), Show({Ext(26)}));
  EXPECT_EQ(Show(Parse(p, "A", false)), Show({"A"}));
  // ... or further on: Esc, then the characters after it
  EXPECT_EQ(Show(Parse(p, "\x1b[1;", true)), Show({"\x1b", "[", "1", ";"}));
}

TEST(KeyParser, TheTerminalsOwnSequencesComeFirst) {
  KeyParser p;
  p.AddSequence("\x1b[25~", Ext(117));  // a terminal whose Ctrl+End is unusual
  p.AddSequence("\b", Ext(1));          // not an escape sequence: ignored
  EXPECT_EQ(Show(Parse(p, "\x1b[25~")), Show({Ext(117)}));
  EXPECT_EQ(Show(Parse(p, "\b")), Show({"\b"}));
  EXPECT_EQ(Show(Parse(p, "\x1b[A")), Show({Ext(72)}));
}

TEST(KeyParser, MouseReportsAreNoKeys) {
  using K = MouseEvent::Kind;
  struct MouseCase {
    const char* what;
    std::string bytes;
    MouseEvent event;
  };
  auto x10 = [](int b, int col1, int row1) {
    return std::string("\x1b[M") + static_cast<char>(32 + b) + static_cast<char>(32 + col1) +
           static_cast<char>(32 + row1);
  };
  const std::vector<MouseCase> cases = {
      {"SGR left press", "\x1b[<0;10;5M", {K::Press, 0, 4, 9}},
      {"SGR left release", "\x1b[<0;10;5m", {K::Release, 0, 4, 9}},
      {"SGR right press", "\x1b[<2;1;1M", {K::Press, 2, 0, 0}},
      {"SGR motion, no button", "\x1b[<35;11;6M", {K::Motion, 3, 5, 10}},
      {"SGR drag with left", "\x1b[<32;11;7M", {K::Motion, 0, 6, 10}},
      {"SGR wheel up", "\x1b[<64;3;4M", {K::WheelUp, 0, 3, 2}},
      {"SGR wheel down", "\x1b[<65;3;4M", {K::WheelDown, 0, 3, 2}},
      {"SGR far column", "\x1b[<0;300;5M", {K::Press, 0, 4, 299}},
      {"classic left press", x10(0, 10, 5), {K::Press, 0, 4, 9}},
      {"classic release", x10(3, 10, 5), {K::Release, -1, 4, 9}},
      {"classic motion", x10(35, 12, 5), {K::Motion, 3, 4, 11}},
      {"urxvt press", "\x1b[32;10;5M", {K::Press, 0, 4, 9}},
  };
  for (const MouseCase& c : cases) {
    KeyParser p;
    p.Feed(c.bytes);
    ASSERT_TRUE(p.HasEvent()) << c.what;
    InputEvent e = p.Take();
    EXPECT_EQ(e.kind, InputEvent::Kind::Mouse) << c.what;
    EXPECT_EQ(e.mouse, c.event) << c.what << ": kind " << static_cast<int>(e.mouse.kind) << " button "
                                << e.mouse.button << " at " << e.mouse.row << "," << e.mouse.col;
    EXPECT_FALSE(p.HasEvent()) << c.what;
    EXPECT_FALSE(p.Pending()) << c.what;
  }
  // Keys on either side of a report stay keys, in order.
  EXPECT_EQ(Show(Parse("a\x1b[<35;1;1Mb")), Show({"a", "<mouse>", "b"}));
  // A horizontal wheel is nothing.
  EXPECT_TRUE(Parse("\x1b[<66;1;1M").empty());
}


TEST(KeyParser, EscDelayIsTakenFromItsText) {
  struct DelayCase {
    const char* text;
    int ms;
  } cases[] = {{nullptr, 25}, {"", 25}, {"100", 100}, {"0", 0}, {"abc", 25}, {"-5", 25}, {"12ms", 25},
               {"999999", 10000}, {"99999999999999999999", 10000}};
  for (const DelayCase& c : cases) EXPECT_EQ(EscapeDelayFrom(c.text), c.ms) << (c.text ? c.text : "(none)");
}

// A terminal of a one-byte character set (Latin-1, say) sends é as one
// byte, which is no lead byte of UTF-8 there.
TEST(KeyParser, AOneByteCharacterSetGivesItsCodePageBytes) {
  KeyParser p;
  std::array<unsigned char, 128> table{};
  table[0xe9 - 0x80] = 0x82;  // é
  p.UseOneByteCharacters(table);
  EXPECT_EQ(Show(Parse(p, "\xe9" "a")), Show({"\x82", "a"}));
  EXPECT_EQ(Show(Parse(p, "\xa4")), "") << "a character the code page lacks is no key";
  EXPECT_EQ(Show(Parse(p, "\x1b\xe9")), Show({"\x82"})) << "Alt and it: the character itself";
}

}  // namespace
}  // namespace velt::term
