// The suite as a user gets it from "cmake --install": the launcher in bin/
// starts the installed programs, seeds a new data directory with the
// shipped charts (privately, never over a file the user has) and answers
// --help and --version without creating anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pty_run.h"
#include "shellrun.h"

namespace {

namespace fs = std::filesystem;
using velt::ptyrun::TerminalRun;

using velt::shellrun::Capture;
using velt::shellrun::Quote;
using velt::shellrun::TempDir;

// VELTRAM_HOME for the programs a test starts, as it was again when the
// guard goes, however the test ended (a failed ASSERT returns early).
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& dir) {
    if (const char* old = std::getenv("VELTRAM_HOME")) old_ = old;
    set = setenv("VELTRAM_HOME", dir.c_str(), 1) == 0;
  }
  ~ScopedDataHome() {
    if (old_) setenv("VELTRAM_HOME", old_->c_str(), 1);
    else unsetenv("VELTRAM_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;
  bool set = false;

 private:
  std::optional<std::string> old_;
};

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
  TempDir tmp{"veltram-install"};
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
  fs::permissions(data, fs::perms::owner_all);  // whatever the umask: the user's alone
  // The user already has his own fish chart, under another spelling.
  { std::ofstream(data / "FISH.DAT") << "mine\r\n"; }
  fs::remove(data / "generic.ndx");
  ScopedDataHome home(data.string());
  ASSERT_TRUE(home.set);
  {
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << "v302 ends on x";
  }
  // The everyday start: built, seeded, no option.  Seeding again would
  // write the seeding record anew.
  const auto recorded = fs::last_write_time(data / ".veltram-seeded");
  fs::remove(data / "fruit.dat");
  {
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << "v302 ends on x";
  }
  EXPECT_FALSE(fs::exists(data / "fruit.dat")) << "seeding is for the first start and for new shipped charts";
  EXPECT_EQ(fs::last_write_time(data / ".veltram-seeded"), recorded) << "the everyday start seeds nothing";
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
  ScopedDataHome home(relative);
  ASSERT_TRUE(home.set);
  for (const char* start : {"first", "everyday"}) {
    if (std::string(start) == "everyday") fs::remove(data / "ANNA.cfg");
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(t.ReachMainMenu()) << start << "\n" << t.out.substr(0, 2000);
    t.Send("x");
    EXPECT_NE(t.WaitForEnd(5000), -1) << start;
    EXPECT_TRUE(fs::exists(data / "ANNA.cfg")) << start;
  }
  EXPECT_TRUE(fs::exists(data / "generic.NDX"));
  EXPECT_FALSE(fs::exists(prefix / tmp.path.filename())) << "not taken from the launcher's folder";
}

// The files of a folder with their sizes and times, to show a start
// changed nothing there.
std::string Listing(const fs::path& dir) {
  std::string list;
  std::vector<std::string> lines;
  for (const auto& e : fs::directory_iterator(dir)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    lines.push_back(e.path().filename().string() + " " + std::to_string(st.st_size) + " " +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                    std::to_string(st.st_mode));
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) list += l + "\n";
  return list;
}

// What a refused start printed: one line, with no screen drawn.
void ExpectOneLine(const std::string& out, const std::string& words) {
  EXPECT_NE(out.find(words), std::string::npos) << out;
  std::string text = out;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  EXPECT_EQ(text.find('\n'), std::string::npos) << "more than one line:\n" << out;
  EXPECT_EQ(out.find("\x1b["), std::string::npos) << "the screen was taken over";
}

