// The terminal's key and mouse parser and the mouse tracker built on its
// reports: any bytes a terminal (or a paste, or line noise) may send.
//
// Input: byte runs separated by "\n@@\n"; the escape delay runs out after
// each run.
#include <cstdlib>

#include "fuzzsupport.h"
#include "velt/terminal_parts/keyparser.h"
#include "velt/terminal_parts/mousetrack.h"

using namespace velt;
using namespace velt::fuzz;
using namespace velt::term;

namespace {

constexpr int kFarthestCell = 1000000;  // the parser holds each number below this

void Drain(KeyParser& p, MouseTracker& mouse) {
  while (p.HasEvent()) {
    InputEvent e = p.Take();
    if (e.kind == InputEvent::Kind::Key) {
      FUZZ_CHECK(e.code.size() == 1 || (e.code.size() == 2 && e.code[0] == '\0'),
                 "a key code that is neither one byte nor 0 and a scan code: " + e.code);
    } else {
      const MouseEvent& m = e.mouse;
      FUZZ_CHECK(std::abs(m.row) <= kFarthestCell && std::abs(m.col) <= kFarthestCell, "a mouse cell out of all range");
      FUZZ_CHECK(m.button >= -1 && m.button <= 3, "a mouse button out of range");
      mouse.Apply(m);
      MouseReading r = mouse.Read();
      FUZZ_CHECK(r.buttons >= 0 && r.buttons <= 3, "mouse buttons beyond left and right");
      mouse.Park(10, 40);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> runs = SplitInput(data, size, 64);
  KeyParser p;
  // Sequences of a terminal's own description come first.
  p.AddSequence("\x1bOA", std::string("\0H", 2));
  p.AddSequence("\x1b[[A", std::string("\0;", 2));
  p.AddSequence("\x1b[200~", "");
  MouseTracker mouse;
  for (const std::string& run : runs) {
    p.Feed(run);
    Drain(p, mouse);
    p.Timeout();
    FUZZ_CHECK(!p.Pending(), "a sequence still pending after the escape delay");
    Drain(p, mouse);
  }
  // After the delay the parser stands where it began: a plain key is a key.
  p.Feed('a');
  FUZZ_CHECK(p.HasEvent(), "a plain key after the escape delay gave no key");
  InputEvent e = p.Take();
  FUZZ_CHECK(e.kind == InputEvent::Kind::Key && e.code == "a" && !p.HasEvent() && !p.Pending(),
             "a plain key after the escape delay is not that key");
  return 0;
}
