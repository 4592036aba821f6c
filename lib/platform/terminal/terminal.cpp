#include "velt/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <sstream>

#include "velt/platform/cp437.h"
#include "velt/terminal/carry.h"
#include "velt/terminal/frame.h"
#include "velt/system/machine.h"
#include "velt/system/printer.h"
#include "velt/system/printqueues.h"
#include "velt/system/programs.h"
#include "velt/terminal_parts/keyparser.h"
#include "velt/terminal_parts/mousetrack.h"
#include "velt/terminal_parts/screenstyle.h"
#include "velt/terminal_parts/suite.h"
#include "velt/terminal_parts/ttystate.h"

namespace velt {

namespace {

using term::ColourDepth;

constexpr std::size_t kKeyBuffer = 64;  // keys typed ahead; more are dropped

const char* const kTooSmall = "VELTRAM needs a terminal of at least 80 x 25 \xe2\x80\x94 please enlarge this window";

// Mouse reporting: buttons, motion with and without a button held, and the
// extended (SGR) form that is not limited to 223 columns.
const char* const kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
const char* const kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
// Synchronized update: a terminal that knows it shows a whole frame at once.
const char* const kFrameBegin = "\033[?2026h";
const char* const kFrameEnd = "\033[?2026l";
// The kitty keyboard protocol: the question whether the terminal knows it,
// followed by a request for the primary device attributes, which every
// terminal answers; a terminal that answers the first before the second
// knows the protocol.  Its "disambiguate escape codes" mode is pushed on
// the terminal's stack of modes there, and popped at the end.
const char* const kKeyModeQuery = "\033[?u\033[c";
const char* const kKeyModePush = "\033[>1u";
const char* const kKeyModePop = "\033[<u";
// How long the end of a run waits for the answer to the question, so that
// it does not reach the shell as typed text.
constexpr int kKeyAnswerWaitMs = 100;

std::terminate_handler gPreviousTerminate = nullptr;

void OnTerminate() {
  term::LeaveTerminal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

extern "C" void OnExit() { term::LeaveTerminal(); }

// Only the character set follows the user's locale: numbers are read and
// written the same way everywhere.
bool UseUsersCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A character in the user's (one-byte or other) character set, "" when
// the set has none for it.
std::string InLocale(char32_t c) {
  char buf[MB_LEN_MAX];
  std::mbstate_t state{};
  std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(c), &state);
  if (n == static_cast<std::size_t>(-1) || n == 0) return "";
  return std::string(buf, n);
}

// The code page 437 bytes of the user's one-byte character set.
std::array<unsigned char, 128> OneByteKeys() {
  std::array<unsigned char, 128> table{};
  for (int b = 128; b < 256; ++b) {
    char byte = static_cast<char>(b);
    wchar_t w = 0;
    std::mbstate_t state{};
    if (std::mbrtowc(&w, &byte, 1, &state) == 1) table[static_cast<std::size_t>(b - 128)] = term::Cp437FromUnicode(static_cast<char32_t>(w));
  }
  return table;
}

void WindowSize(int& rows, int& cols, const term::TermStrings& strings) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
    return;
  }
  rows = strings.rowsGiven;
  cols = strings.colsGiven;
}

// ---- the platform ---------------------------------------------------------

class TerminalPlatform final : public Platform {
 public:
  // narrow: the narrow characters of a UTF-8 terminal's character set.
  TerminalPlatform(std::string ownDir, const term::ScreenCarry* carry, term::TermStrings strings, bool utf8,
                   const term::NarrowSet& narrow);

  // The display and the input are the terminal's own: both go through its
  // one wait for the keyboard, as does a pause, which keeps the screen and
  // the keys alive.  The clock, the date, the memory figure, the program
  // files and the printer are the system's (velt/system/).

  // ---- Display -------------------------------------------------------
  CellMemory& Cells() override { return cells_; }
  void Present() override;
  void PlaceCursor(int row, int col) override {
    cursorRow_ = std::clamp(row, 1, kScreenRows);
    cursorCol_ = std::clamp(col, 1, kScreenCols);
  }
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  // A terminal has no border (overscan) colour to set.
  void SetBorder(int) override {}
  bool ColourDisplay() override { return depth_ != ColourDepth::None; }

  // ---- Input ---------------------------------------------------------
  bool KeyWaiting() override;
  std::string ReadKeyCode() override;

