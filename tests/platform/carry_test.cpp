// The screen, cursor and typed-ahead keys handed to a program started in
// place.
#include "velt/terminal/carry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace velt::term {
namespace {

ScreenCarry Sample() {
  ScreenCarry c;
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    c.cells[i].ch = static_cast<std::uint8_t>(i % 256);
    c.cells[i].attr = static_cast<std::uint8_t>((i * 7) % 256);
  }
  c.cursorRow = 25;
  c.cursorCol = 80;
  c.cursorVisible = true;
  c.keys = std::string("a\0H\r", 4);
  return c;
}

void ExpectSame(const ScreenCarry& a, const ScreenCarry& b) {
  EXPECT_TRUE(a.cells == b.cells);
  EXPECT_EQ(a.cursorRow, b.cursorRow);
  EXPECT_EQ(a.cursorCol, b.cursorCol);
  EXPECT_EQ(a.cursorVisible, b.cursorVisible);
  EXPECT_EQ(a.keys, b.keys);
}

TEST(ScreenCarry, RoundTripsEveryCellByte) {
  ScreenCarry in = Sample();
  std::string bytes = EncodeCarry(in);
  EXPECT_EQ(bytes.size(), 4000u + 3u + 2u + 4u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2 * 81]), 81u);  // character first, as in video memory
  ScreenCarry out;
  ASSERT_TRUE(DecodeCarry(bytes, out));
  ExpectSame(in, out);
}

// The terminal as the starter left it goes across whole, or not at all.
TEST(ScreenCarry, TheTerminalKeptGoesAcrossWhole) {
  ScreenCarry in = Sample();
  in.terminalKept = true;
  in.termRows = 40;
  in.termCols = 132;
  in.shown.cellsKnown = true;
  in.shown.cells = in.cells;
  in.shown.cells[5].ch = 'Z';
  in.shown.row = 7;
  in.shown.col = -1;
  in.shown.pen.known = true;
  in.shown.pen.attr = 0x1e;
  in.shown.pen.lineDrawing = true;
  in.cursorShown = 0;
  in.mouseOn = true;
  in.keyMode = KeyMode::FlagsSeen;
  in.shellModes = std::string("\x01\x00modes", 7);
  std::string bytes = EncodeCarry(in);
  ScreenCarry out;
  ASSERT_TRUE(DecodeCarry(bytes, out));
  ExpectSame(in, out);
  EXPECT_TRUE(out.terminalKept);
  EXPECT_EQ(out.termRows, 40);
  EXPECT_EQ(out.termCols, 132);
  EXPECT_TRUE(out.shown.cellsKnown);
  EXPECT_TRUE(out.shown.cells == in.shown.cells);
  EXPECT_EQ(out.shown.row, 7);
  EXPECT_EQ(out.shown.col, -1);
  EXPECT_TRUE(out.shown.pen.known);
  EXPECT_EQ(out.shown.pen.attr, 0x1e);
  EXPECT_TRUE(out.shown.pen.lineDrawing);
  EXPECT_EQ(out.cursorShown, 0);
  EXPECT_TRUE(out.mouseOn);
  EXPECT_EQ(out.keyMode, KeyMode::FlagsSeen);
  EXPECT_EQ(out.shellModes, in.shellModes);

  // Cut anywhere in the terminal block: the screen and keys still come
  // across, the terminal counts as not kept.
  for (std::size_t cut : {bytes.size() - 1, bytes.size() - 8, std::size_t{4000 + 3 + 2 + 4 + 3}}) {
    ScreenCarry part;
    ASSERT_TRUE(DecodeCarry(bytes.substr(0, cut), part)) << cut;
    ExpectSame(in, part);
    EXPECT_FALSE(part.terminalKept) << cut;
  }
}

