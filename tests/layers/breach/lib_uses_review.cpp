// A source of the screen library reaching up into a program's screens; the
// layer check must refuse it (tests/layers/CMakeLists.txt).
#include "velt/review/table.h"
