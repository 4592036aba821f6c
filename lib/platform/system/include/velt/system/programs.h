// Where a program started in place is found.  The suite's own programs
// ("v302.exe", "mealtally.exe", "dayreview.exe", "plotter.exe",
// "dishkit.exe") come from beside the running executable, never from the
// data directory; the outside programs are looked for in the current
// directory first, then beside the running executable.  A name holding "/"
// is never looked up.
#pragma once

#include <string>

namespace velt::sys {

// The folder of the running executable ("" when it cannot be told).
std::string OwnDirectory(const char* argv0);

// The path to start for a program name, "" when no such program is there.
// ownDir is the running executable's folder, dataDir the current directory.
std::string FindProgram(const std::string& fileName, const std::string& ownDir,
                        const std::string& dataDir = ".");

// Starts the program at path in place of the running one, with no
// arguments (exec); returns the reason (errno) when it could not.
int StartInPlace(const std::string& path);

}  // namespace velt::sys
