// Measures the suite as a user meets it, on pseudo-terminals of 80 x 25
// (TERM=xterm-256color, a terminal that reports a mouse), side by side with
// the reference text-screen program `dialog --menu` in the same run:
//   key -> answer      a Down in the main menu until the first byte of the answer
//   start -> frame     program start until its main menu is drawn whole
//   launcher           `veltram` until the main menu is drawn whole, against the
//                      v302 it starts, started directly in the same data directory
//   switch             "R" in the main menu until the review table is drawn, and back
//   bytes per bar move the bytes of one Down against the fewest for the same change
//   switch bytes       the bytes of a switch against the fewest for the cells that changed
//   idle wake-ups      times per second the waiting program (and the suite's parent) is woken
//   End                with --records N: End in the review table until its last page is drawn
// and, in mealtally, once on a terminal that does not answer the kitty
// keyboard protocol's question and once on one that does (and so sends Esc
// as "CSI 27 u" once the program has pushed the protocol's mode):
//   Esc -> answer      Esc in the search window until the first byte of the answer
//   search             Enter on "apple" in the search window until the results
//                      are drawn, the bytes of it against the fewest
//   exit               Esc in the food chart menu until v302's main menu is drawn
// each beside a v302 start in the same round.
// Usage: ptymeasure [--rounds N] [--bin DIR] [--before DIR] [--launcher PATH] [--records N]
//   --bin      the built programs (default: beside this program)
//   --before   an older build of the programs, measured in a column of its own
//   --launcher the launcher script to measure (default: none)
//   --records  ANNA's user data file holds this many daily records for the
//              switches (default: none)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vtscreen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velt::bench::FewestBytes;
using velt::bench::VtScreen;
using Environment = std::vector<std::pair<std::string, std::string>>;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long WakeUpsOf(pid_t pid) {
  std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream in(proc + "/status");
  std::string line;
  long n = 0;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      n += std::atol(line.substr(line.find(':') + 1).c_str());
  std::ifstream children(proc + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child; children >> child;) n += WakeUpsOf(child);
  return n;
}

class Session {
 public:
  // answering: the terminal answers the kitty keyboard protocol's question
  // (and its device attributes request), as kitty, foot or WezTerm do.
  explicit Session(bool answering = false) : answering_(answering) {}
  ~Session() { Stop(); }

  // Esc as this terminal sends it now.
  std::string EscKey() const { return keyFlags_ != 0 ? "\x1b[27u" : "\x1b"; }

