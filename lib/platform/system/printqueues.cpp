/*
 * Runs lpstat, gathers its output through a pipe and picks out the destination names.
 * ListPrintDestinations drives the child and gives the whole listing to ParseDestinationList,
 * which keeps what IsSafeDestinationName accepts; WriteToPrinter applies the same test before it
 * passes a name to lp.
 */
#include "velt/system/printqueues.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace velt::sys {

namespace {

// A listing longer than this is not a list of printers.
constexpr std::size_t kMostListingBytes = 64 * 1024;
constexpr std::size_t kMostNameBytes = 127;

}  // namespace

bool IsSafeDestinationName(const std::string& name) {
  // A name that starts with "-" would read as an option of the print tools.
  if (name.empty() || name.size() > kMostNameBytes || name[0] == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Bytes from 0x80 up fail one bound or the other: they are negative where char is signed and
    // above '~' where it is not.
    return c > ' ' && c <= '~' && c != ',' && c != '/' && c != '\\';
  });
}

std::vector<std::string> ParseDestinationList(const std::string& listing) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    std::size_t last = line.find_first_of(" \t", first);
    // For "  office idle", first is 2 and last is 8, which gives the six characters "office".
    std::string name = line.substr(first, last == std::string::npos ? std::string::npos : last - first);
    if (IsSafeDestinationName(name) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::vector<std::string> ListPrintDestinations() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char prog[] = "lpstat";
  char opt[] = "-e";
  char* argv[] = {prog, opt, nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end must go before the loop, or read would wait for ever instead of
  // reporting the end.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return {};
  }
  std::string listing;
  char buf[4096];
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the limit the bytes are still read but dropped, so that lpstat does not block on a full
    // pipe. The listing can exceed the limit by less than one buffer.
    if (listing.size() < kMostListingBytes) listing.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return ParseDestinationList(listing);
}

}  // namespace velt::sys