// A kept terminal's description goes across whole (every string, flag,
// number and narrow character in its place), or not at all, and never
// takes the terminal block with it.
TEST(ScreenCarry, TheDescriptionGoesAcrossWhole) {
  ScreenCarry in = Sample();
  in.terminalKept = true;
  in.termRows = 25;
  in.termCols = 80;
  in.shellModes = "modes";
  in.described = true;
  in.settings = "=xterm\n-\n";
  int n = 0;
  ForEachString(in.strings, [&](std::string& text) { text = "\x1b[" + std::to_string(++n) + std::string(1, '\0'); });
  in.strings.autoMargins = true;
  in.strings.eraseInColour = true;
  in.strings.hardCopy = true;
  in.strings.colours = 256;
  in.strings.rowsGiven = 24;
  in.strings.colsGiven = 132;
  for (std::size_t b = 0; b < in.narrow.size(); b += 3) in.narrow[b] = true;
  in.narrow[255] = true;
  std::string bytes = EncodeCarry(in);
  ScreenCarry out;
  ASSERT_TRUE(DecodeCarry(bytes, out));
  EXPECT_TRUE(out.terminalKept);
  EXPECT_TRUE(out.described);
  EXPECT_EQ(out.settings, in.settings);
  EXPECT_TRUE(out.strings == in.strings);
  EXPECT_FALSE(out.strings.wrapGlitch);
  EXPECT_EQ(out.narrow, in.narrow);

  for (std::size_t cut : {bytes.size() - 1, bytes.size() - 40, bytes.size() - 300}) {
    ScreenCarry part;
    ASSERT_TRUE(DecodeCarry(bytes.substr(0, cut), part)) << cut;
    EXPECT_TRUE(part.terminalKept) << cut;
    EXPECT_EQ(part.shellModes, "modes") << cut;
    EXPECT_FALSE(part.described) << cut;
  }
  // Without a kept terminal there is no description to hand on.
  in.terminalKept = false;
  ScreenCarry plain;
  ASSERT_TRUE(DecodeCarry(EncodeCarry(in), plain));
  EXPECT_FALSE(plain.described);
}

// The settings a description was loaded under name every variable it
// depends on, set or not.
TEST(ScreenCarry, DescriptionSettingsFollowTheEnvironment) {
  const char* term = std::getenv("TERM");
  std::string saved = term != nullptr ? term : "";
  ::setenv("TERM", "vt100", 1);
  std::string vt100 = DescriptionSettings();
  ::setenv("TERM", "xterm", 1);
  std::string xterm = DescriptionSettings();
  ::unsetenv("TERM");
  std::string none = DescriptionSettings();
  ::setenv("TERM", "", 1);
  std::string empty = DescriptionSettings();
  if (term != nullptr) ::setenv("TERM", saved.c_str(), 1);
  else ::unsetenv("TERM");
  EXPECT_NE(vt100, xterm);
  EXPECT_NE(none, empty);
  EXPECT_EQ(vt100.rfind("=vt100\n", 0), 0u);
}

TEST(ScreenCarry, ShortOrOddBytesAreHandled) {
  ScreenCarry out = Sample();
  EXPECT_FALSE(DecodeCarry(std::string(3999, 'x'), out));
  ExpectSame(out, Sample());  // unchanged

  // Just the cells: cursor and keys keep their start values.
  ASSERT_TRUE(DecodeCarry(std::string(4000, '\x07'), out));
  EXPECT_EQ(out.cells[0].ch, 7);
  EXPECT_EQ(out.cursorRow, 1);
  EXPECT_FALSE(out.cursorVisible);
  EXPECT_EQ(out.keys, "");

  // A cursor off the screen is not taken.
  std::string bytes = EncodeCarry(Sample());
  bytes[4000] = static_cast<char>(99);
  bytes[4001] = 0;
  ASSERT_TRUE(DecodeCarry(bytes, out));
  EXPECT_EQ(out.cursorRow, 1);
  EXPECT_EQ(out.cursorCol, 1);
}

TEST(ScreenCarry, KeyCodesSplitOnePerKey) {
  std::vector<std::string> expected = {"a", std::string("\0H", 2), "\r", std::string("\0P", 2)};
  EXPECT_EQ(SplitKeyCodes(std::string("a\0H\r\0P", 6)), expected);
  EXPECT_EQ(SplitKeyCodes(std::string("x\0", 2)), std::vector<std::string>{"x"});  // cut short
}

TEST(ScreenCarry, PassesThroughAnOpenDescriptor) {
  ScreenCarry in = Sample();
  int fd = HandCarryOn(in);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the descriptor must stay open across exec";
  ASSERT_NE(std::getenv(kScreenFdVariable), nullptr);
  EXPECT_EQ(std::string(std::getenv(kScreenFdVariable)), std::to_string(fd));

  ScreenCarry out;
  ASSERT_TRUE(TakeCarry(out));
  ExpectSame(in, out);
  EXPECT_EQ(std::getenv(kScreenFdVariable), nullptr);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed once read";
  EXPECT_FALSE(TakeCarry(out));  // nothing the second time
}

TEST(ScreenCarry, ANumberThatNamesNoScreenIsLeftAlone) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ScreenCarry out;
  for (std::string value : {std::to_string(p[0]), std::string("12abc"), std::string(""), std::string("1")}) {
    setenv(kScreenFdVariable, value.c_str(), 1);
    EXPECT_FALSE(TakeCarry(out)) << value;
    EXPECT_EQ(std::getenv(kScreenFdVariable), nullptr) << value;
  }
  EXPECT_NE(fcntl(p[0], F_GETFD), -1) << "a descriptor that is no screen is not closed";
  close(p[0]);
  close(p[1]);
}

}  // namespace
}  // namespace velt::term
