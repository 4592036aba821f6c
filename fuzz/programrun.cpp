#include "programrun.h"

#include <cstdlib>

#include "fuzzsupport.h"

namespace velt::fuzz {

namespace {

// Esc presses after the script: every screen of the suite is left by Esc
// within a few presses.
constexpr int kClosingEscapes = 60;

std::string RowText(HeadlessPlatform& m, int row) {
  std::string s;
  for (int c = 0; c < kScreenCols; ++c) s += static_cast<char>(m.Cells()[static_cast<size_t>((row - 1) * kScreenCols + c)].ch);
  return s;
}

void LookForErrorScreen(HeadlessPlatform& m) {
  std::string first = RowText(m, 1);
  if (first.rfind("Error # ", 0) == 0 && RowText(m, 10).rfind("press any key to return", 0) == 0)
    Fail(__FILE__, __LINE__, "the program reached its error screen: " + first + " / " + RowText(m, 2));
}

}  // namespace

std::vector<std::string> KeyScript(std::string_view bytes) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.push_back(std::string(1, '\0') + bytes[i + 1]);
      ++i;
    } else {
      keys.push_back(std::string(1, bytes[i]));
    }
  }
  return keys;
}

std::string RunProgram(HeadlessPlatform& machine, ProgramEntry entry, const std::vector<std::string>& args,
                       const std::vector<std::string>& keys) {
  auto look = [&machine] { LookForErrorScreen(machine); };
  for (const std::string& k : keys) {
    machine.PushCheck(look);
    machine.PushKeyCode(k);
  }
  for (int i = 0; i < kClosingEscapes; ++i) {
    machine.PushCheck(look);
    machine.PushKeyCode("\x1b");
  }
  machine.fallbackAllowance = 0;
  try {
    entry(machine, args);
  } catch (const ProgramSwitch& sw) {
    return sw.fileName;
  } catch (const ScriptExhausted&) {
    Fail(__FILE__, __LINE__, "the program still asks for keys after many Esc presses");
  }
  return "";
}

}  // namespace velt::fuzz