  bool MousePresent() override { return mousePresent_; }
  MouseReading ReadMouse() override;
  void ParkMouse(int row, int col) override;

  // ---- Machine -------------------------------------------------------
  double Now() override { return sys::ClockSeconds(); }
  void Pause(double seconds) override;
  CalendarDate Today() override { return sys::TodaysDate(); }
  long FreeMemory() override { return sys::AvailableKilobytes(); }

  // ---- Programs (the start itself, DoStartProgram, hands the terminal on)
  bool ProgramFound(const std::string& fileName) override { return !sys::FindProgram(fileName, ownDir_).empty(); }

  // ---- Printer -------------------------------------------------------
  PrinterStatus PrinterWrite(const std::string& bytes) override { return sys::WriteToPrinter(bytes); }
  PrinterStatus PrinterWriteTo(PrintJob& job) override { return sys::WriteToPrinter(job); }
  std::vector<std::string> PrintDestinations() override { return sys::ListPrintDestinations(); }

  // The final frame of a run; the answer to the key mode question, when
  // it is still on its way, is awaited.
  void Finish() {
    Present();
    AwaitKeyAnswer();
  }
  // What hands the terminal back to the shell, for the signal handlers.
  std::string LeaveText() const;
  std::string EnterText() const;

 protected:
  void DoStartProgram(const std::string& fileName) override;

 private:
  void TakeSignals();
  bool TooSmall() const { return termRows_ < kScreenRows || termCols_ < kScreenCols; }
  void ShowTooSmall(std::string& out);
  void WaitWhileTooSmall();
  // Reads what the terminal has sent, waiting up to waitMs (-1: until
  // something comes) for the first bytes.
  void Pump(int waitMs);
  [[noreturn]] void TerminalGone();
  void TakeReply(term::Reply reply);
  // Reads what the terminal sends until the key mode question is answered
  // or the wait is over.
  void AwaitKeyAnswer();

  CellMemory cells_{};
  term::Shown shown_;
  bool entered_ = false;    // the program's screen and mouse reporting are on
  bool showingTooSmall_ = false;
  bool wholeFrame_ = true;  // the next frame sends every cell
  int termRows_ = 0, termCols_ = 0;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = false;
  int cursorShown_ = -1;  // on the terminal: 1 shown, 0 hidden, -1 unknown
  ColourDepth depth_ = ColourDepth::None;
  bool utf8_ = true;
  term::NarrowSet narrow_;  // what the carry hands on for a UTF-8 terminal
  term::FrameWriter writer_;
  bool mousePresent_ = false;
  term::KeyMode keyMode_ = term::KeyMode::Unasked;
  std::string ownDir_;
  int escapeDelayMs_ = term::kUsualEscapeDelayMs;  // after Esc, before it counts as the Esc key

  term::KeyParser parser_;
  term::MouseTracker mouse_;
  bool mouseNews_ = false;  // mouse reports came since the last key test
  bool mouseRead_ = false;  // the mouse was read since the last key test
  bool idle_ = false;       // the last key test said no, and the program did nothing since
  MouseReading lastReading_;
  std::deque<std::string> keys_;
  double lastByte_ = 0;
};

