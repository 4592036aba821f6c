/*
 * Packs the screen, the cursor, the waiting keys and, if kept, the terminal's state into bytes,
 * and passes them across exec in an in-memory file whose descriptor number travels in an
 * environment variable. HandCarryOn encodes and writes before the exec; TakeCarry in the started
 * program reads and decodes. The cells, cursor and keys come first, then an optional block marked
 * T, and within its reach an optional one marked D. Decoding keeps the earlier parts when a later
 * one is absent or cut short. Writer and reader must agree on the order and width of each field.
 */
#include "velt/terminal/carry.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace velt::term {

namespace {
// Two bytes a cell, so 2 * 25 * 80 = 4000.
constexpr std::size_t kCellBytes = 2 * kScreenCells;
// The cells and one byte each for the cursor's row, column and visibility.
constexpr std::size_t kHeaderBytes = kCellBytes + 3;
constexpr std::size_t kMostKeys = 256;  // more typed ahead than a keyboard buffer ever held
constexpr std::size_t kMostText = 4096;  // a terminal string, the shell's modes, the settings
constexpr std::size_t kMostDescription = 16384;
// TakeCarry stops reading once it holds this many bytes; two screens are counted because the T
// block may carry the shown cells as well.
constexpr std::size_t kMostCarry = 2 * kHeaderBytes + kMostKeys + kMostText + 64 + kMostDescription;
}  // namespace

namespace {

void PutNumber(std::string& out, int n) {  // -1 .. 65534 in two bytes, low first
  // Adding one makes room for -1 in an unsigned pair: -1 is stored as 0, 0 and 299 as 300, which
  // is the bytes 44, 1.
  unsigned v = static_cast<unsigned>(n + 1) & 0xffff;
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

// Reads the bytes in order; once past the end every read fails.
struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
  // Stays false after the first failure. Failed reads give 0, -1 or an empty text, so a decoder
  // can run through a whole block and test this once at the end.
  bool ok = true;
  bool Take(std::size_t n) {
    ok = ok && at + n <= bytes.size();
    return ok;
  }
  int Byte() {
    if (!Take(1)) return 0;
    return static_cast<unsigned char>(bytes[at++]);
  }
  int Number() {
    if (!Take(2)) return -1;
    int v = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
    at += 2;
    return v - 1;
  }
  std::string_view Text(std::size_t n) {
    if (!Take(n)) return {};
    std::string_view s = bytes.substr(at, n);
    at += n;
    return s;
  }
};

// A text of at most kMostText bytes: its length less one, then its bytes.
void PutText(std::string& out, const std::string& text) {
  std::string_view t = std::string_view(text).substr(0, kMostText);
  // PutNumber adds the one back, so the stored pair is the length itself and an empty text is 0,
  // 0.
  PutNumber(out, static_cast<int>(t.size()) - 1);
  out += t;
}

std::string TakeText(Reader& in) {
  int n = in.Number() + 1;
  // A length PutText could not have written fails the whole block, not just this text, since the
  // place of everything after it is unknown.
  if (n < 0 || n > static_cast<int>(kMostText)) in.ok = false;
  return in.ok ? std::string(in.Text(static_cast<std::size_t>(n))) : std::string();
}

void PutDescription(std::string& out, const ScreenCarry& carry) {
  // Built apart from out, so a block that proves too long leaves not even its marker behind.
  std::string block;
  PutText(block, carry.settings);
  // The texts carry no names: their order is the format, and TakeDescription relies on
  // ForEachString visiting them in the same order.
  ForEachString(carry.strings, [&](const std::string& text) { PutText(block, text); });
  const TermStrings& s = carry.strings;
  block += static_cast<char>((s.autoMargins ? 1 : 0) | (s.wrapGlitch ? 2 : 0) | (s.eraseInColour ? 4 : 0) |
                             (s.hardCopy ? 8 : 0));
  PutNumber(block, s.colours);
  PutNumber(block, s.rowsGiven);
  PutNumber(block, s.colsGiven);
  for (std::size_t b = 0; b < carry.narrow.size(); b += 8) {
    int byte = 0;
    // Eight flags to a byte, lowest bit first: flags 0 and 3 alone give 1 + 8 = 9. The size of
    // narrow must be a multiple of 8.
    for (std::size_t i = 0; i < 8; ++i) byte |= carry.narrow[b + i] ? 1 << i : 0;
    block += static_cast<char>(byte);
  }
  // A description too long to carry is loaded again by the started program.
  if (block.size() > kMostDescription) return;
  out += 'D';
  out += block;
}

bool TakeDescription(Reader& in, ScreenCarry& carry) {
  // Filled apart and moved over only once every read has succeeded, so a damaged block leaves
  // carry untouched.
  ScreenCarry d;
  d.settings = TakeText(in);
  ForEachString(d.strings, [&](std::string& text) { text = TakeText(in); });
  TermStrings& s = d.strings;
  int flags = in.Byte();
  s.autoMargins = (flags & 1) != 0;
  s.wrapGlitch = (flags & 2) != 0;
  s.eraseInColour = (flags & 4) != 0;
  s.hardCopy = (flags & 8) != 0;
  s.colours = std::max(0, in.Number());
  s.rowsGiven = std::max(0, in.Number());
  s.colsGiven = std::max(0, in.Number());
  for (std::size_t b = 0; b < d.narrow.size(); b += 8) {
    int byte = in.Byte();
    for (std::size_t i = 0; i < 8; ++i) d.narrow[b + i] = (byte >> i & 1) != 0;
  }
  if (!in.ok) return false;
  carry.described = true;
  carry.settings = std::move(d.settings);
  carry.strings = std::move(d.strings);
  carry.narrow = d.narrow;
  return true;
}

void PutCells(std::string& out, const CellMemory& cells) {
  for (const Cell& c : cells) {
    out += static_cast<char>(c.ch);
    out += static_cast<char>(c.attr);
  }
}

// The caller makes sure that bytes holds at least kCellBytes; nothing is checked here.
void TakeCells(std::string_view bytes, CellMemory& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i].ch = static_cast<std::uint8_t>(bytes[2 * i]);
    cells[i].attr = static_cast<std::uint8_t>(bytes[2 * i + 1]);
  }
}

}  // namespace

