// The food search against the floor the disk sets: reading the same files
// with nothing but the system's calls and scanning their bytes.
//
// Each runs in a folder of its own holding copies of the shipped charts,
// listed N times over in "generic.NDX" (N = 1 is the 31 charts the index
// ships with; 10 and 64 are the same charts under stems of their own):
//   Floor/N         open, one read into a fixed buffer, close, and a byte
//                   scan (memmem) for the key as typed, without folding case
//                   (so it finds nothing): the least any search must do;
//   LineReader/N    the suite's line reader over the same charts, nothing
//                   more, to show what reading line by line costs;
//   ScanCharts/N    the search's scan: the charts read and matched;
//   SearchCharts/N  one whole search as the user makes it: the search
//                   window with the key typed (on the headless machine), the
//                   index, the scan, the result file written (a scratch
//                   file: not synced) and listed in "tempdat.dat".
// The key "MASHU" is in one item of the charts, so a search of N times the
// charts finds N items and never stops early at the 300 of a result.
// On a shared machine run it with --benchmark_repetitions=20
// --benchmark_enable_random_interleaving=true and compare the medians of
// each row with the floor's row of the same N.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "velt/charts/customcharts.h"
#include "velt/charts/foodtable.h"
#include "velt/counter/runstate.h"
#include "velt/counter/searchwindow.h"
#include "velt/headless/headless.h"
#include "velt/lib/files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "MASHU";

// A scratch folder with the shipped charts, each listed `times` times in
// "generic.NDX" (past the first time under a stem and a file of its own);
// the current directory while it lives.
class ChartFolder {
 public:
  explicit ChartFolder(int times) {
    old_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "veltram-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    for (const auto& f : fs::directory_iterator(VELTRAM_DATA_DIR)) fs::copy(f.path(), dir_ / f.path().filename());
    fs::current_path(dir_);
    velt::ForgetDirectoryNames();
    std::vector<velt::IndexEntry> shipped = velt::ReadIndexEntries(velt::kGenericIndex);
    std::vector<std::string> lines;
    int n = 0;
    for (int t = 0; t < times; ++t) {
      for (velt::IndexEntry e : shipped) {
        if (t > 0) {
          std::string stem = "c" + std::to_string(++n);
          fs::copy_file(e.stem + ".dat", stem + ".dat");
          e.stem = stem;
        }
        lines.push_back(velt::IndexEntryLine(e));
        files.push_back(e.stem + ".dat");
      }
    }
    velt::ReplaceFileLines(velt::kGenericIndex, lines);
  }
  ~ChartFolder() {
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::remove_all(dir_, ec);
  }
  ChartFolder(const ChartFolder&) = delete;
  ChartFolder& operator=(const ChartFolder&) = delete;
  std::vector<std::string> files;  // the charts listed, as on disk

 private:
  fs::path old_, dir_;
};

void Counters(benchmark::State& state, const ChartFolder& folder, std::size_t found) {
  state.counters["charts"] = static_cast<double>(folder.files.size());
  state.counters["found"] = static_cast<double>(found);
}

void Floor(benchmark::State& state) {
  ChartFolder folder(static_cast<int>(state.range(0)));
  static char buf[1 << 20];
  std::size_t found = 0;
  const std::size_t keyLength = std::strlen(kKey);
  for (auto _ : state) {
    found = 0;
    for (const std::string& f : folder.files) {
      int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      ssize_t n = ::read(fd, buf, sizeof buf);
      ::close(fd);
      for (const char* at = buf; n > 0;) {
        const void* hit = ::memmem(at, static_cast<std::size_t>(buf + n - at), kKey, keyLength);
        if (hit == nullptr) break;
        ++found;
        at = static_cast<const char*>(hit) + keyLength;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  Counters(state, folder, found);
}

void LineReader(benchmark::State& state) {
  ChartFolder folder(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& f : folder.files) {
      std::vector<std::string> lines = velt::ReadLines(f, velt::kMaxChartItems + 1);
      for (const std::string& l : lines) bytes += l.size();
      benchmark::DoNotOptimize(lines);
    }
  }
  benchmark::DoNotOptimize(bytes);
  Counters(state, folder, 0);
}

void ScanCharts(benchmark::State& state) {
  ChartFolder folder(static_cast<int>(state.range(0)));
  std::vector<std::string> charts = velt::SearchChartFiles("ANNA");
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> matches = velt::FindMatches(charts, kKey);
    found = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  Counters(state, folder, found);
}

void SearchCharts(benchmark::State& state) {
  ChartFolder folder(static_cast<int>(state.range(0)));
  velt::HeadlessPlatform machine;
  velt::CounterState st(machine);
  st.UserName = "ANNA";
  std::size_t found = 0;
  for (auto _ : state) {
    for (char c : std::string("mashu\r")) machine.PushKeyCode(std::string(1, c));
    velt::SearchOutcome out = velt::SearchCharts(st);
    if (out.resultFile.empty()) {
      state.SkipWithError("the search found nothing");
      break;
    }
    found = velt::ReadLines(out.resultFile).size() - 1;
  }
  Counters(state, folder, found);
}

}  // namespace

BENCHMARK(Floor)->Arg(1)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineReader)->Arg(1)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanCharts)->Arg(1)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchCharts)->Arg(1)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
