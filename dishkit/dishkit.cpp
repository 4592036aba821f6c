#include "dishkit.h"

#include "errors.h"
#include "handover.h"
#include "windows.h"

namespace velt {

namespace {

constexpr const char* kMainProgram = "v302.exe";

}  // namespace

int DishkitMain(Platform& platform, const std::vector<std::string>&) {
  Console con(platform);
  try {
    HandOver h;
    if (!StartFromHandOver(con, h)) return 0;
    con.plat.Present();
    con.plat.StartProgram(kMainProgram);
  } catch (const std::exception& e) {
    ErrorScreen(con, ErrorNumberOf(e), ErrorPositionOf(e));
  }
  platform.StartProgram(kMainProgram);
}

}  // namespace velt
