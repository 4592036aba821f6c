#include "programrun.h"

#include <cstdlib>

#include "fuzzsupport.h"

namespace velt::fuzz {

namespace {

// Keys after the script: Esc leaves every screen of the suite within a few
// presses (a row being edited in the review table takes one a field), but
// the first-name dialogue, which refuses an empty name; the name "Z" and
// Enter get past it.
constexpr int kClosingRounds = 4;
constexpr int kClosingEscapes = 25;
const char* const kClosingName[] = {"Z", "\r"};

std::string RowText(HeadlessPlatform& m, int row) {
  std::string s;
  for (int c = 0; c < kScreenCols; ++c) s += static_cast<char>(m.Cells()[static_cast<size_t>((row - 1) * kScreenCols + c)].ch);
  return s;
}

std::string Screen(HeadlessPlatform& m) {
  std::string s;
  for (int r = 1; r <= kScreenRows; ++r) s += "|" + RowText(m, r) + "|\n";
  return s;
}

void LookForErrorScreen(HeadlessPlatform& m) {
  std::string first = RowText(m, 1);
  if (first.rfind("Error # ", 0) == 0 && RowText(m, 10).rfind("press any key to return", 0) == 0)
    Fail(__FILE__, __LINE__, "the program reached its error screen:\n" + Screen(m));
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
  for (int i = 0; i < kClosingRounds; ++i) {
    for (int e = 0; e < kClosingEscapes; ++e) {
      machine.PushCheck(look);
      machine.PushKeyCode("\x1b");
    }
    for (const char* k : kClosingName) {
      machine.PushCheck(look);
      machine.PushKeyCode(k);
    }
  }
  machine.fallbackAllowance = 0;
  try {
    entry(machine, args);
  } catch (const ProgramSwitch& sw) {
    return sw.fileName;
  } catch (const ScriptExhausted&) {
    Fail(__FILE__, __LINE__, "the program still asks for keys after the closing keys:\n" + Screen(machine));
  }
  return "";
}

}  // namespace velt::fuzz
