// Finding and starting the programs of the suite and outside programs.
#pragma once

#include <string>

namespace velt {

class Programs {
 public:
  virtual ~Programs() = default;

  // Starts a program of the suite ("v302.exe", "mealtally.exe",
  // "dayreview.exe", "plotter.exe", "dishkit.exe", "toolbox.exe",
  // "onboard.exe") or an outside program in place of the running one.
  // ProgramFound answers whether StartProgram could find it.
  virtual bool ProgramFound(const std::string& fileName) = 0;
  [[noreturn]] void StartProgram(const std::string& fileName);

 protected:
  // Replaces the running program (exec), or throws to unwind it; a
  // backend never returns from here.
  virtual void DoStartProgram(const std::string& fileName) = 0;
};

// The names of the suite's own programs, as the programs start each other.
bool IsSuiteProgram(const std::string& fileName);
// "mealtally.exe" -> "mealtally"
std::string ProgramStem(const std::string& fileName);

}  // namespace velt
