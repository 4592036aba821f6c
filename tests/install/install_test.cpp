// The suite as a user gets it from "cmake --install": the launcher in bin/
// starts the installed programs, seeds a new data directory with the
// shipped charts (privately, never over a file the user has) and answers
// --help and --version without creating anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <memory>
#include <string>

#include "pty_run.h"

namespace {

namespace fs = std::filesystem;
using velt::ptyrun::TerminalRun;

struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "veltram-install-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command line, giving back what it printed and its status.
int Capture(const std::string& command, std::string& out) {
  out.clear();
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return -1;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  int status = pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path.empty());
    prefix = tmp.path / "prefix";
    std::string out;
    int rc = Capture(std::string(VELTRAM_CMAKE) + " --install " + Quote(VELTRAM_BUILD_DIR) + " --prefix " +
                         Quote(prefix),
                     out);
    ASSERT_EQ(rc, 0) << out;
    launcher = prefix / "bin" / "veltram";
    ASSERT_TRUE(fs::exists(launcher)) << out;
  }
  TempDir tmp;
  fs::path prefix;
  fs::path launcher;
};

TEST_F(Installed, LayoutHoldsProgramsChartsManualAndReadme) {
  for (const char* p : {"v302", "mealtally", "dayreview"})
    EXPECT_TRUE(fs::exists(prefix / "libexec" / "veltram" / p)) << p;
  EXPECT_TRUE(fs::exists(prefix / "share" / "veltram" / "data" / "generic.NDX"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "veltram" / "data" / "fish.dat"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "man" / "man1" / "veltram.1"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "doc" / "veltram" / "README.md"));
  EXPECT_FALSE(fs::exists(prefix / "bin" / "v302")) << "the programs stay out of bin/";
}

