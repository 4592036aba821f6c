// The food table editor as a whole program: started by v302, ended by
// starting v302 again.
#include <gtest/gtest.h>

#include "scenario.h"

namespace velt {
namespace {

using testing::Scenario;

TEST(DishkitTest, RefusesToRunWithoutTheHandOverFile) {
  Scenario s;
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("will not")) << s.Dump(); });
  s.Press(" ");
  s.Run("dishkit");
  EXPECT_TRUE(s.machine.started.empty());
}

}  // namespace
}  // namespace velt
