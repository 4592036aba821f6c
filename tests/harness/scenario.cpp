/*
 * Drives programs inside the test process. Keys, mouse readings and checks are queued on the
 * headless machine first; Run then starts the named program on that machine and, when it asks to
 * switch, starts the next one with what is left of the queue. The table of programs is filled by
 * AddProgram before any lookup is useful. A scenario moves the whole process into its temporary
 * directory, so scenarios alive together must end in reverse order. Rows and columns count from 1,
 * and screen text is code page 437 until Dump or a failure message turns it into UTF-8.
 */
#include "scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "filefault.h"
#include "programs.h"
#include "velt/lib/files.h"
#include "velt/platform/cp437.h"
#include "velt/platform/program.h"

namespace velt::testing {

namespace fs = std::filesystem;

namespace {

// The programs this test program links, by name.
std::map<std::string, ProgramEntry>& Programs() {
  // Built on the first call, because AddProgram is called from static initialisers of other source
  // files, whose order relative to this one is not fixed.
  static std::map<std::string, ProgramEntry> programs;
  return programs;
}

}  // namespace

bool AddProgram(const std::string& name, ProgramEntry entry) {
  Programs()[name] = entry;
  return true;
}

ProgramEntry LinkedProgram(const std::string& name) {
  // A lookup with [] would add a null entry for an unknown name.
  auto it = Programs().find(name);
  return it == Programs().end() ? nullptr : it->second;
}

Scenario::Scenario() {
  oldDir_ = fs::current_path().string();
  std::string templ = (fs::temp_directory_path() / "veltram-test-XXXXXX").string();
  // mkdtemp writes the final name over the six X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  dir = buf.data();
  fs::current_path(dir);
  // A folder of a test before may have had the same inode and time.
  ForgetDirectoryNames();
}

Scenario::~Scenario() {
  // A test that armed a file fault and ended early (a failed assertion, an
  // exception) must not leave it to strike the next test.
  InjectFileFault(-1);
  // A test that drives a screen routine itself (without Run) must reach
  // its checks too.
  if (int pending = machine.PendingChecks(); pending > 0)
    ADD_FAILURE() << pending << " Then check(s) never ran: the test ended before the script reached them\n"
                  << Dump();
  // The error code overloads keep a failed clean-up from throwing out of the destructor. The
  // process leaves the directory before it is removed.
  std::error_code ec;
  fs::current_path(oldDir_, ec);
  fs::remove_all(dir, ec);
  ForgetDirectoryNames();
}

Scenario& Scenario::Press(std::string_view keys) {
  for (char c : keys) machine.PushKeyCode(std::string(1, c));
  return *this;
}

Scenario& Scenario::Key(unsigned char key) {
  machine.PushKeyCode(std::string(1, static_cast<char>(key)));
  return *this;
}

Scenario& Scenario::Scan(unsigned char scan) {
  // Built by count, since a "\0" literal would be taken as an empty string and lose the leading
  // zero byte.
  std::string code(1, '\0');
  code += static_cast<char>(scan);
  machine.PushKeyCode(code);
  return *this;
}

Scenario& Scenario::Mouse(int buttons, int row, int col) {
  machine.PushMouse(MouseReading{buttons, row, col});
  return *this;
}

Scenario& Scenario::Then(std::function<void()> check) {
  machine.PushCheck(std::move(check));
  return *this;
}

std::vector<std::string> Scenario::Run(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& stopBefore, int maxSwitches) {
  // Every return path of RunPrograms comes back here, so the check for unreached checks is written
  // once. Another exception passes by it, and the destructor then reports them.
  std::vector<std::string> ran = RunPrograms(program, args, stopBefore, maxSwitches);
  if (int pending = machine.PendingChecks(); pending > 0) {
    std::string last = ran.empty() ? program : ran.back();
    ADD_FAILURE() << pending << " Then check(s) never ran: " << last << " ended before the script reached them\n"
                  << Dump();
    machine.DropChecks();  // reported once
  }
  return ran;
}

std::vector<std::string> Scenario::RunPrograms(const std::string& program, const std::vector<std::string>& args,
                                               const std::string& stopBefore, int maxSwitches) {
  std::vector<std::string> ran;
  std::string current = program;
  std::vector<std::string> currentArgs = args;
  // The first pass is the starting program, not a switch: with maxSwitches 0 that program still
  // runs, and a switch to another one is the failure after the loop.
  for (int i = 0; i <= maxSwitches; ++i) {
    ProgramEntry entry = LinkedProgram(current);
    if (!entry) {
      if (IsSuiteProgram(current))
        ADD_FAILURE() << current << " is a program this test program does not link (see PROGRAMS in its"
                      << " CMakeLists.txt)\n" << Dump();
      else
        ADD_FAILURE() << "no such program of the suite: " << current;
      return ran;
    }
    ran.push_back(current);
    // Each program of the suite is a process of its own, reading the
    // directory's names afresh.
    ForgetDirectoryNames();
    try {
      // Set when a program returns; a run that stops at a switch leaves the earlier value.
      lastExitCode = entry(machine, currentArgs);
      return ran;
    } catch (const ProgramSwitch& sw) {
      std::string next = ProgramStem(sw.fileName);
      // A switch to something outside the suite ends the run without a failure. stopBefore is
      // compared with the stem, not the file name.
      if (!IsSuiteProgram(sw.fileName) || next == stopBefore) return ran;
      current = next;
      currentArgs.clear();
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the key script ran out while " << current << " kept reading keys\n" << Dump();
      return ran;
    }
  }
  ADD_FAILURE() << "more than " << maxSwitches << " program switches";
  return ran;
}

std::string Scenario::Text(int row, int col, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) {
    // Row 2, column 1 is index 80. A text that passes column 80 goes on in the next row, and
    // places off the screen are skipped, so the result can be shorter than n.
    int index = (row - 1) * kScreenCols + (col - 1) + i;
    if (index >= 0 && index < kScreenCells)
      s += static_cast<char>(const_cast<HeadlessPlatform&>(machine).Cells()[static_cast<size_t>(index)].ch);
  }
  return s;
}

