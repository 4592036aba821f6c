// The graph program's work per key on the largest history it is made for:
// 10 000 day records, read once at start, a graph built anew on every key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "velt/lib/dates.h"
#include "velt/plotter/plotdata.h"
#include "velt/userdata/userdata.h"

namespace {

// Days run upward without gaps, so the last record is the newest. With 10 000 of them the dates
// end on 05/18/97, before two-digit years could repeat.
std::vector<std::string> Records(int n) {
  std::vector<std::string> records;
  long first = velt::DayNumber("01/01/70");
  for (long d = first; d < first + n; ++d) {
    velt::DaySums sums;
    // The remainders make the figures differ from day to day yet repeat exactly on each run.
    sums[velt::daysum::FoodCals] = std::to_string(1500 + d % 900);
    sums[velt::daysum::ExerciseCals] = std::to_string(-(d % 300));
    records.push_back(velt::BuildDayRecord(velt::ToStoredDate(velt::FormatDate(d, velt::DateForm::Shown)),
                                           std::to_string(140 + d % 30), sums));
  }
  return records;
}

void BM_ReadRecords(benchmark::State& state) {
  std::vector<std::string> records = Records(static_cast<int>(state.range(0)));
  // The records are made before the loop, so only BuildPlotData is timed; DoNotOptimize keeps its
  // unused result from being dropped.
  for (auto _ : state) benchmark::DoNotOptimize(velt::BuildPlotData("V3.0,ANNA,F,165,70/01/01,40,140,1800,2", records, false));
}
BENCHMARK(BM_ReadRecords)->Arg(10000);

void BM_BuildGraph(benchmark::State& state) {
  velt::PlotData data = velt::BuildPlotData("V3.0", Records(10000), false);
  auto span = static_cast<velt::Span>(state.range(0));
  // The graph ends on the newest day; back() needs at least one day in the data.
  long end = data.days.back().day;
  for (auto _ : state) benchmark::DoNotOptimize(velt::BuildGraph(data, velt::GraphKind::NetCalories, span, end));
}
BENCHMARK(BM_BuildGraph)->Arg(static_cast<int>(velt::Span::TwoWeeks))->Arg(static_cast<int>(velt::Span::All));

}  // namespace

BENCHMARK_MAIN();