ColourDepth DepthOf(const term::TermStrings& s) {
  if (s.setaf.empty() || s.setab.empty()) return ColourDepth::None;
  if (s.colours >= 16) return ColourDepth::Sixteen;
  if (s.colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

TerminalPlatform::TerminalPlatform(std::string ownDir, const term::ScreenCarry* carry, term::TermStrings strings,
                                   bool utf8, const term::NarrowSet& narrow)
    : depth_(DepthOf(strings)),
      utf8_(utf8),
      narrow_(narrow),
      writer_(strings, DepthOf(strings), utf8 ? term::Utf8Glyphs(narrow) : term::LocaleGlyphs(strings, InLocale)),
      ownDir_(std::move(ownDir)),
      escapeDelayMs_(term::EscapeDelayFrom(std::getenv("ESCDELAY"))) {
  for (Cell& c : cells_) c = Cell{' ', 7};
  WindowSize(termRows_, termCols_, writer_.Strings());
  if (carry != nullptr) {
    cells_ = carry->cells;
    cursorRow_ = carry->cursorRow;
    cursorCol_ = carry->cursorCol;
    cursorVisible_ = carry->cursorVisible;
    for (const std::string& code : term::SplitKeyCodes(carry->keys)) keys_.push_back(code);
    if (carry->terminalKept) {
      // The terminal is still in the program's modes and shows what the
      // starter sent; in a window of the same size nothing of it is sent
      // again.
      entered_ = true;
      cursorShown_ = carry->cursorShown;
      keyMode_ = carry->keyMode;
      if (carry->termRows == termRows_ && carry->termCols == termCols_) {
        shown_ = carry->shown;
        wholeFrame_ = !shown_.cellsKnown;
      }
    }
  }

  // The mouse is there when the terminal's description says it reports one.
  mousePresent_ = !writer_.Strings().kmous.empty();

  // The terminal's own key strings, where they differ from the usual forms.
  for (std::size_t i = 0; i < term::kTerminalKeys.size(); ++i)
    if (!writer_.Strings().keys[i].empty())
      parser_.AddSequence(writer_.Strings().keys[i], std::string(term::kTerminalKeys[i].code, 2));
  if (!utf8_) parser_.UseOneByteCharacters(OneByteKeys());
}

std::string TerminalPlatform::EnterText() const {
  // The program's screen, with the line-drawing set made ready where the
  // terminal needs that first.
  std::string text = writer_.Strings().smcup + writer_.Strings().enacs;
  if (mousePresent_) text += kMouseOn;
  if (keyMode_ == term::KeyMode::On) text += kKeyModePush;
  return text;
}

std::string TerminalPlatform::LeaveText() const {
  const term::TermStrings& s = writer_.Strings();
  std::string text;
  // The key mode belongs to the program's screen: popped before it is left.
  if (keyMode_ == term::KeyMode::On) text += kKeyModePop;
  if (mousePresent_) text += kMouseOff;
  text += s.sgr0;
  if (!s.rmacs.empty() && s.sgr0.find(s.rmacs) == std::string::npos) text += s.rmacs;
  text += s.cnorm;
  if (s.rmcup.empty()) {
    // No screen of its own to leave: the shell goes on below the screen.
    text += term::Expand(s.cup, std::max(0, termRows_ - 1), 0);
    text += "\r\n";
  }
  text += s.rmcup;
  return text;
}

void TerminalPlatform::TakeSignals() {
  bool resized = term::TakeResized();
  bool resumed = term::TakeResumed();
  if (!resized && !resumed) return;
  term::DrainWakeUps();
  if (resized) {
    WindowSize(termRows_, termCols_, writer_.Strings());
    term::SetLeaveText(LeaveText());
  }
  // The terminal's screen is not what was sent: everything goes again.
  shown_.cellsKnown = false;
  shown_.row = shown_.col = -1;
  shown_.pen.known = false;
  wholeFrame_ = true;
  if (resumed) cursorShown_ = -1;
}

void TerminalPlatform::ShowTooSmall(std::string& out) {
  const term::TermStrings& s = writer_.Strings();
  // The message, broken into lines that fit, in the middle of the window.
  std::string message = kTooSmall;
  if (!utf8_) message.replace(message.find("\xe2\x80\x94"), 3, "-");
  std::vector<std::string> lines;
  std::istringstream words(message);
  std::string word, line;
  auto width = [](const std::string& t) {  // characters, not bytes
    return static_cast<int>(std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xc0) != 0x80; }));
  };
  while (words >> word) {
    if (!line.empty() && width(line) + 1 + width(word) > termCols_) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  lines.push_back("");
  lines.push_back("(now " + std::to_string(termCols_) + " x " + std::to_string(termRows_) + ")");
  writer_.PlainPen(shown_, out);
  out += s.clear;
  int top = std::max(0, (termRows_ - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < termRows_; ++i) {
    if (lines[i].empty()) continue;
    int left = std::max(0, (termCols_ - width(lines[i])) / 2);
    out += term::Expand(s.cup, top + static_cast<int>(i), left);
    out += lines[i].substr(0, static_cast<std::size_t>(std::max(0, termCols_ - 1)));
  }
  if (cursorShown_ != 0) out += s.civis;
  cursorShown_ = 0;
  shown_.cellsKnown = false;
  shown_.row = shown_.col = -1;
  showingTooSmall_ = true;
}

void TerminalPlatform::Present() {
  TakeSignals();
  std::string out;
  if (!entered_) {
    out += EnterText();
    entered_ = true;
    // Asked together with the first frame, which does not wait for the
    // answer: that is taken whenever it comes.
    if (keyMode_ == term::KeyMode::Unasked) {
      out += kKeyModeQuery;
      keyMode_ = term::KeyMode::Asked;
    }
  }
  const term::TermStrings& s = writer_.Strings();
  if (TooSmall()) {
    if (!showingTooSmall_ || wholeFrame_) ShowTooSmall(out);
    wholeFrame_ = false;
    term::WriteAll(out);
    return;
  }
  if (showingTooSmall_) {
    showingTooSmall_ = false;
    shown_.cellsKnown = false;
    wholeFrame_ = true;
  }
  // The 80 x 25 screen sits in the middle of a larger window.
  int top = (termRows_ - kScreenRows) / 2;
  int left = (termCols_ - kScreenCols) / 2;
  bool whole = wholeFrame_ || !shown_.cellsKnown;
  if (whole) out += kFrameBegin;
  // The cursor is hidden before the cells change and shown once it stands
  // in its place.
  int visible = cursorVisible_ ? 1 : 0;
  if (cursorShown_ != 0 && (!visible || whole)) {
    out += s.civis;
    cursorShown_ = 0;
  }
  std::size_t before = out.size();
  writer_.Update(cells_, shown_, top, left, termRows_, termCols_, out);
  if (out.size() != before) idle_ = false;  // the program is busy drawing
  if (visible) {
    writer_.MoveTo(top + cursorRow_ - 1, left + cursorCol_ - 1, shown_, out);
    if (cursorShown_ != 1) out += s.cnorm;
    cursorShown_ = 1;
  }
  if (whole) out += kFrameEnd;
  wholeFrame_ = false;
  term::WriteAll(out);
}

void TerminalPlatform::TerminalGone() {
  // Nobody is left to see the screen: end as on a hang-up.
  term::LeaveTerminal();
  std::exit(128 + SIGHUP);
}

void TerminalPlatform::Pump(int waitMs) {
  TakeSignals();
  for (int round = 0; round < 64; ++round) {
    int timeout = round == 0 ? waitMs : 0;
    if (parser_.Pending()) {
      double left = lastByte_ + escapeDelayMs_ / 1000.0 - Now();
      int leftMs = std::max(0, static_cast<int>(std::ceil(left * 1000)));
      timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
    }
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {term::WakeUpDescriptor(), POLLIN, 0}};
    int n = poll(p, p[1].fd >= 0 ? 2 : 1, timeout);
    if (n < 0) {
      if (errno == EINTR) {
        TakeSignals();
        break;
      }
      TerminalGone();
    }
    if (n == 0) break;
    if (p[1].fd >= 0 && (p[1].revents & POLLIN)) {
      term::DrainWakeUps();
      TakeSignals();
      if (!(p[0].revents & POLLIN)) break;
    }
    if (p[0].revents & POLLIN) {
      unsigned char buf[512];
      ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
      if (got > 0) {
        for (ssize_t i = 0; i < got; ++i) parser_.Feed(buf[i]);
        lastByte_ = Now();
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalGone();
      }
    } else if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      TerminalGone();
    }
  }
  if (parser_.Pending() && Now() - lastByte_ >= escapeDelayMs_ / 1000.0) parser_.Timeout();
  while (parser_.HasEvent()) {
    term::InputEvent e = parser_.Take();
    if (e.kind == term::InputEvent::Kind::Reply) {
      TakeReply(e.reply);
    } else if (e.kind == term::InputEvent::Kind::Mouse) {
      mouse_.Apply(e.mouse);
      mouseNews_ = true;
    } else if (keys_.size() < kKeyBuffer) {
      keys_.push_back(std::move(e.code));
    }
  }
}