std::string Scenario::Row(int row) const { return Text(row, 1, kScreenCols); }

int Scenario::Attr(int row, int col) const {
  // The index is not checked: row and col must lie on the screen.
  return const_cast<HeadlessPlatform&>(machine).Cells()[static_cast<size_t>((row - 1) * kScreenCols + col - 1)].attr;
}

int Scenario::Char(int row, int col) const {
  return const_cast<HeadlessPlatform&>(machine).Cells()[static_cast<size_t>((row - 1) * kScreenCols + col - 1)].ch;
}

std::string Scenario::Dump() const {
  std::ostringstream out;
  for (int r = 1; r <= kScreenRows; ++r) out << (r < 10 ? " " : "") << r << "|" << Cp437ToUtf8(Row(r)) << "|\n";
  return out.str();
}

bool Scenario::ScreenHas(std::string_view text) const { return FindRow(text) != 0; }

::testing::AssertionResult Scenario::RowsHave(int row, std::initializer_list<std::string_view> texts) const {
  int r = row;
  for (std::string_view text : texts) {
    // Tested apart from the search, because a row off the screen reads as an empty string, in
    // which an empty text would be found.
    bool onScreen = r >= 1 && r <= kScreenRows;
    if (!onScreen || Row(r).find(text) == std::string::npos) {
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "row " << r << (onScreen ? " does not hold \"" : " is off the screen, for \"")
              << Cp437ToUtf8(std::string(text)) << "\"";
      if (int elsewhere = FindRow(text)) failure << " (row " << elsewhere << " does)";
      return failure << "\n" << Dump();
    }
    ++r;
  }
  return ::testing::AssertionSuccess();
}

int Scenario::FindRow(std::string_view text) const {
  for (int r = 1; r <= kScreenRows; ++r)
    if (Row(r).find(text) != std::string::npos) return r;
  return 0;
}

void Scenario::WriteFile(const std::string& name, const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  WriteRaw(name, bytes);
}

void Scenario::WriteRaw(const std::string& name, const std::string& bytes) const {
  {
    // The inner block closes the file, so its bytes are written out before the names are forgotten
    // and a program opens it.
    std::ofstream f(fs::path(dir) / name, std::ios::binary);
    f << bytes;
  }
  // Written as another program would, maybe within the same tick of the
  // file system's clock as the suite's last change: the suite's kept
  // directory names are read again.
  ForgetDirectoryNames();
}

std::string Scenario::ReadRaw(const std::string& name) const {
  // A file that cannot be opened reads as an empty string, the same as an empty file; Exists tells
  // them apart.
  std::ifstream f(fs::path(dir) / name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Scenario::Lines(const std::string& name) const {
  std::string bytes = ReadRaw(name);
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb\r\n" gives a and b with no empty line at the end, and "a\r\nb" gives the same two.
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool Scenario::Exists(const std::string& name) const { return fs::exists(fs::path(dir) / name); }

}  // namespace velt::testing
