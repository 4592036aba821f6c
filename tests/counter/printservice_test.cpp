// A day report printed through a real print service: a private cupsd of
// its own (own folders, own socket) with a raw queue whose device is a
// file, the report sent by the suite through the terminal backend's
// printer port, and the bytes that arrive compared with what was sent.
// Skipped, with the reason, where cupsd cannot be started.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/printing.h"
#include "velt/lib/display.h"
#include "velt/system/printer.h"

// POSIX leaves this declaration to the program. Spawn reads it at each call, so a CUPS_SERVER set
// in SetUp reaches the tools started afterwards.
extern char** environ;

namespace velt {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using testing::ItemSpec;
using testing::Scenario;

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// A file that cannot be opened gives an empty string, so the error log can be quoted even if the
// service never wrote one.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text, mode_t mode = 0644) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // mode is set.
  std::ofstream(p) << text;
  ::chmod(p.c_str(), mode);
}

// Starts a program with its output discarded and returns its process id, or -1. The caller has to
// wait for the process. The argv pointers refer to the strings in args, which live until the call
// is over.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns an error number instead of setting errno, so anything but 0 is a failure.
  // It searches PATH for a bare name such as lpadmin and takes the cupsd path as it stands.
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Returns the exit code, or -1 if the tool did not start or was ended by a signal, so a comparison
// with 0 covers every kind of failure.
int RunTool(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits (polling) up to about ten seconds for a condition of the service.
template <typename F>
bool WaitFor(F ready) {
  // 200 rounds of 50 ms make the ten seconds. The condition is tried once more after the last
  // sleep.
  for (int i = 0; i < 200; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ready();
}

// Each test gets its own folder tree, service and queue. SetUp can stop half way by a skip, and
// TearDown still runs then, so the fields start with values that tell it what there is to undo.
class PrintService : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kCupsd, X_OK) != 0) GTEST_SKIP() << "cupsd is not installed (Debian packages cups, cups-client)";
    if (::access("/usr/bin/lp", X_OK) != 0 && ::access("/usr/local/bin/lp", X_OK) != 0) GTEST_SKIP() << "lp is not installed (cups-client)";
    // mkdtemp writes the chosen name over the X's, so this has to be an array and not a pointer to
    // a literal.
    char templ[] = "/tmp/veltram-cups-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    root_ = templ;
    ::chmod(root_.c_str(), 0755);  // the service's own user passes through
    for (const char* d : {"spool", "cache", "state", "tmp", "log", "out", "bin", "bin/backend", "bin/filter"})
      fs::create_directories(root_ / d);
    ::chmod((root_ / "out").c_str(), 0777);
    // The service's helper programs come from the installed package, while the backend and filter
    // folders are the test's own. The capture script is thus the only backend this service finds.
    fs::create_directory_symlink("/usr/lib/cups/daemon", root_ / "bin/daemon");
    // A raw job is copied to a file by this backend (the built-in file:
    // device of the service takes no raw job without a filter to run).
    WriteText(root_ / "bin/backend/capture",
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
              "out=\"${DEVICE_URI#capture:}\"\n"
              "printf '%s' \"$3\" > \"$out.title\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
              "mv \"$out.part\" \"$out\"\n",
              0700);
    socket_ = (root_ / "cups.sock").string();
    WriteText(root_ / "cupsd.conf", "Listen " + socket_ +
                                        "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
    std::string r = root_.string();
    WriteText(root_ / "cups-files.conf", "FileDevice Yes\nServerRoot " + r + "\nServerBin " + r + "/bin\nRequestRoot " + r +
                                             "/spool\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nTempDir " + r +
                                             "/tmp\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                                             "/log/access_log\nPageLog " + r + "/log/page_log\n");
    // With -f the service stays in the foreground, so the process id kept here is the service
    // itself and TearDown can stop it and wait for it.
    cupsd_ = Spawn({kCupsd, "-f", "-c", (root_ / "cupsd.conf").string(), "-s", (root_ / "cups-files.conf").string()});
    // The socket file is the sign that the service listens; a tool run before that would fail to
    // connect.
    if (cupsd_ < 0 || !WaitFor([&] { return fs::exists(socket_); })) {
      std::string log = ReadAll(root_ / "log/error_log");
      GTEST_SKIP() << "cupsd could not be started here (it needs to run as root): " << log.substr(0, 300);
    }
    // The old value is copied, because the pointer from getenv may no longer be valid after
    // setenv.
    const char* old = std::getenv("CUPS_SERVER");
    hadServer_ = old != nullptr;
    if (old) oldServer_ = old;
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // This has to follow the setenv above, or lpadmin would talk to the machine's own service. The
    // part before the colon names the backend script, which strips it and uses the rest as its
    // output path.
    ASSERT_EQ(RunTool({"lpadmin", "-p", "veltq", "-E", "-v", "capture:" + (root_ / "out/job.prn").string()}), 0)
        << ReadAll(root_ / "log/error_log");
  }

  void TearDown() override {
    if (hadServer_) ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
    else ::unsetenv("CUPS_SERVER");
    // The test for a positive id matters: kill with -1 would signal every process the user may
    // signal. The service is stopped and waited for before its folders are removed, as it still
    // writes there.
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      int status = 0;
      ::waitpid(cupsd_, &status, 0);
    }
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of TearDown.
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  std::string Arrived() {
    fs::path out = root_ / "out/job.prn";
    // The backend writes to a ".part" file and renames it, so once the name exists the job is
    // complete. If nothing comes, the wait runs out and the result is empty.
    WaitFor([&] { return fs::exists(out); });
    return ReadAll(out);
  }
  // The title the service gave the job that arrived.
  std::string ArrivedTitle() {
    // The title is written before the job file is renamed, so waiting for the job is enough.
    Arrived();
    return ReadAll(root_ / "out/job.prn.title");
  }

  fs::path root_;
  std::string socket_;
  pid_t cupsd_ = -1;
  bool hadServer_ = false;
  std::string oldServer_;
};