void TerminalPlatform::TakeReply(term::Reply reply) {
  using term::KeyMode;
  if (reply == term::Reply::KeyFlags) {
    if (keyMode_ == KeyMode::Asked) keyMode_ = KeyMode::FlagsSeen;
    return;
  }
  if (keyMode_ == KeyMode::Asked) {
    keyMode_ = KeyMode::Off;  // the device attributes came alone
  } else if (keyMode_ == KeyMode::FlagsSeen) {
    keyMode_ = KeyMode::On;
    term::WriteAll(kKeyModePush);
    term::SetLeaveText(LeaveText());
    term::SetEnterText(EnterText());
  }
}

void TerminalPlatform::AwaitKeyAnswer() {
  double end = Now() + kKeyAnswerWaitMs / 1000.0;
  while (keyMode_ == term::KeyMode::Asked || keyMode_ == term::KeyMode::FlagsSeen) {
    double left = end - Now();
    if (left <= 0) break;
    Pump(std::max(1, static_cast<int>(std::ceil(left * 1000))));
  }
}

void TerminalPlatform::WaitWhileTooSmall() {
  while (TooSmall()) {
    Present();
    Pump(-1);
    keys_.clear();  // typed at a message, not at the program
    TakeSignals();
  }
}

// The first "no" is said at once.  Asked again with nothing done in
// between (no key read, nothing drawn, no new mouse reading), the program
// is only waiting: the wait goes on in the kernel until the terminal sends
// something or a signal comes, so a program waiting for a key costs
// nothing.
bool TerminalPlatform::KeyWaiting() {
  Present();
  WaitWhileTooSmall();
  Pump(0);
  bool news = mouseNews_ || (mouseRead_ && mouse_.Pending());
  mouseNews_ = mouseRead_ = false;
  if (!keys_.empty()) {
    idle_ = false;
    return true;
  }
  if (news || !idle_) {  // the caller reads the mouse first
    idle_ = true;
    return false;
  }
  Pump(-1);
  WaitWhileTooSmall();
  mouseNews_ = false;  // this "no" tells of it
  return !keys_.empty();
}

