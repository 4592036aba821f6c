// The printer port of the terminal backend: one raw job handed to the
// print service's "lp" (a stand-in lp on PATH shows the arguments, the
// bytes on its standard input and the exit status deciding), names that
// never reach it, and the fall-back to the printer device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velt/system/printer.h"

namespace velt::sys {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR, NUL and high bytes as they are. A file that was never written reads as an
// empty string, so an lp that did not run shows up as a mismatch, not an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Tests whose job may fall back to the device ask this first, because their result depends on the
// machine and a real printer could receive the bytes.
bool PrinterDeviceThere() { return fs::exists("/dev/usb/lp0") || fs::exists("/dev/lp0"); }

// A folder with a stand-in "lp" first on PATH; restores PATH afterwards.
class FakeLp : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/veltram-lp-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir_ = templ;
    // Copied into a string before PATH is changed, since setenv may invalidate the pointer getenv
    // returned.
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    std::ofstream lp(dir_ / "lp");
    // Quoting "$@" puts each argument on its own line, so one with blanks in it stays a single
    // line. Each run overwrites args and job, so the tests read the latest call only.
    lp << "#!/bin/sh\n"
          "printf '%s\\n' \"$@\" > \"$FAKE_LP_DIR/args\"\n"
          "if [ \"$FAKE_LP_READ\" != no ]; then cat > \"$FAKE_LP_DIR/job\"; fi\n"
          "exit \"${FAKE_LP_STATUS:-0}\"\n";
    lp.close();
    ::chmod((dir_ / "lp").c_str(), 0755);
    ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    ::setenv("FAKE_LP_DIR", dir_.c_str(), 1);
    ::unsetenv("FAKE_LP_STATUS");
    ::unsetenv("FAKE_LP_READ");
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    // With an error code, a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Args() const { return ReadAll(dir_ / "args"); }
  std::string Job() const { return ReadAll(dir_ / "job"); }

  fs::path dir_;
  std::string oldPath_;
};

// The length is given because the job has a NUL inside; built from the bare literal, the string
// would end there.
const std::string kJob = std::string("\x1B(s12H\r\nline one\r\n\0binary\xFF\r\n", 27);

TEST_F(FakeLp, TheDefaultDestinationGetsOneRawJobOnStandardInput) {
  EXPECT_EQ(WriteToPrinter(kJob), PrinterStatus::Ok);
  EXPECT_EQ(Args(), "-s\n-o\nraw\n");
  EXPECT_EQ(Job(), kJob);
  EXPECT_EQ(WriteToPrinter(kJob, "default"), PrinterStatus::Ok);
  EXPECT_EQ(Args(), "-s\n-o\nraw\n") << "\"default\" is the service's default";
}

TEST_F(FakeLp, ANamedDestinationIsPassedAsOneArgument) {
  EXPECT_EQ(WriteToPrinter(kJob, "Office_Laser-2"), PrinterStatus::Ok);
  EXPECT_EQ(Args(), "-s\n-o\nraw\n-d\nOffice_Laser-2\n");
  EXPECT_EQ(Job(), kJob);
}

TEST_F(FakeLp, AJobsTitleIsOneArgumentAndWhereItWentIsSaid) {
  struct Case {
    const char* destination;
    const char* args;
    const char* wentTo;
  } cases[] = {
      {"", "-s\n-o\nraw\n-t\nVELTRAM ANNA 12/21/93\n", "the default printer"},
      {"default", "-s\n-o\nraw\n-t\nVELTRAM ANNA 12/21/93\n", "the default printer"},
      {"office", "-s\n-o\nraw\n-d\noffice\n-t\nVELTRAM ANNA 12/21/93\n", "office"},
  };
  // A new job each time round, so wentTo starts empty and cannot be left over from the case
  // before.
  for (const Case& c : cases) {
    PrintJob job{c.destination, "VELTRAM ANNA 12/21/93", kJob, ""};
    EXPECT_EQ(WriteToPrinter(job), PrinterStatus::Ok) << c.destination;
    EXPECT_EQ(Args(), c.args) << c.destination;
    EXPECT_EQ(Job(), kJob);
    EXPECT_EQ(job.wentTo, c.wentTo) << c.destination;
  }
  ::setenv("FAKE_LP_STATUS", "1", 1);
  PrintJob refused{"office", "VELTRAM ANNA 12/21/93", kJob, ""};
  EXPECT_EQ(WriteToPrinter(refused), PrinterStatus::Fault);
  EXPECT_EQ(refused.wentTo, "") << "a job no one took went nowhere";
}

TEST_F(FakeLp, LpsExitStatusDecides) {
  ::setenv("FAKE_LP_STATUS", "1", 1);
  // A named queue has no fall-back to the device, so this holds on every machine; the default
  // destination below has one.
  EXPECT_EQ(WriteToPrinter(kJob, "office"), PrinterStatus::Fault) << "a named queue that refuses is a fault";
  if (!PrinterDeviceThere()) {
    EXPECT_EQ(WriteToPrinter(kJob), PrinterStatus::Fault) << "no default destination and no printer device";
  }
}

TEST_F(FakeLp, NamesThatCouldBeOptionsOrPathsNeverReachLp) {
  for (const char* name : {"-x", "a b", "a/b", "a,b", "tab\there", "\xE9t\xE9"}) {
    EXPECT_EQ(WriteToPrinter(kJob, name), PrinterStatus::Fault) << name;
    // The folder is new for this test, so an args file could only come from an lp started by one
    // of these names.
    EXPECT_FALSE(fs::exists(dir_ / "args")) << name;
  }
}

TEST_F(FakeLp, AnLpThatStopsReadingDoesNotEndTheProgram) {
  ::setenv("FAKE_LP_READ", "no", 1);
  ::setenv("FAKE_LP_STATUS", "1", 1);
  // Four megabytes is far more than a pipe normally holds, so the writer is still writing when lp
  // exits. The write then meets a closed pipe, where an unhandled SIGPIPE would kill the test
  // program before the check.
  std::string big(4 * 1024 * 1024, 'x');
  EXPECT_EQ(WriteToPrinter(big, "office"), PrinterStatus::Fault);
}

TEST_F(FakeLp, WithoutAPrintServiceThePrinterDeviceIsTried) {
  if (PrinterDeviceThere()) GTEST_SKIP() << "this machine has a printer device";
  char empty[] = "/tmp/veltram-nolp-XXXXXX";
  ASSERT_NE(::mkdtemp(empty), nullptr);
  ::setenv("PATH", empty, 1);
  EXPECT_EQ(WriteToPrinter(kJob), PrinterStatus::Fault) << "no lp and no device: nothing took the job";
  ::rmdir(empty);
}

}  // namespace
}  // namespace velt::sys