TEST_F(PrintService, APostScriptReportArrivesByteForByte) {
  Scenario s;
  CounterState st(s.machine);
  LoadDefaultTables(st.con);
  st.UserName = "ANNA";
  st.CounterDate = "12/21/93";
  s.WriteFile("ANNA.cfg", {"11", "VGA Color", "PS", "veltq"});
  ItemSpec tea{.item = "Tea (iced)", .descr1 = "brewed\x15 black", .qua = "1", .units = "cup", .cals = "2"};
  s.WriteFile("ANNA.T01", {"93/12/21,150", Entry(tea, "2")});
  std::string sent;
  // Starting from Fault makes the check below fail if the printer port is never called.
  PrinterStatus status = PrinterStatus::Fault;
  s.machine.printerPort = [&](PrintJob& job) {
    sent = job.bytes;
    // The status is both kept for the test and returned, so the suite acts on the real outcome.
    return status = sys::WriteToPrinter(job);
  };
  s.Press("y").Then([&] { EXPECT_TRUE(s.ScreenHas("The report went to veltq.")) << s.Dump(); }).Press(" ");
  PrintDayReport(st);
  EXPECT_EQ(status, PrinterStatus::Ok);
  ASSERT_FALSE(sent.empty());
  std::string ps;
  for (const std::string& l : s.Lines("ANNA.PS")) ps += l + "\r\n";
  EXPECT_EQ(sent, ps);
  EXPECT_EQ(Arrived(), sent);
  EXPECT_EQ(ArrivedTitle(), "VELTRAM ANNA 12/21/93");
}

TEST_F(PrintService, ADayPrintedFromTheMainMenuReachesTheDefaultQueueAsPostScriptWithItsTitle) {
  ASSERT_EQ(RunTool({"lpadmin", "-d", "veltq"}), 0);
  Scenario s;
  fs::copy_file(fs::path(VELTRAM_DATA_DIR) / "fruit.dat", fs::path(s.dir) / "fruit.dat");
  s.WriteFile("temp1.dat", {"ANNA", " 11", "VGA", "12/21/93", "PS", "3.02b", "4"});
  // With no fourth line the job goes to the service's default queue, which the lpadmin -d call
  // above has set.
  s.WriteFile("ANNA.cfg", {"11", "VGA", "PS"});  // no destination of its own
  PrinterStatus status = PrinterStatus::Fault;
  s.machine.printerPort = [&](PrintJob& job) { return status = sys::WriteToPrinter(job); };
  s.Press("c").Enter().Press("e").Enter().Enter().Esc();  // the counter, a fruit at factor 1
  s.Press("t").Press("p").Then([&] { EXPECT_TRUE(s.ScreenHas("Would you like to send your ANNA.PS data file")) << s.Dump(); });
  s.Press("y").Then([&] {
    EXPECT_TRUE(s.ScreenHas("The report went to the default printer.")) << s.Dump();
    EXPECT_EQ(s.Lines("ANNA.PS").front(), "%!PS-Adobe-3.0");
  });
  s.Press(" ").Press("x").Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  s.Run("v302");
  EXPECT_EQ(status, PrinterStatus::Ok);
  std::string arrived = Arrived();
  // The first line has 14 characters and its CR LF makes 16.
  EXPECT_EQ(arrived.substr(0, 16), "%!PS-Adobe-3.0\r\n");
  std::string ps;
  for (const std::string& l : s.Lines("ANNA.PS")) ps += l + "\r\n";
  EXPECT_EQ(arrived, ps);
  EXPECT_EQ(ArrivedTitle(), "VELTRAM ANNA 12/21/93");
}

TEST_F(PrintService, TheDefaultDestinationTakesAnHpJob) {
  ASSERT_EQ(RunTool({"lpadmin", "-d", "veltq"}), 0);
  // The form feed and the escape bytes must pass through the queue unchanged, which is why it is
  // set up without a filter.
  std::string job = std::string(kPclSetUp) + "\r\nline\r\n\x0C\r\n";
  EXPECT_EQ(sys::WriteToPrinter(job), PrinterStatus::Ok);
  EXPECT_EQ(Arrived(), job);
}

TEST_F(PrintService, AQueueTheServiceDoesNotKnowIsAFault) {
  // The status must tell of a refused job, since the suite has no other sign that nothing was
  // printed.
  EXPECT_EQ(sys::WriteToPrinter("x\r\n", "no_such_queue"), PrinterStatus::Fault);
}

}  // namespace
}  // namespace velt
