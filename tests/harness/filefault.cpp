#include "filefault.h"

#include <gtest/gtest.h>

#include "velt/lib/files.h"

namespace velt::testing {

namespace {

long faultCountdown = -1;
long faultBytesWritten = 0;

// Counts one low-level write, rename or removal towards the fault.
FileStepFault CountStep() {
  if (faultCountdown < 0) return {};
  if (faultCountdown == 0) {
    FileStepFault fault{.fail = true, .bytesKept = faultBytesWritten};
    InjectFileFault(-1);  // one fault, then the disk is well again
    return fault;
  }
  --faultCountdown;
  return {};
}

// However a test ends (a failed ASSERT, an exception, no Scenario at all),
// the file fault it armed does not strike the next test of the program.
struct DisarmFileFaultAfterEachTest : ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { InjectFileFault(-1); }
};
[[maybe_unused]] const bool kDisarmListenerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DisarmFileFaultAfterEachTest);
  return true;
}();

}  // namespace

void InjectFileFault(long writesBeforeFault, long bytesWritten) {
  faultCountdown = writesBeforeFault;
  faultBytesWritten = bytesWritten;
  SetFileStepCheck(writesBeforeFault < 0 ? nullptr : CountStep);
}

}  // namespace velt::testing
