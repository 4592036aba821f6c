#include "platform/terminal/terminal.h"

#include <curses.h>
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
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <sstream>

#include "platform/cp437.h"
#include "platform/terminal/carry.h"
#include "platform/terminal/keyparser.h"
#include "platform/terminal/machine.h"
#include "platform/terminal/mousetrack.h"
#include "platform/terminal/printer.h"
#include "platform/terminal/printqueues.h"
#include "platform/terminal/programs.h"
#include "platform/terminal/screenstyle.h"
#include "platform/terminal/ttystate.h"

namespace velt {

namespace {

using term::CellStyle;
using term::ColourDepth;

static_assert(term::kTermBlack == COLOR_BLACK && term::kTermRed == COLOR_RED && term::kTermGreen == COLOR_GREEN &&
              term::kTermYellow == COLOR_YELLOW && term::kTermBlue == COLOR_BLUE &&
              term::kTermMagenta == COLOR_MAGENTA && term::kTermCyan == COLOR_CYAN && term::kTermWhite == COLOR_WHITE);

constexpr double kEscapeDelay = 0.025;  // seconds after Esc before it counts as the Esc key
constexpr int kKeyPollMs = 15;          // longest a "key waiting" test blocks
constexpr int kSmallWaitMs = 100;       // poll step while the window is too small
constexpr std::size_t kKeyBuffer = 64;  // keys typed ahead; more are dropped

const char* const kTooSmall = "VELTRAM needs a terminal of at least 80 x 25 \xe2\x80\x94 please enlarge this window";

// Mouse reporting: buttons, motion with and without a button held, and the
// extended (SGR) form that is not limited to 223 columns.
const char* const kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
const char* const kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
// Synchronized update: a terminal that knows it shows a whole frame at once.
const char* const kFrameBegin = "\033[?2026h";
const char* const kFrameEnd = "\033[?2026l";

void Append(std::string& text, const char* cap) {
  if (cap != nullptr && cap != reinterpret_cast<const char*>(-1)) text += cap;
}

// The orderly way back: the last frame has been sent, the terminal
// library ends its run.
void LeaveOrderly() {
  if (!term::Active()) return;
  term::WriteAll(kMouseOff);
  endwin();
  if (term::HaveShellModes()) tcsetattr(STDIN_FILENO, TCSADRAIN, &term::ShellModes());
  term::MarkInactive();
}

std::terminate_handler gPreviousTerminate = nullptr;

void OnTerminate() {
  term::LeaveTerminal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

extern "C" void OnExit() { LeaveOrderly(); }

// The glyphs need a UTF-8 character set; a session started without one
// (LANG unset) gets the C locale's UTF-8 form.  Only the character set
// follows the user: numbers are read and written the same way everywhere.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
}

bool Capability(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// ---- the platform ---------------------------------------------------------

class TerminalPlatform final : public Platform {
 public:
  TerminalPlatform(std::string ownDir, const term::ScreenCarry* carry);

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

  bool KeyWaiting() override;
  std::string ReadKeyCode() override;

  bool MousePresent() override { return mousePresent_; }
  MouseReading ReadMouse() override;
  void ParkMouse(int row, int col) override;

  double Now() override;
  void Pause(double seconds) override;
  CalendarDate Today() override;
  long FreeMemory() override;

  bool ProgramFound(const std::string& fileName) override { return !term::FindProgram(fileName, ownDir_).empty(); }
  PrinterStatus PrinterWrite(const std::string& bytes) override;
  std::vector<std::string> PrintDestinations() override { return term::ListPrintDestinations(); }

  // The final frame of a run.
  void Finish() { Present(); }

 protected:
  void DoStartProgram(const std::string& fileName) override;

 private:
  void TakeSignals();
  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenCols; }
  void ShowTooSmall();
  void WaitWhileTooSmall();
  void Pump(int waitMs);
  void TerminalGone();
  void DrawCell(int row, int col, int top, int left);

  CellMemory cells_{};
  CellMemory sent_{};
  bool redrawAll_ = true;   // the next frame sends every cell
  bool clearFirst_ = true;  // ... after clearing the terminal
  bool showingTooSmall_ = false;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = false;
  int shownRow_ = -1, shownCol_ = -1, shownVisible_ = -1;
  ColourDepth depth_ = ColourDepth::None;
  term::PairTable pairs_{ColourDepth::None, 0};
  std::array<wchar_t, 256> glyphs_{};
  bool mousePresent_ = false;
  std::string ownDir_;

  term::KeyParser parser_;
  term::MouseTracker mouse_;
  std::deque<std::string> keys_;
  double lastByte_ = 0;
};

TerminalPlatform::TerminalPlatform(std::string ownDir, const term::ScreenCarry* carry)
    : ownDir_(std::move(ownDir)) {
  for (Cell& c : cells_) c = Cell{' ', 7};
  if (carry != nullptr) {
    cells_ = carry->cells;
    cursorRow_ = carry->cursorRow;
    cursorCol_ = carry->cursorCol;
    cursorVisible_ = carry->cursorVisible;
    for (const std::string& code : term::SplitKeyCodes(carry->keys)) keys_.push_back(code);
    // The terminal shows these cells already: the first frame repaints them
    // in place instead of clearing first, so nothing flashes.
    clearFirst_ = false;
  }

  for (std::size_t b = 0; b < glyphs_.size(); ++b) {
    wchar_t g = static_cast<wchar_t>(kCp437[b]);
    glyphs_[b] = wcwidth(g) == 1 ? g : L'?';
  }

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16) depth_ = ColourDepth::Sixteen;
    else if (COLORS >= 8) depth_ = ColourDepth::Eight;
  }
  pairs_ = term::PairTable(depth_, COLOR_PAIRS);

