// The review table on a long history: dayreview started until its first
// frame stands in the cells (the user data file read, the first page
// filled and drawn), and End until the last page is drawn.  The reference,
// in the same run, is the same on a history of one page (22 records).
// The frames are those of the headless machine: the terminal's bytes are
// not in these figures (ptymeasure has those).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "velt/headless/headless.h"
#include "velt/lib/dates.h"
#include "velt/lib/files.h"
#include "velt/review/table.h"
#include "velt/userdata/userdata.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Leaves the program where the measure ends; no std::exception, so no
// error screen takes it.
struct Measured {};

// A data directory of its own holding ANNA's hand-over file and `days`
// daily records from 01/01/25 on; it goes when the benchmark is done.
struct DataDirectory {
  fs::path home = fs::current_path(), dir;
  explicit DataDirectory(int days);
  ~DataDirectory() {
    fs::current_path(home);
    fs::remove_all(dir);
  }
};

DataDirectory::DataDirectory(int days) {
  dir = fs::temp_directory_path() / ("veltram-review-bench-" + std::to_string(days));
  fs::create_directories(dir);
  fs::current_path(dir);
  velt::ReplaceFileLines("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "2"});
  std::vector<std::string> lines = {"V3.0"};
  long first = velt::DayNumber("01/01/25");
  for (long d = first; d < first + days; ++d) {
    velt::DaySums sums{"-100", std::to_string(1500 + d % 900), "70", "200", "60", "250", "2000", "3000", "20"};
    lines.push_back(velt::BuildDayRecord(velt::ToStoredDate(velt::FormatDate(d, velt::DateForm::Shown)), "150", sums));
  }
  velt::ReplaceFileLines("ANNA.VLT", lines);
}

// One start: the seconds to the first frame, and from End to its frame.
std::pair<double, double> OneStart() {
  velt::HeadlessPlatform p;
  Clock::time_point start, firstFrame, endFrame;
  p.PushCheck([&] { firstFrame = Clock::now(); });
  p.PushKeyCode(std::string("\0\x4F", 2));  // End
  p.PushCheck([&] {
    endFrame = Clock::now();
    throw Measured{};
  });
  start = Clock::now();
  try {
    velt::DayreviewMain(p, {});
  } catch (const Measured&) {
  }
  return {std::chrono::duration<double>(firstFrame - start).count(),
          std::chrono::duration<double>(endFrame - firstFrame).count()};
}

void BM_ReviewFirstFrame(benchmark::State& state) {
  DataDirectory data(static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(OneStart().first);
}
BENCHMARK(BM_ReviewFirstFrame)->Arg(22)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReviewEnd(benchmark::State& state) {
  DataDirectory data(static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(OneStart().second);
}
BENCHMARK(BM_ReviewEnd)->Arg(22)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
