/*
 * Reduces program file names to stems, tells the suite's own programs by comparing stems without
 * regard to case, and keeps StartProgram's promise not to return by aborting should the backend's
 * DoStartProgram come back.
 */
#include "velt/platform/programs.h"

#include <cctype>
#include <cstdlib>

#include "velt/platform/suitenames.h"

namespace velt {

std::string ProgramStem(const std::string& fileName) {
  std::string stem = fileName;
  // A bare ".exe" is kept whole, so only an empty name gives an empty stem.
  if (stem.size() > 4) {
    std::string tail = stem.substr(stem.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".exe") stem.resize(stem.size() - 4);
  }
  return stem;
}

void Programs::StartProgram(const std::string& fileName) {
  DoStartProgram(fileName);
  std::abort();  // a backend that could not start the program has ended the run itself
}

bool IsSuiteProgram(const std::string& fileName) {
  std::string stem = ProgramStem(fileName);
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const SuiteName& own : kSuiteNames)
    if (own.kind == SuiteFileKind::kProgram && stem == ProgramStem(std::string(own.name))) return true;
  return false;
}

}  // namespace velt