  void Start(const std::vector<std::string>& argv, const fs::path& dir, const Environment& env = {}) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    started = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(2);
    }
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(97);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("VELTRAM_SCREEN_FD");
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::vector<std::string> copy = argv;
      std::vector<char*> args;
      for (std::string& a : copy) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(98);
    }
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
        Read(10);
      }
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // One wait of up to ms for bytes; false once the terminal is closed.
  bool Read(int ms) {
    pollfd p{fd_, POLLIN, 0};
    int n = poll(&p, 1, ms);
    if (n <= 0) return n == 0;
    char buf[65536];
    ssize_t got = read(fd_, buf, sizeof buf);
    if (got <= 0) return false;
    lastByte = Clock::now();
    out.append(buf, static_cast<std::size_t>(got));
    screen.Feed(std::string_view(buf, static_cast<std::size_t>(got)));
    if (answering_) AnswerQuestions();
    return true;
  }

  // Reads until nothing came for quietMs; the time of the last byte.
  Clock::time_point UntilQuiet(int quietMs, int maxMs) {
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    auto last = lastByte;
    while (Clock::now() < end) {
      std::size_t before = out.size();
      if (!Read(quietMs)) break;
      if (out.size() == before) break;
    }
    (void)last;
    return lastByte;
  }

  bool UntilFound(const std::string& text, std::size_t from, int maxMs) {
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (out.find(text, from) == std::string::npos) {
      if (Clock::now() >= end || !Read(20)) return out.find(text, from) != std::string::npos;
    }
    return true;
  }

  // The time from now until the first byte of the answer to what is sent.
  double Answer(const std::string& keys, int maxMs) {
    std::size_t before = out.size();
    auto t0 = Clock::now();
    Send(keys);
    auto end = t0 + std::chrono::milliseconds(maxMs);
    while (out.size() == before && Clock::now() < end) Read(maxMs);
    return out.size() == before ? -1 : Ms(lastByte - t0);
  }

  // A program that has ended takes no keys: nothing waits for it.
  bool Alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    return true;
  }

  void Send(const std::string& bytes) {
    if (!Alive()) return;
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror("write");
  }

  // Context switches so far (voluntary and not) of the started process and
  // every process below it: the suite's parent and the program it waits
  // for, whichever of them is woken.
  long WakeUps() const { return WakeUpsOf(pid_); }

  std::string out;
  VtScreen screen{25, 80};
  Clock::time_point started, lastByte;

 private:
  // The questions and mode changes the program sent since the last look,
  // answered and taken in the order they came.
  void AnswerQuestions() {
    static const std::pair<const char*, int> kSequences[] = {
        {"\x1b[?u", 0}, {"\x1b[c", 1}, {"\x1b[>1u", 2}, {"\x1b[<u", 3}};
    std::size_t from = scanned_ > 8 ? scanned_ - 8 : 0;
    std::vector<std::pair<std::size_t, int>> found;
    for (const auto& [text, what] : kSequences)
      for (std::size_t at = out.find(text, from); at != std::string::npos; at = out.find(text, at + 1))
        if (at + std::strlen(text) > scanned_) found.emplace_back(at, what);
    scanned_ = out.size();
    std::sort(found.begin(), found.end());
    for (const auto& [at, what] : found) {
      if (what == 0) Send("\x1b[?" + std::to_string(keyFlags_) + "u");
      if (what == 1) Send("\x1b[?62;22c");
      if (what == 2) keyFlags_ = 1;
      if (what == 3) keyFlags_ = 0;
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool answering_ = false;
  int keyFlags_ = 0;
  std::size_t scanned_ = 0;
};

fs::path TempDir() {
  std::string pattern = (fs::temp_directory_path() / "veltram-measure-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

// Enter at every prompt until the main menu stands.
bool ReachMainMenu(Session& s) {
  auto end = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < end) {
    s.UntilQuiet(400, 3000);
    if (s.out.find("MAIN MENU") != std::string::npos) {
      s.UntilQuiet(200, 1000);
      return true;
    }
    if (!s.Alive()) return false;
    s.Send("\r");
  }
  return false;
}

// A data directory in which v302 starts as on a return from another
// program: straight into the main menu, with no dialogue on the way.
struct ReturnStart {
  fs::path dir;
  std::string handover;
  void Arm() const { std::ofstream(dir / "temp1.dat", std::ios::binary) << handover; }
};

ReturnStart PrepareReturn(const fs::path& bin) {
  ReturnStart r;
  r.dir = TempDir();
  Session s;
  s.Start({(bin / "v302").string(), "ANNA"}, r.dir);
  if (!ReachMainMenu(s)) {
    std::fprintf(stderr, "v302 in %s did not reach its main menu:\n%s\n", bin.c_str(), s.out.substr(0, 400).c_str());
    std::exit(2);
  }
  s.Send("R");  // v302 writes the hand-over file and starts dayreview
  s.UntilQuiet(400, 5000);
  s.Stop();
  std::ifstream in(r.dir / "temp1.dat", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  r.handover = text.str();
  return r;
}

const std::vector<std::string> kDialogMenu = {
    "dialog", "--menu", "MAIN MENU", "17", "50", "7", "Y", "Your personal data and goals", "R",
    "Revise weight & food value data", "G", "Graph your progress", "C", "Count calories / view food tables", "U",
    "Utilities", "T", "dishKit food table editor", "X", "eXit (or press ESC)"};

struct Figures {
  std::vector<double> keyMs, startMs, switchMs, backMs, wakeUps, endMs;
  std::vector<double> roundStartMs;  // a v302 start beside each switch, in the same round
  std::vector<double> barBytes, barFewest, barCells, switchBytes, switchFewest, backBytes, backFewest;
};

// Start -> the main menu drawn whole.
double TimeToMenu(Session& s, int maxMs) {
  if (!s.UntilFound("MAIN MENU", 0, maxMs)) return -1;
  s.UntilQuiet(60, maxMs);
  return Ms(s.lastByte - s.started);
}

// down/up: the cursor keys as the terminal sends them to the program (a
// program that puts the keypad in application mode gets the SS3 forms).
void MeasureMenu(Session& s, Figures& f, int rounds, const std::string& down, const std::string& up) {
  for (int i = 0; i < rounds; ++i) {
    VtScreen before = s.screen;
    std::size_t at = s.out.size();
    double ms = s.Answer(i % 2 == 0 ? down : up, 2000);
    s.UntilQuiet(60, 2000);
    if (ms >= 0) f.keyMs.push_back(ms);
    std::size_t cells = 0;
    f.barBytes.push_back(static_cast<double>(s.out.size() - at));
    f.barFewest.push_back(static_cast<double>(FewestBytes(before, s.screen, &cells)));
    f.barCells.push_back(static_cast<double>(cells));
  }
}

void MeasureIdle(Session& s, Figures& f, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    long a = s.WakeUps();
    auto end = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < end) s.Read(static_cast<int>(std::max(1.0, Ms(end - Clock::now()))));
    f.wakeUps.push_back(static_cast<double>(s.WakeUps() - a));
  }
}

// One start until the main menu is drawn whole; -1 when it never is.
double StartOnce(const std::vector<std::string>& argv, const ReturnStart* r, const fs::path& dir,
                 const Environment& env = {}) {
  if (r != nullptr) r->Arm();
  Session s;
  s.Start(argv, dir, env);
  return TimeToMenu(s, 10000);
}

// ANNA's user data file of `days` daily records from 01/01/25 on, each
// record built as the counter writes it (marker bytes, CR LF).
void WriteHistory(const fs::path& dir, int days) {
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::ofstream out(dir / "ANNA.VLT", std::ios::binary);
  out << "V3.0\r\n";
  int y = 2025, m = 1, d = 1;
  char date[40];
  for (int i = 0; i < days; ++i) {
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", y % 100, m, d);
    out << '\x01' << date << '\x03' << "150" << "\x04\x14\xFE" << "-100" << '\x7F' << 1500 + i % 900 << '\x80' << "70"
        << '\x81' << "200" << '\x9C' << "60" << '\x9D' << "250" << '\xE0' << "2000" << '\xE1' << "3000" << '\xE2'
        << "20" << '\x02' << "\r\n";
    bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (++d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
}

Figures MeasureSuite(const fs::path& bin, int rounds, int records) {
  Figures f;
  ReturnStart r = PrepareReturn(bin);
  if (records > 0) WriteHistory(r.dir, records);
  // A machine's speed drifts over a run (a virtual machine's host is
  // busier at times), so each switch is set beside a start made just
  // after it, in a data directory of its own.
  ReturnStart side = PrepareReturn(bin);
  r.Arm();
  Session s;
  s.Start({(bin / "v302").string()}, r.dir);
  TimeToMenu(s, 5000);
  s.UntilQuiet(200, 2000);
  MeasureMenu(s, f, rounds, "\x1b[B", "\x1b[A");
  MeasureIdle(s, f, std::max(2, rounds / 10));
  // The menu bar stands on its first item again for the switches.
  for (int i = 0; i < rounds; ++i) {
    VtScreen before = s.screen;
    std::size_t at = s.out.size();
    auto t0 = Clock::now();
    s.Send("R");
    s.UntilQuiet(250, 5000);
    f.switchMs.push_back(Ms(s.lastByte - t0));
    f.switchBytes.push_back(static_cast<double>(s.out.size() - at));
    f.switchFewest.push_back(static_cast<double>(FewestBytes(before, s.screen)));
    if (records > 0) {
      t0 = Clock::now();
      s.Send("\x1b[F");  // End: the last page
      s.UntilQuiet(250, 5000);
      f.endMs.push_back(Ms(s.lastByte - t0));
    }
    before = s.screen;
    at = s.out.size();
    t0 = Clock::now();
    s.Send("\x1b");  // the table saves and starts v302 again
    s.UntilQuiet(250, 5000);
    f.backMs.push_back(Ms(s.lastByte - t0));
    f.backBytes.push_back(static_cast<double>(s.out.size() - at));
    f.backFewest.push_back(static_cast<double>(FewestBytes(before, s.screen)));
    f.roundStartMs.push_back(StartOnce({(bin / "v302").string()}, &side, side.dir));
  }
  std::error_code ec;
  fs::remove_all(r.dir, ec);
  fs::remove_all(side.dir, ec);
  return f;
}

// mealtally, round by round: into it from the main menu, a search, Esc out
// of the search window, Esc out of the program; a v302 start beside.
struct CounterFigures {
  std::vector<double> escMs, searchMs, searchBytes, searchFewest, exitMs, roundStartMs;
};

CounterFigures MeasureCounter(const fs::path& bin, int rounds, bool answering) {
  CounterFigures f;
  ReturnStart r = PrepareReturn(bin);
  ReturnStart side = PrepareReturn(bin);
  for (const auto& e : fs::directory_iterator(VELTRAM_DATA_DIR))
    fs::copy(e.path(), r.dir / e.path().filename(), fs::copy_options::overwrite_existing);
  r.Arm();
  Session s(answering);
  s.Start({(bin / "v302").string()}, r.dir);
  TimeToMenu(s, 5000);
  s.UntilQuiet(200, 2000);
  for (int i = 0; i < rounds; ++i) {
    std::size_t at = s.out.size();
    s.Send("C");
    if (!s.UntilFound("Enter your weight", at, 10000)) {
      std::fprintf(stderr, "mealtally did not ask for the weight\n");
      break;
    }
    s.UntilQuiet(100, 2000);
    at = s.out.size();
    s.Send("\r");
    s.UntilFound("FOOD CHARTS", at, 5000);
    s.UntilQuiet(150, 2000);

    at = s.out.size();
    s.Send("?");
    s.UntilFound("Please enter a search string", at, 5000);
    s.UntilQuiet(100, 2000);
    s.Send("apple");
    s.UntilQuiet(100, 2000);
    VtScreen before = s.screen;
    at = s.out.size();
    auto t0 = Clock::now();
    s.Send("\r");
    s.UntilQuiet(150, 5000);
    f.searchMs.push_back(Ms(s.lastByte - t0));
    f.searchBytes.push_back(static_cast<double>(s.out.size() - at));
    f.searchFewest.push_back(static_cast<double>(FewestBytes(before, s.screen)));

    at = s.out.size();
    s.Send(s.EscKey());  // out of the results: the search window again
    s.UntilFound("Please enter a search string", at, 5000);
    s.UntilQuiet(100, 2000);
    double ms = s.Answer(s.EscKey(), 2000);  // out of the search window
    if (ms >= 0) f.escMs.push_back(ms);
    s.UntilQuiet(150, 2000);

    at = s.out.size();
    t0 = Clock::now();
    s.Send(s.EscKey());  // the counter saves and starts v302 again
    if (!s.UntilFound("MAIN MENU", at, 10000)) {
      std::fprintf(stderr, "mealtally did not come back to the main menu\n");
      break;
    }
    s.UntilQuiet(150, 5000);
    f.exitMs.push_back(Ms(s.lastByte - t0));
    f.roundStartMs.push_back(StartOnce({(bin / "v302").string()}, &side, side.dir));
  }
  std::error_code ec;
  fs::remove_all(r.dir, ec);
  fs::remove_all(side.dir, ec);
  return f;
}

Figures MeasureDialog(int rounds) {
  Figures f;
  fs::path dir = TempDir();
  Session s;
  s.Start(kDialogMenu, dir);
  TimeToMenu(s, 5000);
  s.UntilQuiet(200, 2000);
  MeasureMenu(s, f, rounds, "\x1bOB", "\x1bOA");  // dialog puts the keypad in application mode
  MeasureIdle(s, f, std::max(2, rounds / 10));
  std::error_code ec;
  fs::remove_all(dir, ec);
  return f;
}

// The starts, round by round in turn (the suite now, the older build, the
// launcher, dialog), so that a busy spell of the machine falls on all of
// them alike.
struct Starts {
  std::vector<double> now, before, launcher, direct, dialog;
};


// The v302 a launcher starts: a source checkout's own build, else an
// installed tree's, else the programs measured.
fs::path LaunchersV302(const fs::path& launcher, const fs::path& bin) {
  fs::path here = launcher.parent_path();
  for (const fs::path& p : {here / "build/app/bin/v302", here / "../libexec/veltram/v302"})
    if (fs::exists(p)) return p;
  return bin / "v302";
}

Starts MeasureStarts(const fs::path& bin, const fs::path& before, const fs::path& launcher, int rounds) {
  Starts st;
  ReturnStart now = PrepareReturn(bin);
  ReturnStart old;
  if (!before.empty()) old = PrepareReturn(before);
  ReturnStart viaLauncher;
  Environment env;
  if (!launcher.empty()) {
    viaLauncher = PrepareReturn(bin);
    env = {{"VELTRAM_HOME", viaLauncher.dir.string()}};
    // A first start builds what is missing and seeds the charts.
    viaLauncher.Arm();
    Session s;
    s.Start({launcher.string()}, viaLauncher.dir, env);
    TimeToMenu(s, 600000);
  }
  fs::path dialogDir = TempDir();
  auto keep = [](std::vector<double>& v, double ms) {
    if (ms >= 0) v.push_back(ms);
  };
  for (int i = 0; i < rounds; ++i) {
    keep(st.now, StartOnce({(bin / "v302").string()}, &now, now.dir));
    if (!before.empty()) keep(st.before, StartOnce({(before / "v302").string()}, &old, old.dir));
    if (!launcher.empty()) {
      keep(st.launcher, StartOnce({launcher.string()}, &viaLauncher, viaLauncher.dir, env));
      // The same program, data directory and environment, without the launcher.
      keep(st.direct, StartOnce({LaunchersV302(launcher, bin).string()}, &viaLauncher, viaLauncher.dir, env));
    }
    keep(st.dialog, StartOnce(kDialogMenu, nullptr, dialogDir));
  }
  std::error_code ec;
  for (const fs::path& d : {now.dir, old.dir, viaLauncher.dir, dialogDir})
    if (!d.empty()) fs::remove_all(d, ec);
  return st;
}

std::string Fmt(double v, const char* unit, int decimals = 1) {
  if (v < 0) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
  return buf;
}

void Row(const char* what, const std::string& now, const std::string& before, const std::string& reference) {
  std::printf("%-44s %-18s %-18s %s\n", what, now.c_str(), before.c_str(), reference.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20, records = 0;
  fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  fs::path before, launcher;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--rounds") rounds = std::max(3, std::atoi(argv[i + 1]));
    else if (a == "--bin") bin = fs::absolute(argv[i + 1]);
    else if (a == "--before") before = fs::absolute(argv[i + 1]);
    else if (a == "--launcher") launcher = fs::absolute(argv[i + 1]);
    else if (a == "--records") records = std::max(0, std::atoi(argv[i + 1]));
  }
  signal(SIGPIPE, SIG_IGN);

  std::fprintf(stderr, "measuring %s\n", bin.c_str());
  Figures now = MeasureSuite(bin, rounds, records);
  Figures old;
  if (!before.empty()) {
    std::fprintf(stderr, "measuring %s\n", before.c_str());
    old = MeasureSuite(before, rounds, records);
  }
  std::fprintf(stderr, "measuring dialog\n");
  Figures ref = MeasureDialog(rounds);
  std::fprintf(stderr, "measuring the starts\n");
  Starts starts = MeasureStarts(bin, before, launcher, rounds);
  now.startMs = starts.now;
  old.startMs = starts.before;
  ref.startMs = starts.dialog;
  const std::vector<double>& viaLauncher = starts.launcher;
  std::fprintf(stderr, "measuring mealtally on a terminal that does not answer the key mode question\n");
  CounterFigures plain = MeasureCounter(bin, rounds, false);
  std::fprintf(stderr, "measuring mealtally on a terminal that answers it\n");
  CounterFigures answering = MeasureCounter(bin, rounds, true);

  auto med = [](const std::vector<double>& v) { return Median(v); };
  auto ratio = [&](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (b[i] > 0) r.push_back(a[i] / b[i]);
    return Median(r);
  };
  std::printf("medians of %d rounds; 80 x 25 pseudo-terminal, TERM=xterm-256color (a mouse reported)\n", rounds);
  if (records > 0) std::printf("the review table on %d daily records\n", records);
  std::printf("\n");
  Row("what", "suite now", before.empty() ? "" : "suite before", "dialog --menu");
  Row("key -> answer (main menu Down)", Fmt(med(now.keyMs), " ms", 2), Fmt(med(old.keyMs), " ms", 2),
      Fmt(med(ref.keyMs), " ms", 2));
  Row("v302 start -> main menu drawn", Fmt(med(now.startMs), " ms", 2), Fmt(med(old.startMs), " ms", 2),
      Fmt(med(ref.startMs), " ms", 2));
  Row("  ... as a share of dialog's start (per round)", Fmt(ratio(now.startMs, ref.startMs), "x", 2),
      before.empty() ? "" : Fmt(ratio(old.startMs, ref.startMs), "x", 2), "1.00x");
  if (!viaLauncher.empty()) {
    Row("veltram -> main menu drawn", Fmt(med(viaLauncher), " ms", 2), "", "");
    Row("  ... its v302 started directly there", Fmt(med(starts.direct), " ms", 2), "", "");
    Row("  ... as a share of that (per round)", Fmt(ratio(viaLauncher, starts.direct), "x", 2), "", "");
    Row("  ... as a share of the v302 start above", Fmt(ratio(viaLauncher, now.startMs), "x", 2), "", "");
  }
  Row("v302 -> dayreview (\"R\" -> table drawn)", Fmt(med(now.switchMs), " ms", 2), Fmt(med(old.switchMs), " ms", 2),
      "");
  Row("  ... as a share of one v302 start", Fmt(med(now.switchMs) / med(now.startMs), "x", 2),
      before.empty() ? "" : Fmt(med(old.switchMs) / med(old.startMs), "x", 2), "");
  Row("  ... the v302 starts beside them", Fmt(med(now.roundStartMs), " ms", 2), Fmt(med(old.roundStartMs), " ms", 2),
      "");
  Row("  ... as a share of a start beside it (per round)", Fmt(ratio(now.switchMs, now.roundStartMs), "x", 2),
      before.empty() ? "" : Fmt(ratio(old.switchMs, old.roundStartMs), "x", 2), "");
  if (records > 0)
    Row("dayreview End -> last page drawn", Fmt(med(now.endMs), " ms", 2), Fmt(med(old.endMs), " ms", 2), "");
  Row("dayreview -> v302 (Esc -> main menu drawn)", Fmt(med(now.backMs), " ms", 2), Fmt(med(old.backMs), " ms", 2),
      "");
  Row("bytes for one main-menu bar move", Fmt(med(now.barBytes), " B", 0), Fmt(med(old.barBytes), " B", 0),
      Fmt(med(ref.barBytes), " B", 0));
  Row("  ... changed cells", Fmt(med(now.barCells), "", 0), Fmt(med(old.barCells), "", 0),
      Fmt(med(ref.barCells), "", 0));
  Row("  ... fewest bytes for the same change", Fmt(med(now.barFewest), " B", 0), Fmt(med(old.barFewest), " B", 0),
      Fmt(med(ref.barFewest), " B", 0));
  Row("  ... sent / fewest", Fmt(ratio(now.barBytes, now.barFewest), "x", 2),
      Fmt(ratio(old.barBytes, old.barFewest), "x", 2), Fmt(ratio(ref.barBytes, ref.barFewest), "x", 2));
  Row("switch bytes v302 -> dayreview", Fmt(med(now.switchBytes), " B", 0), Fmt(med(old.switchBytes), " B", 0), "");
  Row("  ... fewest for the cells that changed", Fmt(med(now.switchFewest), " B", 0),
      Fmt(med(old.switchFewest), " B", 0), "");
  Row("switch bytes dayreview -> v302", Fmt(med(now.backBytes), " B", 0), Fmt(med(old.backBytes), " B", 0), "");
  Row("  ... fewest for the cells that changed", Fmt(med(now.backFewest), " B", 0), Fmt(med(old.backFewest), " B", 0),
      "");
  Row("wake-ups per second waiting for a key", Fmt(med(now.wakeUps), "", 1), Fmt(med(old.wakeUps), "", 1),
      Fmt(med(ref.wakeUps), "", 1));

  std::printf("\nmealtally, on a terminal that does not answer / that answers the key mode question\n\n");
  Row("what", "not answering", "answering", "");
  Row("Esc -> answer (leave the search window)", Fmt(med(plain.escMs), " ms", 2), Fmt(med(answering.escMs), " ms", 2),
      "");
  Row("  ... dialog Down, above", Fmt(med(ref.keyMs), " ms", 2), "", "");
  Row("mealtally -> v302 (Esc -> main menu drawn)", Fmt(med(plain.exitMs), " ms", 2),
      Fmt(med(answering.exitMs), " ms", 2), "");
  Row("  ... the v302 starts beside them", Fmt(med(plain.roundStartMs), " ms", 2),
      Fmt(med(answering.roundStartMs), " ms", 2), "");
  Row("  ... as a share of a start beside it (per round)", Fmt(ratio(plain.exitMs, plain.roundStartMs), "x", 2),
      Fmt(ratio(answering.exitMs, answering.roundStartMs), "x", 2), "");
  Row("search \"apple\" (Enter -> results drawn)", Fmt(med(plain.searchMs), " ms", 2),
      Fmt(med(answering.searchMs), " ms", 2), "");
  Row("  ... bytes sent", Fmt(med(plain.searchBytes), " B", 0), Fmt(med(answering.searchBytes), " B", 0), "");
  Row("  ... fewest bytes for the same change", Fmt(med(plain.searchFewest), " B", 0),
      Fmt(med(answering.searchFewest), " B", 0), "");
  Row("  ... sent / fewest", Fmt(ratio(plain.searchBytes, plain.searchFewest), "x", 2),
      Fmt(ratio(answering.searchBytes, answering.searchFewest), "x", 2), "");
  return 0;
}
