/*
 * Finds the file behind a program name and replaces the running process with it. FindProgram looks
 * for a suite program only under its lower-case stem in the executable's own folder, which
 * OwnDirectory supplies; for other names FindIn searches the data directory and then that folder.
 * StartInPlace takes the resulting path.
 */
#include "velt/system/programs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "velt/platform/programs.h"

namespace velt::sys {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The program file in dir: the name as given, or without ".exe"; the
// exact spelling first, then any spelling, as the old file system did not
// tell capitals from small letters.
std::string FindIn(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    std::string p = Join(dir, n);
    if (IsExecutableFile(p)) return p;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return "";
  std::string found;
  // The names form the outer loop, so a file matching the full name in any spelling wins over one
  // matching the stem, whatever order the directory lists them in.
  for (const std::string& n : names) {
    rewinddir(d);
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, n.c_str()) == 0 && IsExecutableFile(Join(dir, e->d_name))) {
        found = Join(dir, e->d_name);
        break;
      }
    }
    if (!found.empty()) break;
  }
  closedir(d);
  return found;
}

}  // namespace

std::string OwnDirectory(const char* argv0) {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no closing zero, so the path is built from the length it returns.
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  std::string path;
  if (n > 0) {
    path.assign(buf.data(), static_cast<std::size_t>(n));
  } else if (argv0 != nullptr && std::string(argv0).find('/') != std::string::npos) {
    // realpath would resolve a bare name against the current directory, which need not be where
    // the program lies; hence the test for a slash.
    if (realpath(argv0, buf.data()) != nullptr) path = buf.data();
  }
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // A program directly under the root gives "/", because "" already means that the folder is
  // unknown.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FindProgram(const std::string& fileName, const std::string& ownDir, const std::string& dataDir) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) return "";
  if (fileName == "." || fileName == "..") return "";
  std::string stem = ProgramStem(fileName);
  if (IsSuiteProgram(fileName)) {
    if (ownDir.empty()) return "";
    std::string lower = stem;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string p = Join(ownDir, lower);
    return IsExecutableFile(p) ? p : "";
  }
  std::vector<std::string> names{fileName};
  if (stem != fileName && !stem.empty()) names.push_back(stem);
  std::string p = FindIn(dataDir, names);
  if (p.empty() && !ownDir.empty()) p = FindIn(ownDir, names);
  // An empty dataDir makes FindIn return a bare name; the prefix ties it to the current directory.
  if (!p.empty() && p.find('/') == std::string::npos) p = "./" + p;
  return p;
}

int StartInPlace(const std::string& path) {
  std::vector<char> arg0(path.begin(), path.end());
  arg0.push_back('\0');
  char* argv[] = {arg0.data(), nullptr};
  execv(path.c_str(), argv);
  // execv returns only when it fails, so errno holds its reason here.
  return errno;
}

}  // namespace velt::sys