std::string EncodeCarry(const ScreenCarry& carry) {
  std::string out;
  out.reserve(2 * kHeaderBytes + carry.keys.size() + 64);
  PutCells(out, carry.cells);
  out += static_cast<char>(carry.cursorRow);
  out += static_cast<char>(carry.cursorCol);
  out += static_cast<char>(carry.cursorVisible ? 1 : 0);
  // The cut may fall inside a two-byte key code; SplitKeyCodes drops a zero left alone at the end.
  std::string keys = carry.keys.substr(0, kMostKeys);
  PutNumber(out, static_cast<int>(keys.size()) - 1);
  out += keys;
  if (!carry.terminalKept) return out;
  out += 'T';
  PutNumber(out, carry.termRows);
  PutNumber(out, carry.termCols);
  out += static_cast<char>(carry.shown.cellsKnown ? 1 : 0);
  // Unknown cells are left out altogether, so the reader has to test the flag before it takes
  // them.
  if (carry.shown.cellsKnown) PutCells(out, carry.shown.cells);
  PutNumber(out, carry.shown.row);
  PutNumber(out, carry.shown.col);
  out += static_cast<char>(carry.shown.pen.known ? 1 : 0);
  out += static_cast<char>(carry.shown.pen.attr);
  out += static_cast<char>(carry.shown.pen.lineDrawing ? 1 : 0);
  PutNumber(out, carry.cursorShown);
  out += static_cast<char>(carry.mouseOn ? 1 : 0);
  out += static_cast<char>(carry.keyMode);
  PutNumber(out, static_cast<int>(carry.shellModes.size()) - 1);
  out += carry.shellModes;
  if (carry.described) PutDescription(out, carry);
  return out;
}