std::string TerminalPlatform::ReadKeyCode() {
  for (;;) {
    Present();
    WaitWhileTooSmall();
    if (!keys_.empty()) break;
    Pump(-1);
  }
  std::string code = std::move(keys_.front());
  keys_.pop_front();
  idle_ = false;
  return code;
}

MouseReading TerminalPlatform::ReadMouse() {
  Present();
  WaitWhileTooSmall();
  Pump(0);
  mouseRead_ = true;
  MouseReading m = mouse_.Read();
  if (m.buttons != lastReading_.buttons || m.row != lastReading_.row || m.col != lastReading_.col) idle_ = false;
  lastReading_ = m;
  return m;
}

void TerminalPlatform::ParkMouse(int row, int col) {
  Pump(0);
  mouse_.Park(row, col);
  idle_ = false;
}

// Keys pressed during a pause stay in the key buffer for the program.
void TerminalPlatform::Pause(double seconds) {
  idle_ = false;
  Present();
  double end = Now() + std::max(0.0, seconds);
  for (;;) {
    WaitWhileTooSmall();
    double left = end - Now();
    if (left <= 0) break;
    Pump(std::max(1, static_cast<int>(std::ceil(left * 1000))));
    Present();
  }
}

void TerminalPlatform::DoStartProgram(const std::string& fileName) {
  std::string path = sys::FindProgram(fileName, ownDir_);
  if (path.empty()) throw MachineError(53, "File not found: " + fileName);
  Present();
  bool ours = path.rfind(ownDir_ + "/", 0) == 0 && !ownDir_.empty();
  // An answer on its way is not for another program to read.
  if (!(ours && term::HaveShellModes())) AwaitKeyAnswer();
  term::ScreenCarry carry;
  carry.cells = cells_;
  carry.cursorRow = cursorRow_;
  carry.cursorCol = cursorCol_;
  carry.cursorVisible = cursorVisible_;
  for (const std::string& k : keys_) carry.keys += k;
  // A program of the suite (built beside this one) takes the terminal over
  // as it stands: its modes, its mouse reporting and what it shows.  Any
  // other program gets the shell's modes, with the screen left up.
  if (ours && term::HaveShellModes()) {
    carry.terminalKept = true;
    carry.termRows = termRows_;
    carry.termCols = termCols_;
    carry.shown = shown_;
    carry.cursorShown = cursorShown_;
    carry.mouseOn = mousePresent_;
    carry.keyMode = keyMode_;
    const termios& shell = term::ShellModes();
    carry.shellModes.assign(reinterpret_cast<const char*>(&shell), sizeof shell);
    if (utf8_) {
      carry.described = true;
      carry.settings = term::DescriptionSettings();
      carry.strings = writer_.Strings();
      carry.narrow = narrow_;
    }
  }
  int fd = term::HandCarryOn(carry);
  if (!carry.terminalKept) {
    std::string out;
    if (keyMode_ == term::KeyMode::On) out += kKeyModePop;
    if (mousePresent_) out += kMouseOff;
    writer_.PlainPen(shown_, out);
    if (cursorShown_ != 1) out += writer_.Strings().cnorm;
    term::WriteAll(out);
    if (term::HaveShellModes()) tcsetattr(STDIN_FILENO, TCSADRAIN, &term::ShellModes());
  }

  term::HandSuiteOn();
  int err = sys::StartInPlace(path);
  term::KeepSuite();

  if (fd >= 0) {
    close(fd);
    unsetenv(term::kScreenFdVariable);
  }
  if (!carry.terminalKept) {
    term::EnterProgramModes();
    shown_.pen.known = false;
    cursorShown_ = -1;
    entered_ = false;  // mouse reporting on again with the next frame
  }
  throw MachineError(53, "Cannot start " + path + ": " + std::strerror(err));
}