  // The mouse is there when the terminal's description says it reports one.
  mousePresent_ = Capability("kmous");

  // The terminal's own key strings, where they differ from the usual forms.
  struct Named {
    const char* cap;
    const char* code;
  };
  static const Named kKeys[] = {
      {"kcuu1", "\0H"}, {"kcud1", "\0P"}, {"kcub1", "\0K"}, {"kcuf1", "\0M"}, {"khome", "\0G"},
      {"kend", "\0O"},  {"kpp", "\0I"},   {"knp", "\0Q"},   {"kich1", "\0R"}, {"kdch1", "\0S"},
      {"kf1", "\0;"},   {"kf2", "\0<"},   {"kEND5", "\0u"}, {"kf49", "\0h"},
  };
  for (const Named& k : kKeys) {
    const char* s = tigetstr(k.cap);
    if (s != nullptr && s != reinterpret_cast<const char*>(-1)) parser_.AddSequence(s, std::string(k.code, 2));
  }
}

void TerminalPlatform::TakeSignals() {
  if (term::TakeResized()) {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
    redrawAll_ = true;
    clearFirst_ = true;
  }
  if (term::TakeResumed()) {
    redrawAll_ = true;
    clearFirst_ = true;
    shownVisible_ = -1;
  }
}

void TerminalPlatform::ShowTooSmall() {
  werase(stdscr);
  // The message, broken into lines that fit, in the middle of the window.
  std::vector<std::string> lines;
  std::istringstream words(kTooSmall);
  std::string word, line;
  auto width = [](const std::string& s) {  // characters, not bytes
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xc0) != 0x80; }));
  };
  while (words >> word) {
    if (!line.empty() && width(line) + 1 + width(word) > COLS) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  lines.push_back("");
  lines.push_back("(now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")");
  int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
    int left = std::max(0, (COLS - width(lines[i])) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), -1);
  }
  if (shownVisible_ != 0) curs_set(0);
  shownVisible_ = 0;
  leaveok(stdscr, TRUE);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  showingTooSmall_ = true;
}

void TerminalPlatform::DrawCell(int row, int col, int top, int left) {
  const Cell& cell = cells_[static_cast<std::size_t>(row * kScreenCols + col)];
  CellStyle st = term::StyleForAttr(cell.attr, depth_);
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.blink) a |= A_BLINK;
  if (st.reverse) a |= A_REVERSE;
  if (st.underline) a |= A_UNDERLINE;
  wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t cc;
  bool isNew = false;
  int pair = pairs_.PairFor(st.combination, isNew);
  if (isNew) init_pair(static_cast<short>(pair), static_cast<short>(st.fg), static_cast<short>(st.bg));
  setcchar(&cc, text, a, static_cast<short>(pair), nullptr);
  mvwadd_wch(stdscr, top + row, left + col, &cc);
}

