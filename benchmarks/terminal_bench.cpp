// The terminal backend's own work per key: the bytes of a frame for a bar
// move and the parsing of what the terminal sends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "velt/terminal/frame.h"
#include "velt/terminal_parts/keyparser.h"

namespace {

using namespace velt;
using namespace velt::term;

// A menu window on a shaded backdrop, its bar on row `bar`.
CellMemory Menu(int bar) {
  CellMemory cells;
  for (Cell& c : cells) c = Cell{178, 0x44};
  for (int r = 7; r < 17; ++r)
    for (int c = 15; c < 62; ++c) cells[static_cast<std::size_t>(r * kScreenCols + c)] = Cell{' ', 0x5e};
  // Rows 8 to 14 each repeat one letter, so row 8 is a run of I. Menus with the bar on 8 and on 9
  // differ only in the attributes of 30 columns on two rows, 60 cells.
  for (int r = 8; r < 15; ++r)
    for (int c = 20; c < 50; ++c)
      cells[static_cast<std::size_t>(r * kScreenCols + c)] = Cell{static_cast<std::uint8_t>('A' + r), r == bar ? std::uint8_t{0x70} : std::uint8_t{0x5e}};
  return cells;
}

FrameWriter Writer() {
  setenv("TERM", "xterm-256color", 1);
  LoadTerminalDescription(STDOUT_FILENO);
  TermStrings s = LoadTermStrings();
  return FrameWriter(s, ColourDepth::Sixteen, Utf8Glyphs());
}

void BarMove(benchmark::State& state) {
  FrameWriter w = Writer();
  CellMemory a = Menu(8), b = Menu(9);
  Shown shown;
  std::string out;
  // This untimed draw puts menu a into shown, so the timed loop measures a change of frame and not
  // a first paint.
  w.Update(a, shown, 0, 0, 25, 80, out);
  std::size_t bytes = 0;
  bool down = true;
  for (auto _ : state) {
    out.clear();
    // The last frame drawn was a, so b goes first and each pass has a bar move to send.
    w.Update(down ? b : a, shown, 0, 0, 25, 80, out);
    bytes = out.size();
    down = !down;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BarMove);

void WholeFrame(benchmark::State& state) {
  FrameWriter w = Writer();
  CellMemory a = Menu(8);
  std::string out;
  for (auto _ : state) {
    // A new Shown in each pass keeps it from building on the frame sent before.
    Shown shown;
    out.clear();
    w.Update(a, shown, 0, 0, 25, 80, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(WholeFrame);

void ParseKeysAndMouse(benchmark::State& state) {
  const std::string input = "\x1b[B\x1b[A\x1b[<35;40;13Mabc\r\x1b[6~\xc3\xa9";
  // One parser serves all passes; the input ends on a complete two-byte UTF-8 character, so no
  // half-read character carries over to the next Feed.
  KeyParser p;
  for (auto _ : state) {
    p.Feed(input);
    while (p.HasEvent()) benchmark::DoNotOptimize(p.Take());
  }
}
BENCHMARK(ParseKeysAndMouse);

}  // namespace

BENCHMARK_MAIN();
