// The food search against only reading the charts it scans.
//
// Both run in a folder of their own holding copies of the shipped charts:
//   ReadCharts/N    reads the N charts listed first in "generic.NDX" into
//                   memory with the suite's line reader, nothing more;
//   SearchCharts/N  one whole search as the user makes it: the search
//                   window with the key typed (on the headless machine),
//                   the index, the scan of the same N charts, the result
//                   file written (a scratch file: not synced) and listed
//                   in "tempdat.dat";
//   ScanCharts/N    the scan alone, to show what the result file costs.
// N = 18 is the standard charts; the last pair scans every chart the
// generic index lists.  The key "APPLE" finds items in several charts.
// On a shared machine run it with --benchmark_repetitions=20
// --benchmark_enable_random_interleaving=true and compare the medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "customcharts.h"
#include "files.h"
#include "foodtable.h"
#include "platform/headless/headless.h"
#include "runstate.h"
#include "search.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStandardCharts = 18;

// A scratch folder with the shipped charts and an index of the first n
// entries of "generic.NDX"; the current directory while it lives.
class ChartFolder {
 public:
  explicit ChartFolder(int n) {
    old_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "veltram-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    for (const auto& f : fs::directory_iterator(VELTRAM_DATA_DIR)) fs::copy(f.path(), dir_ / f.path().filename());
    fs::current_path(dir_);
    std::vector<velt::IndexEntry> all = velt::ReadIndexEntries(velt::kGenericIndex);
    if (n > 0 && static_cast<size_t>(n) < all.size()) all.resize(static_cast<size_t>(n));
    std::vector<std::string> lines;
    for (const velt::IndexEntry& e : all) {
      lines.push_back(velt::IndexEntryLine(e));
      files.push_back(e.stem + ".dat");
    }
    velt::ReplaceFileLines(velt::kGenericIndex, lines);
  }
  ~ChartFolder() {
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> files;  // the charts listed, as on disk

 private:
  fs::path old_, dir_;
};

int ChartCount(const benchmark::State& state) {
  return state.range(0) == 0 ? 0 : static_cast<int>(state.range(0));
}

void ReadCharts(benchmark::State& state) {
  ChartFolder folder(ChartCount(state));
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& f : folder.files) {
      std::vector<std::string> lines = velt::ReadLines(f, velt::kMaxChartItems + 1);
      for (const std::string& l : lines) bytes += l.size();
      benchmark::DoNotOptimize(lines);
    }
  }
  state.counters["charts"] = static_cast<double>(folder.files.size());
  benchmark::DoNotOptimize(bytes);
}

void SearchCharts(benchmark::State& state) {
  ChartFolder folder(ChartCount(state));
  velt::HeadlessPlatform machine;
  velt::CounterState st(machine);
  st.UserName = "ANNA";
  size_t found = 0;
  for (auto _ : state) {
    for (char c : std::string("apple\r")) machine.PushKeyCode(std::string(1, c));
    velt::SearchOutcome out = velt::SearchCharts(st);
    if (out.resultFile.empty()) {
      state.SkipWithError("the search found nothing");
      break;
    }
    found = velt::ReadLines(out.resultFile).size() - 1;
  }
  state.counters["charts"] = static_cast<double>(folder.files.size());
  state.counters["found"] = static_cast<double>(found);
}

// The scan alone: the charts read and matched, no window, no result file.
void ScanCharts(benchmark::State& state) {
  ChartFolder folder(ChartCount(state));
  std::vector<std::string> charts = velt::SearchChartFiles("ANNA");
  size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> matches = velt::FindMatches(charts, "APPLE");
    found = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["charts"] = static_cast<double>(charts.size());
  state.counters["found"] = static_cast<double>(found);
}

}  // namespace

// 0 stands for every chart of the generic index.
BENCHMARK(ReadCharts)->Arg(kStandardCharts)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCharts)->Arg(kStandardCharts)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanCharts)->Arg(kStandardCharts)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