void TerminalPlatform::Present() {
  TakeSignals();
  if (TooSmall()) {
    if (!showingTooSmall_ || redrawAll_) ShowTooSmall();
    redrawAll_ = false;
    return;
  }
  if (showingTooSmall_) {
    showingTooSmall_ = false;
    redrawAll_ = true;
    clearFirst_ = true;
  }
  // The 80 x 25 screen sits in the middle of a larger window.
  int top = (LINES - kScreenRows) / 2;
  int left = (COLS - kScreenCols) / 2;
  bool whole = redrawAll_;
  bool changed = whole;
  if (whole) {
    werase(stdscr);
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenCols; ++c) DrawCell(r, c, top, left);
    // Without clearing, the terminal library takes the terminal to show
    // what it last knew (nothing) and sends every cell anyway.
    clearok(curscr, clearFirst_ ? TRUE : FALSE);
    clearok(newscr, clearFirst_ ? TRUE : FALSE);
    clearok(stdscr, clearFirst_ ? TRUE : FALSE);
    redrawAll_ = false;
    clearFirst_ = false;
  } else {
    for (const term::CellRun& run : term::ChangedRuns(sent_, cells_)) {
      for (int c = run.col; c < run.col + run.count; ++c) DrawCell(run.row, c, top, left);
      changed = true;
    }
  }
  sent_ = cells_;

  int visible = cursorVisible_ ? 1 : 0;
  if (visible != shownVisible_ && !visible) curs_set(0);  // hidden before the frame is drawn
  if (visible) {
    changed = changed || cursorRow_ != shownRow_ || cursorCol_ != shownCol_ || visible != shownVisible_;
    leaveok(stdscr, FALSE);
    wmove(stdscr, top + cursorRow_ - 1, left + cursorCol_ - 1);
  } else {
    leaveok(stdscr, TRUE);
  }
  if (changed) {
    if (whole) term::WriteAll(kFrameBegin);
    wnoutrefresh(stdscr);
    doupdate();
    if (whole) term::WriteAll(kFrameEnd);
  }
  if (visible != shownVisible_ && visible) curs_set(1);  // shown once it stands in place
  shownVisible_ = visible;
  shownRow_ = cursorRow_;
  shownCol_ = cursorCol_;
}

void TerminalPlatform::TerminalGone() {
  // Nobody is left to see the screen: end as on a hang-up.
  term::LeaveTerminal();
  std::exit(128 + SIGHUP);
}

// Reads what the terminal has sent: waits up to waitMs for the first bytes
// (less while an Esc waits for its delay), then takes whatever else is
// already there.  Keys go to the key buffer, mouse reports to the mouse.
void TerminalPlatform::Pump(int waitMs) {
  TakeSignals();
  for (int round = 0; round < 64; ++round) {
    int timeout = round == 0 ? waitMs : 0;
    if (parser_.Pending()) {
      double left = lastByte_ + kEscapeDelay - Now();
      timeout = std::min(timeout, std::max(0, static_cast<int>(std::ceil(left * 1000))));
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = poll(&p, 1, timeout);
    if (n < 0) {
      if (errno == EINTR) {
        TakeSignals();
        break;
      }
      TerminalGone();
    }
    if (n == 0) break;
    if (p.revents & POLLIN) {
      unsigned char buf[512];
      ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
      if (got > 0) {
        for (ssize_t i = 0; i < got; ++i) parser_.Feed(buf[i]);
        lastByte_ = Now();
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalGone();
      }
    } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      TerminalGone();
    }
  }
  if (parser_.Pending() && Now() - lastByte_ >= kEscapeDelay) parser_.Timeout();
  while (parser_.HasEvent()) {
    term::InputEvent e = parser_.Take();
    if (e.kind == term::InputEvent::Kind::Mouse) {
      mouse_.Apply(e.mouse);
    } else if (keys_.size() < kKeyBuffer) {
      keys_.push_back(std::move(e.code));
    }
  }
}

void TerminalPlatform::WaitWhileTooSmall() {
  while (TooSmall()) {
    Present();
    Pump(kSmallWaitMs);
    keys_.clear();  // typed at a message, not at the program
    TakeSignals();
  }
}

bool TerminalPlatform::KeyWaiting() {
  Present();
  WaitWhileTooSmall();
  Pump(0);
  if (keys_.empty()) {
    Pump(kKeyPollMs);
    WaitWhileTooSmall();
  }
  return !keys_.empty();
}

