// The mouse speed file "slomouse.dat": the last line whose value v holds
// 0 < v <= 0.5 sets the mouse pause; nothing else changes it.
#include "fuzzsupport.h"
#include "velt/headless/headless.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"
#include "velt/lib/windows.h"

using namespace velt;
using namespace velt::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  Scratch& scratch = Scratch::Get();
  scratch.Reset();
  scratch.Write("slomouse.dat", file);

  float expected = 0;
  for (const std::string& line : LinesOf(file)) {
    double v = NumericValue(TrimLeading(line));
    if (v > 0 && v <= 0.5) expected = static_cast<float>(v);
  }
  HeadlessPlatform machine;
  Console con(machine);
  ReadMouseSpeedFile(con);
  FUZZ_CHECK(con.MouseDelay == expected, "the mouse pause is not the last value in range");
  FUZZ_CHECK(con.MouseDelay == 0 || (con.MouseDelay > 0 && con.MouseDelay <= 0.5f), "a mouse pause out of range");
  FUZZ_CHECK(scratch.Has("slomouse.dat") == !file.empty(), "the mouse speed file test is wrong about the file");
  scratch.Check();
  return 0;
}