// The modes the program runs the terminal in: keys one at a time without
// echo, Ctrl+C still a signal, no flow control (Ctrl+S would freeze the
// screen), all eight bits, Enter as CR.
termios ProgramModes(const termios& shell) {
  termios m = shell;
  m.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  m.c_lflag |= ISIG;
  m.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP | ICRNL | INLCR | IGNCR);
  m.c_cc[VMIN] = 1;
  m.c_cc[VTIME] = 0;
  return m;
}

}  // namespace

int RunOnTerminal(int argc, char** argv, ProgramEntry entry) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const char* me = argc > 0 ? argv[0] : "veltram";

  term::ScreenCarry carry;
  bool carried = term::TakeCarry(carry);

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: needs a terminal\n", me);
    return 1;
  }
  // One suite per data folder, and a parent that puts the terminal back
  // however the programs end (see suite.h); before anything is read or
  // written.
  std::string refusal = term::EnterSuite();
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }
  // A program of the suite that hands over a UTF-8 terminal it keeps
  // hands on its description too, loaded under the same settings; any
  // other start loads the description and the character set itself.
  bool utf8 = true;
  term::TermStrings strings;
  term::NarrowSet narrow;
  if (carried && carry.terminalKept && carry.described && carry.settings == term::DescriptionSettings()) {
    strings = carry.strings;
    narrow = carry.narrow;
  } else {
    utf8 = UseUsersCharacterSet();
    const char* type = std::getenv("TERM");
    if (!term::LoadTerminalDescription(STDOUT_FILENO)) {
      std::fprintf(stderr, "%s: the terminal type \"%s\" is unknown here (no terminfo entry)\n", me,
                   type != nullptr ? type : "");
      return 1;
    }
    strings = term::LoadTermStrings();
    if (utf8) narrow = term::NarrowCharacters();
  }
  if (strings.cup.empty() || strings.hardCopy) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "%s: the terminal type \"%s\" cannot place the cursor; VELTRAM needs one that can\n", me,
                 type != nullptr ? type : "");
    return 1;
  }

  // The shell's modes: as the terminal has them, or, when the starter kept
  // the terminal in the program's modes, as it handed them on.
  struct termios shell {};
  bool kept = carried && carry.terminalKept && carry.shellModes.size() == sizeof shell;
  if (kept) {
    std::memcpy(&shell, carry.shellModes.data(), sizeof shell);
    term::SetShellModes(shell);
  } else {
    carry.terminalKept = false;
    if (tcgetattr(STDIN_FILENO, &shell) == 0) term::SetShellModes(shell);
  }
  if (term::HaveShellModes()) {
    termios modes = ProgramModes(term::ShellModes());
    // A starter that kept the terminal left it in these very modes; setting
    // them again would only wait for its last bytes to drain.
    if (!kept) tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    term::SetProgramModes(modes);
  }
  term::MarkActive();

  std::string ownDir = sys::OwnDirectory(me);
  TerminalPlatform platform(ownDir, carried ? &carry : nullptr, strings, utf8, narrow);
  term::SetLeaveText(platform.LeaveText());
  term::SetEnterText(platform.EnterText());

  term::InstallSignalHandlers();
  gPreviousTerminate = std::set_terminate(OnTerminate);
  static bool exitHandlerSet = false;
  if (!exitHandlerSet) exitHandlerSet = std::atexit(OnExit) == 0;

  // No frame yet: the first one goes out when the program first waits,
  // with its screen drawn, so a start shows no empty screen in between.
  int status = 1;
  try {
    status = entry(platform, args);
    platform.Finish();
  } catch (const std::exception& e) {
    term::LeaveTerminal();
    std::fprintf(stderr, "%s: %s\n", me, e.what());
    return 1;
  } catch (...) {
    term::LeaveTerminal();
    throw;
  }
  term::LeaveTerminal();
  return status;
}

}  // namespace velt