std::string TerminalPlatform::ReadKeyCode() {
  for (;;) {
    Present();
    WaitWhileTooSmall();
    if (!keys_.empty()) break;
    Pump(kSmallWaitMs);
  }
  std::string code = std::move(keys_.front());
  keys_.pop_front();
  return code;
}

MouseReading TerminalPlatform::ReadMouse() {
  Present();
  WaitWhileTooSmall();
  Pump(0);
  return mouse_.Read();
}

void TerminalPlatform::ParkMouse(int row, int col) {
  Pump(0);
  mouse_.Park(row, col);
}

double TerminalPlatform::Now() { return term::ClockSeconds(); }

// Keys pressed during a pause stay in the key buffer for the program.
void TerminalPlatform::Pause(double seconds) {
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

CalendarDate TerminalPlatform::Today() { return term::TodaysDate(); }
long TerminalPlatform::FreeMemory() { return term::AvailableKilobytes(); }
PrinterStatus TerminalPlatform::PrinterWrite(const std::string& bytes) { return term::WriteToPrinter(bytes); }

void TerminalPlatform::DoStartProgram(const std::string& fileName) {
  std::string path = term::FindProgram(fileName, ownDir_);
  if (path.empty()) throw MachineError(53, "File not found: " + fileName);
  Present();
  term::ScreenCarry carry;
  carry.cells = cells_;
  carry.cursorRow = cursorRow_;
  carry.cursorCol = cursorCol_;
  carry.cursorVisible = cursorVisible_;
  for (const std::string& k : keys_) carry.keys += k;
  int fd = term::HandCarryOn(carry);

  // The terminal's modes go back to the shell's, but the program's screen
  // stays up: the started program takes it over as it is.
  term::WriteAll(kMouseOff);
  reset_shell_mode();
  int err = term::StartInPlace(path);

  if (fd >= 0) {
    close(fd);
    unsetenv(term::kScreenFdVariable);
  }
  reset_prog_mode();
  if (mousePresent_) term::WriteAll(kMouseOn);
  throw MachineError(53, "Cannot start " + path + ": " + std::strerror(err));
}

}  // namespace

int RunOnTerminal(int argc, char** argv, ProgramEntry entry) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const char* me = argc > 0 ? argv[0] : "veltram";

  UseUtf8Locale();
  term::ScreenCarry carry;
  bool carried = term::TakeCarry(carry);

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: needs a terminal\n", me);
    return 1;
  }
  if (struct termios shell {}; tcgetattr(STDIN_FILENO, &shell) == 0) term::SetShellModes(shell);

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "%s: cannot use the terminal type \"%s\"\n", me, type != nullptr ? type : "");
    return 1;
  }
  set_term(screen);
  term::MarkActive();
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // the backend reads the keys itself
  // No flow control (Ctrl+S would freeze the screen) and all eight bits.
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  def_prog_mode();
  if (tcgetattr(STDIN_FILENO, &modes) == 0) term::SetProgramModes(modes);

  std::string ownDir = term::OwnDirectory(me);
  TerminalPlatform platform(ownDir, carried ? &carry : nullptr);

  std::string leave = kMouseOff;
  Append(leave, tigetstr("sgr0"));
  Append(leave, tigetstr("cnorm"));
  Append(leave, tigetstr("rmcup"));
  term::SetLeaveText(leave);
  std::string enter;
  Append(enter, tigetstr("smcup"));
  if (platform.MousePresent()) enter += kMouseOn;
  term::SetEnterText(enter);

  term::InstallSignalHandlers();
  gPreviousTerminate = std::set_terminate(OnTerminate);
  static bool exitHandlerSet = false;
  if (!exitHandlerSet) exitHandlerSet = std::atexit(OnExit) == 0;

  // The first frame: the carried screen (or a blank one) at once.
  platform.Present();
  if (platform.MousePresent()) term::WriteAll(kMouseOn);

  int status = 1;
  try {
    status = entry(platform, args);
    platform.Finish();
  } catch (const std::exception& e) {
    LeaveOrderly();
    std::fprintf(stderr, "%s: %s\n", me, e.what());
    return 1;
  } catch (...) {
    LeaveOrderly();
    throw;
  }
  LeaveOrderly();
  delscreen(screen);
  return status;
}

}  // namespace velt
