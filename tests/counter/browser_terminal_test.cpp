// The food list browser on a real (pseudo) terminal: what the terminal
// backend sends for one step of the light bar.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pty_run.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"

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
  const std::string chart = std::string(VELTRAM_DATA_DIR) + "/fruit.dat";
  // The names of the chart's first three items, as the list shows them.
  std::vector<std::string> names;
  {
    std::ifstream in(chart, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the header line
    for (int k = 1; k <= 3 && std::getline(in, line); ++k)
      names.push_back(velt::LeftText(velt::SplitItemLine(line)[velt::field::Item], 20));
    ASSERT_EQ(names.size(), 3u);
  }
  TerminalRun t;
  t.Start(VELTRAM_BROWSE_PROBE, {chart});
  ASSERT_TRUE(t.ReadUntilFound("FOOD TABLE FILE FRUIT.DAT", 0, 5000)) << t.out.substr(0, 2000);
  t.ReadUntilQuiet(300, 3000);
  std::size_t firstFrame = t.out.size();

  std::size_t before = t.out.size();
  std::size_t down = BytesFor(t, "\x1b[B");
  std::string step = t.out.substr(before);
  std::size_t up = BytesFor(t, "\x1b[A");
  std::size_t page = BytesFor(t, "\x1b[6~");     // PgDn: the bar goes to line 15 of the page
  std::size_t newPage = BytesFor(t, "\x1b[6~");  // the next page, every row drawn
  std::printf("bytes sent: first screen %zu, one Down %zu, one Up %zu, PgDn on the page %zu, next page %zu\n",
              firstFrame, down, up, page, newPage);

  // A step rewrites the old and the new bar line (their field areas change
  // colours) and nothing else: a small part of what a page change sends.
  EXPECT_NE(step.find(names[0]), std::string::npos) << "the old bar line";
  EXPECT_NE(step.find(names[1]), std::string::npos) << "the new bar line";
  EXPECT_EQ(step.find(names[2]), std::string::npos) << "a row the bar did not cross";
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
