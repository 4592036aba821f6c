// Runs one of the suite's programs on the headless machine with a key
// script made from fuzz bytes, and stops the run when the program reaches
// its error screen: no file a user or another program may leave, however
// broken, may end a program that way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "velt/headless/headless.h"
#include "velt/platform/program.h"

namespace velt::fuzz {

// The key codes of a script: each byte an ordinary key, except that byte
// 0 takes the next byte as the scan code of an extended key.
std::vector<std::string> KeyScript(std::string_view bytes);

// Runs the program with the keys, then with closing keys (Esc, and a name
// for the first-name dialogue) until it ends; each key is preceded by a
// look for the error screen.  Returns the file name of the program it
// started at the end ("" when it just ended).  A program that keeps asking
// for keys after all the closing keys is a finding too.
std::string RunProgram(HeadlessPlatform& machine, ProgramEntry entry, const std::vector<std::string>& args,
                       const std::vector<std::string>& keys);

}  // namespace velt::fuzz
