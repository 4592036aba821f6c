// The food list browser on a real (pseudo) terminal: what the terminal
// backend sends for one step of the light bar.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "pty_run.h"

namespace {

using namespace velt::ptyrun;

// Bytes sent from a key until the program waits again.
std::size_t BytesFor(TerminalRun& t, const std::string& key) {
  std::size_t before = t.out.size();
  t.Send(key);
  t.ReadUntilQuiet(300, 3000);
  return t.out.size() - before;
}

TEST(BrowserTerminal, OneBarStepSendsOnlyTheTwoChangedRows) {
  TerminalRun t;
  t.Start(VELTRAM_BROWSE_PROBE, {std::string(VELTRAM_DATA_DIR) + "/fruit.dat"});
  ASSERT_TRUE(t.ReadUntilFound("FOOD TABLE FILE FRUIT.DAT", 0, 5000)) << t.out.substr(0, 2000);
  t.ReadUntilQuiet(300, 3000);
  std::size_t firstFrame = t.out.size();

  std::size_t down = BytesFor(t, "\x1b[B");
  std::size_t up = BytesFor(t, "\x1b[A");
  std::size_t page = BytesFor(t, "\x1b[6~");  // PgDn: the bar goes to line 15 of the page
  std::size_t newPage = BytesFor(t, "\x1b[6~");  // the next page, every row drawn
  std::printf("bytes sent: first screen %zu, one Down %zu, one Up %zu, PgDn on the page %zu, next page %zu\n",
              firstFrame, down, up, page, newPage);

  // The two rows' 73 cells of field areas change colours; nothing else
  // changes, so a step is a small part of what a page change sends.
  EXPECT_GE(down, 146u);
  EXPECT_LT(down, 600u);
  EXPECT_LT(up, 600u);
  EXPECT_LT(2 * down, newPage);

  t.Send("\x1b");
  int status = t.WaitForEnd(5000);
  ASSERT_NE(status, -1) << "the browse did not end on Esc";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