TEST_F(Installed, HelpAndVersionCreateNothing) {
  fs::path home = tmp.path / "home";
  fs::create_directory(home);
  std::string env = "env -u VELTRAM_HOME -u XDG_DATA_HOME HOME=" + Quote(home) + " ";
  std::string out;
  for (const char* arg : {"--help", "-h"}) {
    ASSERT_EQ(Capture(env + Quote(launcher) + " " + arg, out), 0) << out;
    EXPECT_NE(out.find("Usage: veltram"), std::string::npos) << out;
    EXPECT_NE(out.find((home / ".local/share/veltram").string()), std::string::npos) << "names the data directory";
    EXPECT_NE(out.find("NO_COLOR"), std::string::npos);
  }
  ASSERT_EQ(Capture(env + Quote(launcher) + " --version", out), 0) << out;
  EXPECT_EQ(out, "VELTRAM 3.02b\n");
  EXPECT_EQ(Capture(env + Quote(launcher) + " --bogus", out), 2) << out;
  EXPECT_NE(out.find("unknown option"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(home)) << "nothing is created for --help, --version or a wrong option";
}

TEST_F(Installed, FirstStartSeedsThePrivateDataDirectoryWithoutOverwriting) {
  fs::path data = tmp.path / "data";
  fs::create_directory(data);
  // The user already has his own fish chart, under another spelling.
  { std::ofstream(data / "FISH.DAT") << "mine\r\n"; }
  fs::remove(data / "generic.ndx");
  ASSERT_EQ(setenv("VELTRAM_HOME", data.c_str(), 1), 0);
  {
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << "v302 ends on x";
  }
  // The everyday start: built, seeded, no option.
  fs::remove(data / "fruit.dat");
  {
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << "v302 ends on x";
  }
  EXPECT_FALSE(fs::exists(data / "fruit.dat")) << "seeding is for the first start and for new shipped charts";
  unsetenv("VELTRAM_HOME");
  EXPECT_TRUE(fs::exists(data / "generic.NDX"));
  EXPECT_TRUE(fs::exists(data / "dairy.dat"));
  EXPECT_FALSE(fs::exists(data / "fish.dat")) << "FISH.DAT already stands for fish.dat";
  std::ifstream mine(data / "FISH.DAT");
  std::string line;
  std::getline(mine, line);
  EXPECT_EQ(line, "mine\r");
  struct stat st {};
  ASSERT_EQ(stat((data / "dairy.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "seeded files are the user's alone";
  EXPECT_TRUE(fs::exists(data / "ANNA.cfg")) << "v302 ran in the data directory";
}

// A relative data directory is where the command was given, not beside
// the launcher, on the first start (which seeds it) and on the everyday
// start after it.  Each run starts in a new folder beside this test's
// own, so the same "../" path names one directory for both.
TEST_F(Installed, RelativeDataDirectoryIsTakenFromWhereTheCommandWasGiven) {
  ASSERT_EQ(tmp.path.parent_path(), fs::temp_directory_path());
  std::string relative = "../" + tmp.path.filename().string() + "/mydata";
  fs::path data = tmp.path / "mydata";
  ASSERT_EQ(setenv("VELTRAM_HOME", relative.c_str(), 1), 0);
  for (const char* start : {"first", "everyday"}) {
    if (std::string(start) == "everyday") fs::remove(data / "ANNA.cfg");
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << start << "\n" << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << start;
    EXPECT_TRUE(fs::exists(data / "ANNA.cfg")) << start;
  }
  unsetenv("VELTRAM_HOME");
  EXPECT_TRUE(fs::exists(data / "generic.NDX"));
  EXPECT_FALSE(fs::exists(prefix / tmp.path.filename())) << "not taken from the launcher's folder";
}

// The launcher in a source checkout, around stand-ins for the build tool
// and the programs: it builds when nothing is built and again after the
// checkout changed (git's index is newer than the last build), with the
// presets of its own folder whichever folder the command was given in,
// and otherwise goes straight to v302.
class SourceLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path.empty());
    tree = tmp.path / "checkout";
    for (const char* d : {"mainprog", ".git", "scripts", "data", "tools"}) fs::create_directories(tree / d);
    fs::copy_file(fs::path(VELTRAM_SOURCE_DIR) / "veltram", tree / "veltram");
    Script(tree / "scripts" / "install-deps", "exit 0\n");
    { std::ofstream(tree / ".git" / "index") << "index"; }
    { std::ofstream(tree / "data" / "fish.dat") << "chart\r\n"; }
    // The build tool notes the folder it ran in; a build leaves programs
    // that say where they were started.
    Script(tree / "tools" / "cmake",
           "echo \"$PWD $*\" >> " + Quote(tmp.path / "cmake.log") + "\n"
           "mkdir -p build/app/bin && : > build/app/build.ninja\n"
           "for p in v302 mealtally dayreview; do\n"
           "  printf '#!/bin/sh\\necho \"%s in $PWD\"\\n' $p > build/app/bin/$p; chmod +x build/app/bin/$p\n"
           "done\n");
    other = tmp.path / "elsewhere";
    data = tmp.path / "data";
    fs::create_directories(other);
  }
  static void Script(const fs::path& path, const std::string& body) {
    { std::ofstream(path) << "#!/bin/sh\n" << body; }
    fs::permissions(path, fs::perms::owner_all);
  }
  // Starts the launcher from the other folder; gives back what it printed.
  std::string Start() {
    std::string out;
    std::string command = "cd " + Quote(other) + " && env PATH=" + Quote(tree / "tools") + ":/usr/bin:/bin VELTRAM_HOME=" +
                          Quote(data) + " " + Quote(tree / "veltram");
    EXPECT_EQ(Capture(command, out), 0) << out;
    return out;
  }
  std::string Log() {
    std::ifstream in(tmp.path / "cmake.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDir tmp;
  fs::path tree, other, data;
};

TEST_F(SourceLauncher, BuildsInItsOwnFolderOnlyWhenTheCheckoutChanged) {
  std::string out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  std::string log = Log();
  EXPECT_NE(log.find(tree.string() + " --preset app"), std::string::npos) << log;
  EXPECT_NE(log.find(tree.string() + " --build --preset app"), std::string::npos) << log;
  EXPECT_EQ(log.find(other.string()), std::string::npos) << "the build ran where the command was given:\n" << log;
  EXPECT_TRUE(fs::exists(tree / "build" / "app" / ".built"));
  EXPECT_TRUE(fs::exists(data / "fish.dat"));

  // Built and seeded: straight to v302.
  out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_EQ(Log(), log) << "built again with nothing changed";

  // A checkout, pull or commit rewrites git's index: the next start builds.
  fs::last_write_time(tree / ".git" / "index",
                      fs::last_write_time(tree / "build" / "app" / ".built") + std::chrono::seconds(2));
  out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_NE(Log().find(tree.string() + " --build --preset app", log.size()), std::string::npos) << Log();
}

}  // namespace
