/*
 * Feeds a print job to lp through a pipe and turns to a printer device when that path is closed.
 * WriteToPrinter checks the destination and decides on the fallback, SendToPrintService runs lp
 * and sorts the outcome into taken, refused or no service, and WriteToDevice tries the device
 * paths in order. The form without a title wraps its arguments in a PrintJob and takes the same
 * route.
 */
#include "velt/system/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "velt/system/printqueues.h"

extern char** environ;

namespace velt::sys {

namespace {

constexpr const char* kPrinterDevices[] = {"/dev/usb/lp0", "/dev/lp0"};

enum class Job { Taken, Refused, NoService };

// Loops because write may accept only part of the bytes. An interrupted call is repeated; any
// other error, or no progress, gives up.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A print job that lp refuses must not end the program: a pipe whose
// reader has gone gives an error, not the signal.
class IgnoreBrokenPipe {
 public:
  IgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoreBrokenPipe() { ::sigaction(SIGPIPE, &old_, nullptr); }
  IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
  IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;

 private:
  // The action in force before, which the destructor puts back. Signal actions belong to the whole
  // process, so the guard is held only while the pipe is written.
  struct sigaction old_ {};
};

Job SendToPrintService(const std::string& bytes, const std::string& destination, const std::string& title) {
  int in[2];
  // Close-on-exec leaves lp with just the copy of the read end on its standard input. If it
  // inherited the write end too, it would never see the end of the data.
  if (::pipe2(in, O_CLOEXEC) != 0) return Job::Refused;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string prog = "lp", silent = "-s", option = "-o", raw = "raw", named = "-d", dest = destination;
  std::string titled = "-t", name = title;
  // argv points into the local strings above, which must live until the spawn call returns.
  std::vector<char*> argv = {prog.data(), silent.data(), option.data(), raw.data()};
  if (!destination.empty()) {
    argv.push_back(named.data());
    argv.push_back(dest.data());
  }
  if (!title.empty()) {
    argv.push_back(titled.data());
    argv.push_back(name.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  if (rc != 0) {
    ::close(in[1]);
    return Job::NoService;
  }
  bool written;
  {
    IgnoreBrokenPipe guard;
    written = WriteAll(in[1], bytes);
    ::close(in[1]);
  }
  int status = 0;
  // The write end has to be closed before this wait, since lp reads to the end of its input before
  // it can finish.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // lp's exit status says whether the service took the job; 127 is the
  // child that found no lp to run.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return Job::NoService;
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Job::Taken : Job::Refused;
}

PrinterStatus WriteToDevice(const std::string& bytes, std::string& wentTo) {
  for (const char* path : kPrinterDevices) {
    int fd = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a device: a plain file of that name is no printer.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
      ::close(fd);
      continue;
    }
    bool ok = WriteAll(fd, bytes);
    // close stands first so that it runs even after a failed write, and an error it reports late
    // still counts.
    ok = ::close(fd) == 0 && ok;
    if (ok) wentTo = path;
    return ok ? PrinterStatus::Ok : PrinterStatus::Fault;
  }
  return PrinterStatus::Fault;
}

}  // namespace

PrinterStatus WriteToPrinter(PrintJob& job) {
  std::string dest = job.destination == "default" ? std::string() : job.destination;
  if (!dest.empty() && (!IsSafeDestinationName(dest) || dest[0] == '-')) return PrinterStatus::Fault;
  Job sent = SendToPrintService(job.bytes, dest, job.title);
  if (sent == Job::Taken) {
    job.wentTo = dest.empty() ? "the default printer" : dest;
    return PrinterStatus::Ok;
  }
  // A queue the user named and the service refused is not sent elsewhere.
  if (sent == Job::Refused && !dest.empty()) return PrinterStatus::Fault;
  return WriteToDevice(job.bytes, job.wentTo);
}

PrinterStatus WriteToPrinter(const std::string& bytes, const std::string& destination) {
  PrintJob job{destination, "", bytes, ""};
  return WriteToPrinter(job);
}

}  // namespace velt::sys
