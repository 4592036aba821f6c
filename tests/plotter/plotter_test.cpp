// The graph program as a whole: started by v302, graphs on the screen,
// the graph page on disk and at the printer.
#include <gtest/gtest.h>

#include "scenario.h"

namespace velt {
namespace {

using testing::Scenario;

TEST(PlotterTest, RefusesToRunWithoutTheHandOverFile) {
  Scenario s;
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("will not")) << s.Dump(); });
  s.Press(" ");
  s.Run("plotter");
  EXPECT_TRUE(s.machine.started.empty());
}

}  // namespace
}  // namespace velt
