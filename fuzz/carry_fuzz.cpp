// The screen a program takes over from its starter: the bytes of the
// in-memory file a descriptor in the environment names.  Any descriptor a
// shell left open under that name can hold anything.
//
// Input: the file's bytes.
#include "fuzzsupport.h"
#include "velt/terminal/carry.h"

using namespace velt;
using namespace velt::term;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ScreenCarry carry;
  if (!DecodeCarry(bytes, carry)) return 0;
  FUZZ_CHECK(carry.cursorRow >= 1 && carry.cursorRow <= kScreenRows, "a cursor row off the screen");
  FUZZ_CHECK(carry.cursorCol >= 1 && carry.cursorCol <= kScreenCols, "a cursor column off the screen");
  FUZZ_CHECK(!carry.terminalKept || (carry.termRows > 0 && carry.termCols > 0), "a kept terminal of no size");
  FUZZ_CHECK(!carry.described || carry.terminalKept, "a description without the terminal it describes");
  for (const std::string& code : SplitKeyCodes(carry.keys))
    FUZZ_CHECK(code.size() == 1 || (code.size() == 2 && code[0] == '\0'), "a key code cut in two");
  // What was read is handed on unchanged by the next start.
  ScreenCarry again;
  FUZZ_CHECK(DecodeCarry(EncodeCarry(carry), again), "a carry that does not read back");
  FUZZ_CHECK(again.cells == carry.cells && again.keys == carry.keys && again.terminalKept == carry.terminalKept &&
                 again.described == carry.described && again.strings == carry.strings &&
                 again.narrow == carry.narrow && again.shellModes == carry.shellModes,
             "a carry that reads back otherwise");
  return 0;
}