bool DecodeCarry(std::string_view bytes, ScreenCarry& carry) {
  // The program's cells are the one part that must be present; without them carry stays as it was.
  if (bytes.size() < kCellBytes) return false;
  ScreenCarry c;
  TakeCells(bytes, c.cells);
  Reader in{bytes, kCellBytes};
  // The declarators are evaluated from left to right, so the three bytes are read in the order
  // they were written.
  int row = in.Byte(), col = in.Byte(), visible = in.Byte();
  if (in.ok) {
    // A position outside the screen is ignored and leaves the default in place.
    if (row >= 1 && row <= kScreenRows) c.cursorRow = row;
    if (col >= 1 && col <= kScreenCols) c.cursorCol = col;
    c.cursorVisible = visible != 0;
    int count = in.Number() + 1;
    std::string_view keys = in.Text(static_cast<std::size_t>(std::min<int>(std::max(count, 0), kMostKeys)));
    if (in.ok) c.keys = std::string(keys);
  }
  if (in.ok && in.Byte() == 'T') {
    // Starts as a copy of c, which remains the result if the terminal block turns out incomplete.
    ScreenCarry t = c;
    t.terminalKept = true;
    t.termRows = in.Number();
    t.termCols = in.Number();
    t.shown.cellsKnown = in.Byte() != 0;
    if (t.shown.cellsKnown) {
      std::string_view cells = in.Text(kCellBytes);
      if (in.ok) TakeCells(cells, t.shown.cells);
    }
    t.shown.row = in.Number();
    t.shown.col = in.Number();
    t.shown.pen.known = in.Byte() != 0;
    t.shown.pen.attr = static_cast<std::uint8_t>(in.Byte());
    t.shown.pen.lineDrawing = in.Byte() != 0;
    t.cursorShown = std::clamp(in.Number(), -1, 1);
    t.mouseOn = in.Byte() != 0;
    t.keyMode = static_cast<KeyMode>(std::clamp(in.Byte(), 0, 4));
    int modes = in.Number() + 1;
    std::string_view shell = in.Text(static_cast<std::size_t>(std::clamp(modes, 0, 4096)));
    t.shellModes = std::string(shell);
    // Only a whole block is believed: a part of one tells nothing sure.
    if (in.ok && t.termRows > 0 && t.termCols > 0) {
      c = std::move(t);
      // The answer can be ignored: on failure c keeps the terminal block without a description.
      if (in.Byte() == 'D') TakeDescription(in, c);
    }
  }
  carry = std::move(c);
  return true;
}

std::string DescriptionSettings() {
  std::string settings;
  for (const char* name : {"TERM", "TERMINFO", "TERMINFO_DIRS", "HOME", "LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // The "=" tells a variable set to nothing from one not set: the first gives "=", the second
    // "-".
    settings += value != nullptr ? "=" + std::string(value) : std::string("-");
    settings += '\n';
  }
  return settings;
}

std::vector<std::string> SplitKeyCodes(std::string_view keys) {
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0') {
      if (i + 1 >= keys.size()) break;  // an extended code cut short
      codes.emplace_back(keys.substr(i, 2));
      // Steps over the scan byte, which must not be taken for a key of its own: 'a', 0, 72, 'b'
      // gives three codes.
      ++i;
    } else {
      codes.emplace_back(keys.substr(i, 1));
    }
  }
  return codes;
}

int HandCarryOn(const ScreenCarry& carry) {
  int fd = memfd_create("veltram-screen", 0);  // no MFD_CLOEXEC: it must survive exec
  if (fd < 0) return -1;
  std::string bytes = EncodeCarry(carry);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  // The variable is set only after the last byte is written, so a started program never finds the
  // number of a half-written file.
  if (setenv(kScreenFdVariable, std::to_string(fd).c_str(), 1) != 0) {
    close(fd);
    return -1;
  }
  // The descriptor stays open, as the started program reads from it.
  return fd;
}

bool TakeCarry(ScreenCarry& carry) {
  const char* text = std::getenv(kScreenFdVariable);
  if (text == nullptr) return false;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  // The whole text must be a number, and one above 2, as 0 to 2 are the standard streams.
  bool numeric = end != text && *end == '\0' && fd > 2 && fd < 65536;
  // Removed even when the number is bad, so that programs started later do not inherit it.
  unsetenv(kScreenFdVariable);
  if (!numeric) return false;
  int f = static_cast<int>(fd);
  // Only an in-memory (regular) file is taken: a stale number that now
  // names a terminal or a pipe is left alone.
  struct stat st {};
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string bytes;
  char buf[4096];
  off_t at = 0;
  while (bytes.size() < kMostCarry) {
    // Reads from explicit offsets because the file position came through exec along with the
    // descriptor and still stands at the end of what was written.
    ssize_t n = pread(f, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  close(f);
  return DecodeCarry(bytes, carry);
}

}  // namespace velt::term
