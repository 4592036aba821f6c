// The file fault injector of the fault sweeps, through the file layer's
// step check (velt/lib/files.h).
#pragma once

namespace velt::testing {

// Makes the next file operations fail, to prove that no step loses data:
// after `writesBeforeFault` more successful low-level writes, renames or
// removals, the following one fails with ENOSPC (a crash just before that
// step), a write after putting its first `bytesWritten` bytes on disk (a
// disk that fills part-way).  -1 switches it off.  It is switched off at
// the end of every test, however the test ended.
void InjectFileFault(long writesBeforeFault, long bytesWritten = 0);

}  // namespace velt::testing
