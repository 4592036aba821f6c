#include "datacheck.h"

namespace velt {

void CheckAndBackUpDataFile(V302State&) {}

}  // namespace velt
