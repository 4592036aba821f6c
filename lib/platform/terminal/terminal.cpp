#include "platform/terminal/terminal.h"

#include <cstdio>

namespace velt {

int RunOnTerminal(int, char**, ProgramEntry) {
  std::fprintf(stderr, "terminal backend not built yet\n");
  return 1;
}

}  // namespace velt