// One suite per data folder: a second start on a folder in use says so in
// one line and changes nothing, while the first runs (here in the calorie
// counter, which v302 started in its place); once the first has been
// killed outright, or has ended, the folder starts as usual, and the lock
// file the killed suite left behind is no hindrance.
TEST_F(Installed, ASecondStartOnADataFolderInUseIsRefusedUntilTheFirstHasEnded) {
  fs::path data = tmp.path / "new" / "data";
  ScopedDataHome home(data.string());
  ASSERT_TRUE(home.set);
  TerminalRun first;
  first.Start(launcher.string(), {"ANNA"});
  ASSERT_TRUE(first.ReachMainMenu()) << first.out.substr(0, 2000);
  std::size_t before = first.out.size();
  first.Send("c");
  ASSERT_TRUE(first.ReadUntilFound("Enter your weight", before, 10000)) << first.out.substr(before);
  first.ReadUntilQuiet(200, 2000);
  struct stat st {};
  ASSERT_EQ(stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a new data folder is its user's alone";

  std::string files = Listing(data);
  {
    TerminalRun second;
    second.Start(launcher.string(), {"ANNA"});
    int status = second.WaitForEnd(5000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << second.out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    ExpectOneLine(second.out, "already running on the data folder " + data.string());
  }
  EXPECT_EQ(Listing(data), files) << "the refused start changed the data folder";

  before = first.out.size();
  ASSERT_EQ(kill(first.ProgramPid(), SIGKILL), 0);
  int status = first.WaitForEnd(3000);
  ASSERT_NE(status, -1);
  EXPECT_NE(first.Modes().c_lflag & ECHO, 0u) << "the terminal was left without echo";
  EXPECT_NE(first.out.find(velt::ptyrun::kShellScreen, before), std::string::npos) << "still the program's screen";
  EXPECT_NE(first.out.find("\x1b[?25h", before), std::string::npos) << "the cursor stays hidden";
  for (const char* start : {"after the kill", "after an ordinary end"}) {
    TerminalRun next;
    next.Start(launcher.string(), {"ANNA"});
    ASSERT_TRUE(next.ReachMainMenu()) << start << "\n" << next.out.substr(0, 2000);
    next.Send("x");
    status = next.WaitForEnd(5000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << start;
    EXPECT_EQ(WEXITSTATUS(status), 0) << start;
  }
}

// A data folder others can write is refused in one line before anything
// is written there: by the launcher when it would seed it, and by the
// programs themselves on the everyday start, which goes straight to v302.
TEST_F(Installed, ADataFolderOthersCanWriteIsRefused) {
  struct Case {
    const char* what;
    bool seededBefore;
    fs::perms mode;
  };
  for (const Case& c : {Case{"a new folder, group-writable", false, fs::perms(0770)},
                        Case{"a new folder, world-writable", false, fs::perms(0707)},
                        Case{"a folder in use, made group-writable", true, fs::perms(0730)}}) {
    SCOPED_TRACE(c.what);
    fs::path data = tmp.path / ("data-" + std::to_string(static_cast<int>(c.mode)) + (c.seededBefore ? "s" : ""));
    fs::create_directory(data);
    fs::permissions(data, fs::perms(0700));
    ScopedDataHome home(data.string());
    ASSERT_TRUE(home.set);
    if (c.seededBefore) {
      TerminalRun t;
      t.Start(launcher.string(), {"ANNA"});
      ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
      t.Send("x");
      ASSERT_NE(t.WaitForEnd(5000), -1);
    }
    fs::permissions(data, c.mode);
    std::string files = Listing(data);
    TerminalRun t;
    t.Start(launcher.string(), {"ANNA"});
    int status = t.WaitForEnd(5000);
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << t.out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    ExpectOneLine(t.out, "others can write to the data folder " + data.string());
    EXPECT_EQ(Listing(data), files) << "something was written into the folder";
    fs::permissions(data, fs::perms(0700));
  }
}

// The installed launcher around a stand-in v302 that says where it was
// started: what the launcher does before it starts the suite, without a
// terminal.
class InstalledStandIn : public Installed {
 protected:
  void SetUp() override {
    Installed::SetUp();
    if (HasFatalFailure()) return;
    fs::path v302 = prefix / "libexec" / "veltram" / "v302";
    fs::remove(v302);
    { std::ofstream(v302) << "#!/bin/sh\necho \"v302 in $PWD\"\n"; }
    fs::permissions(v302, fs::perms::owner_all);
    data = tmp.path / "data";
    shipped = prefix / "share" / "veltram" / "data";
  }
  // Starts a launcher (the installed one unless given) with the data
  // directory; gives back its status and what it printed.
  int Start(std::string& out, const fs::path& which = {}) {
    return Capture("cd " + Quote(tmp.path) + " && env VELTRAM_HOME=" + Quote(data) + " " +
                       Quote(which.empty() ? launcher : which) + " </dev/null",
                   out);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Sum(const fs::path& p) {
    std::string out;
    EXPECT_EQ(Capture("sha256sum " + Quote(p), out), 0) << out;
    return out.substr(0, 64);
  }
  // A new version is shipped: the folder is newer than any record.
  void Ship(const std::string& name, const std::string& text) {
    Write(shipped / name, text);
    auto later = fs::file_time_type::clock::now() + std::chrono::seconds(5);
    fs::last_write_time(shipped, later);
    fs::last_write_time(shipped / "generic.NDX", later);
  }
  fs::path data, shipped;
};

// A link to the launcher, anywhere, starts the programs beside the real
// one: an absolute link, a relative one, a link to a link; on the first
// start and on the everyday start after it.
TEST_F(InstalledStandIn, ALinkToTheLauncherStartsTheSuite) {
  fs::path links = tmp.path / "links";
  fs::create_directories(links / "deeper");
  fs::create_symlink(launcher, links / "absolute");
  fs::create_symlink(fs::relative(launcher, links), links / "relative");
  fs::create_symlink("../relative", links / "deeper" / "chained");
  for (const fs::path& link : {links / "absolute", links / "relative", links / "deeper" / "chained"}) {
    fs::remove_all(data);
    fs::file_time_type recorded{};
    for (const char* start : {"first", "everyday"}) {
      std::string out;
      EXPECT_EQ(Start(out, link), 0) << link << " " << start << "\n" << out;
      EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << link << " " << start << "\n" << out;
      if (std::string(start) == "first") recorded = fs::last_write_time(data / ".veltram-seeded");
      else EXPECT_EQ(fs::last_write_time(data / ".veltram-seeded"), recorded) << link << ": the everyday start seeds nothing";
    }
  }
}

TEST_F(InstalledStandIn, AMissingProgramIsNamedWithHowToReinstall) {
  fs::remove(prefix / "libexec" / "veltram" / "dayreview");
  std::string out;
  EXPECT_EQ(Start(out), 1) << out;
  EXPECT_NE(out.find("dayreview is missing from " + (prefix / "libexec" / "veltram").string() + ";"), std::string::npos)
      << "names the program and its folder, without a detour through bin/..:\n" << out;
  EXPECT_NE(out.find("apt install --reinstall veltram"), std::string::npos) << out;
  EXPECT_NE(out.find("cmake --install"), std::string::npos) << out;
  EXPECT_EQ(out.find("v302 in"), std::string::npos) << out;
}

// A data directory seeded by an earlier version, before the seeding record
// existed (an empty marker), then two newer versions: what the user left
// as it was seeded follows the shipped files, what he changed stays with
// the new one beside it, said in one line; his own files are never touched.
TEST_F(InstalledStandIn, ShippedChartsTheUserLeftAloneFollowANewerVersion) {
  fs::create_directories(data);
  // The earlier version's files, as its launcher seeded them.
  Write(data / "generic.NDX", "old index\r\n");
  Write(data / "FISH.DAT", "old fish\r\n");
  Write(data / "fruit.dat", "old fruit\r\n");
  Write(data / ".veltram-seeded", "");
  std::string oldList;
  for (const char* f : {"generic.NDX", "FISH.DAT", "fruit.dat"})
    oldList += Sum(data / f) + "  " + (std::string(f) == "FISH.DAT" ? "fish.dat" : f) + "\n";
  Write(prefix / "share" / "veltram" / "earlier-charts.sha256", oldList);
  // The user changed his fruit chart, keeps a chart of his own and his data.
  Write(data / "fruit.dat", "my fruit\r\n");
  Write(data / "MINE.dat", "mine\r\n");
  Write(data / "ANNA.VLT", "records\r\n");
  fs::last_write_time(data / ".veltram-seeded", fs::file_time_type::clock::now() - std::chrono::hours(1));

  std::string out;
  ASSERT_EQ(Start(out), 0) << out;
  EXPECT_EQ(Read(data / "generic.NDX"), Read(shipped / "generic.NDX")) << "an unchanged earlier index is replaced";
  EXPECT_EQ(Read(data / "FISH.DAT"), Read(shipped / "fish.dat")) << "under the user's spelling";
  EXPECT_FALSE(fs::exists(data / "fish.dat.veltram-dist"));
  EXPECT_EQ(Read(data / "fruit.dat"), "my fruit\r\n") << "the user's change stays";
  EXPECT_EQ(Read(data / "fruit.dat.veltram-dist"), Read(shipped / "fruit.dat"));
  EXPECT_TRUE(fs::exists(data / "dairy.dat")) << "a chart the directory lacked is seeded";
  EXPECT_EQ(Read(data / "MINE.dat"), "mine\r\n");
  EXPECT_EQ(Read(data / "ANNA.VLT"), "records\r\n");
  std::string said = out.substr(0, out.find("v302 in"));
  EXPECT_EQ(said, "veltram: your changed fruit.dat stays; the new one shipped is beside it as fruit.dat.veltram-dist\n");
  struct stat st {};
  for (const char* f : {"generic.NDX", "fruit.dat.veltram-dist", ".veltram-seeded"}) {
    ASSERT_EQ(stat((data / f).c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 077, 0u) << f;
  }
  std::string record = Read(data / ".veltram-seeded");
  EXPECT_NE(record.find(Sum(shipped / "generic.NDX") + "  generic.NDX\n"), std::string::npos) << record;
  EXPECT_NE(record.find(Sum(shipped / "fruit.dat") + "  fruit.dat\n"), std::string::npos) << record;

  // Nothing new shipped: nothing said, nothing changed.
  ASSERT_EQ(Start(out), 0) << out;
  EXPECT_EQ(out.find("veltram:"), std::string::npos) << out;

  // The next version changes the index and the dairy chart; the user had
  // changed his dairy chart and removed the sugar chart since, and still
  // keeps his fruit chart (already told about).
  Write(data / "dairy.dat", "my dairy\r\n");
  fs::remove(data / "sugar.dat");
  Ship("generic.NDX", "newer index\r\n");
  Ship("dairy.dat", "newer dairy\r\n");
  ASSERT_EQ(Start(out), 0) << out;
  EXPECT_EQ(Read(data / "generic.NDX"), "newer index\r\n") << "left as seeded, so it follows";
  EXPECT_EQ(Read(data / "dairy.dat"), "my dairy\r\n");
  EXPECT_EQ(Read(data / "dairy.dat.veltram-dist"), "newer dairy\r\n");
  EXPECT_FALSE(fs::exists(data / "sugar.dat")) << "a chart the user removed stays removed";
  EXPECT_EQ(Read(data / "fruit.dat"), "my fruit\r\n");
  said = out.substr(0, out.find("v302 in"));
  EXPECT_EQ(said, "veltram: your changed dairy.dat stays; the new one shipped is beside it as dairy.dat.veltram-dist\n");
}

// The launcher in a source checkout (a git repository), around stand-ins
// for the build tool and the programs: it builds when nothing is built and
// again when what git's index holds changed, with the presets of its own
// folder whichever folder the command was given in, and otherwise goes
// straight to v302.
class SourceLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path.empty());
    std::string out;
    if (Capture("command -v git", out) != 0) GTEST_SKIP() << "git is missing: the checkout's launcher is not tried";
    tree = tmp.path / "checkout";
    for (const char* d : {"mainprog", "scripts", "data", "tools"}) fs::create_directories(tree / d);
    fs::copy_file(fs::path(VELTRAM_SOURCE_DIR) / "veltram", tree / "veltram");
    Script(tree / "scripts" / "install-deps", "exit 0\n");
    { std::ofstream(tree / "data" / "fish.dat") << "chart\r\n"; }
    { std::ofstream(tree / "mainprog" / "main.cpp") << "one\n"; }
    // The build tool notes the folder it ran in; a build leaves programs
    // that say where they were started.
    Script(tree / "tools" / "cmake",
           "echo \"$PWD $*\" >> " + Quote(tmp.path / "cmake.log") + "\n"
           "mkdir -p build/app/bin && : > build/app/build.ninja\n"
           "for p in v302 mealtally dayreview; do\n"
           "  printf '#!/bin/sh\\necho \"%s in $PWD\"\\n' $p > build/app/bin/$p; chmod +x build/app/bin/$p\n"
           "done\n");
    ASSERT_EQ(Git("init -q && git add -A && git commit -qm one"), 0);
    other = tmp.path / "elsewhere";
    data = tmp.path / "data";
    fs::create_directories(other);
  }
  int Git(const std::string& args) {
    std::string out;
    int rc = Capture("cd " + Quote(tree) + " && export GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t "
                     "GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t HOME=" + Quote(tmp.path) + " && git " + args,
                     out);
    EXPECT_EQ(rc, 0) << args << "\n" << out;
    return rc;
  }
  static void Script(const fs::path& path, const std::string& body) {
    { std::ofstream(path) << "#!/bin/sh\n" << body; }
    fs::permissions(path, fs::perms::owner_all);
  }
  // Starts the launcher (or a link to it) from the other folder; gives back
  // what it printed.
  std::string Start(const fs::path& which = {}) {
    std::string out;
    std::string command = "cd " + Quote(other) + " && env PATH=" + Quote(tree / "tools") + ":/usr/bin:/bin VELTRAM_HOME=" +
                          Quote(data) + " " + Quote(which.empty() ? tree / "veltram" : which);
    EXPECT_EQ(Capture(command, out), 0) << out;
    return out;
  }
  std::string Log() {
    std::ifstream in(tmp.path / "cmake.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDir tmp{"veltram-install"};
  fs::path tree, other, data;
};

TEST_F(SourceLauncher, BuildsInItsOwnFolderOnlyWhenTheCheckoutChanged) {
  std::string out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  std::string log = Log();
  EXPECT_NE(log.find(tree.string() + " --preset app"), std::string::npos) << log;
  EXPECT_NE(log.find(tree.string() + " --build --preset app"), std::string::npos) << log;
  EXPECT_EQ(log.find(other.string()), std::string::npos) << "the build ran where the command was given:\n" << log;
  fs::path stamp = tree / "build" / "app" / ".built";
  EXPECT_TRUE(fs::exists(stamp));
  EXPECT_TRUE(fs::exists(data / "fish.dat"));

  // Built and seeded: straight to v302.
  out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_EQ(Log(), log) << "built again with nothing changed";

  // "git status" after a file was saved unchanged rewrites the index with
  // the new file time: the index is newer than the last build, but holds
  // the same files.
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(stamp, now - std::chrono::seconds(10));
  fs::last_write_time(tree / "mainprog" / "main.cpp", now - std::chrono::seconds(8));
  Git("status --short");
  fs::last_write_time(tree / ".git" / "index", now - std::chrono::seconds(5));
  out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_EQ(Log(), log) << "built again after git status";
  EXPECT_GT(fs::last_write_time(stamp), fs::last_write_time(tree / ".git" / "index"))
      << "the next start takes the everyday path again";

  // A link to the checkout's launcher in another folder builds nothing and
  // starts the programs of the checkout.
  fs::create_symlink(tree / "veltram", other / "veltram");
  out = Start(other / "veltram");
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_EQ(Log(), log) << "built again through a link";

  // A commit changes what the index holds: the next start builds.
  { std::ofstream(tree / "mainprog" / "main.cpp") << "two\n"; }
  Git("commit -qam two");
  fs::last_write_time(stamp, fs::file_time_type::clock::now() - std::chrono::seconds(10));
  out = Start();
  EXPECT_NE(out.find("v302 in " + data.string()), std::string::npos) << out;
  EXPECT_NE(Log().find(tree.string() + " --build --preset app", log.size()), std::string::npos) << Log();
}

}  // namespace
