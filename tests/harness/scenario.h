// Runs the suite's programs in-process on the headless machine, in a
// temporary directory of their own, with a key script and a look at the
// 25 x 80 cells and the files left behind.
//
//   Scenario s;
//   s.Press("c").Then([&] { EXPECT_EQ(s.Text(9, 23, 5), "..."); }).Esc();
//   s.Run("v302", {"ANNA"});
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "velt/headless/headless.h"

namespace velt::testing {

class Scenario {
 public:
  Scenario();
  ~Scenario();  // also disarms the file fault injector, however the test ended
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  HeadlessPlatform machine;

  // ---- the script -------------------------------------------------------
  Scenario& Press(std::string_view keys);            // each byte an ordinary key
  Scenario& Key(unsigned char key);                  // one ordinary key
  Scenario& Scan(unsigned char scan);                // an extended key (0, scan)
  Scenario& Enter() { return Key(13); }
  Scenario& Esc() { return Key(27); }
  Scenario& Mouse(int buttons, int row = 10, int col = 40);
  // Runs when the program next waits for a key (the screen is as the user sees it).
  Scenario& Then(std::function<void()> check);

  // ---- running ----------------------------------------------------------
  // Runs a program ("v302", "mealtally", "dayreview", "plotter", "dishkit",
  // "toolbox", "onboard") and follows every program switch (with the same
  // cell memory) until a program ends, or until `stopBefore` would be
  // started.  Each program it runs must be linked into the test program
  // (PROGRAMS of velt_test); one that is not is a test failure.  Returns the programs that ran.  A `Then` check the run never
  // reached is a test failure: a check that does not run proves nothing.
  std::vector<std::string> Run(const std::string& program, const std::vector<std::string>& args = {},
                               const std::string& stopBefore = "", int maxSwitches = 20);
  int lastExitCode = 0;

  // ---- the screen -------------------------------------------------------
  std::string Text(int row, int col, int n) const;  // code page 437 bytes
  std::string Row(int row) const;                   // all 80 columns
  int Attr(int row, int col) const;
  int Char(int row, int col) const;
  std::string Dump() const;                         // 25 rows as UTF-8
  bool ScreenHas(std::string_view text) const;      // anywhere on the screen
  int FindRow(std::string_view text) const;         // first row holding text, 0 if none
  // A check of a known place: the rows from `row` on hold the texts, one a
  // row, each anywhere in its row.  A failure names the row and shows the
  // screen.
  ::testing::AssertionResult RowsHave(int row, std::initializer_list<std::string_view> texts) const;
  ::testing::AssertionResult RowHas(int row, std::string_view text) const { return RowsHave(row, {text}); }

  // ---- files ------------------------------------------------------------
  std::string dir;
  void WriteFile(const std::string& name, const std::vector<std::string>& lines) const;  // CR LF
  void WriteRaw(const std::string& name, const std::string& bytes) const;
  std::string ReadRaw(const std::string& name) const;
  std::vector<std::string> Lines(const std::string& name) const;  // split at CR LF
  bool Exists(const std::string& name) const;

 private:
  std::vector<std::string> RunPrograms(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& stopBefore, int maxSwitches);
  std::string oldDir_;
};

}  // namespace velt::testing
