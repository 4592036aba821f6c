// The Debian package, as a packager and a user get it: dpkg-buildpackage
// builds it from a copy of the source tree, lintian finds no error in it,
// dpkg -x unpacks it into a scratch root, and the launcher there starts the
// suite on a terminal.  One
// test, as the package build is the slow part.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "pty_run.h"
#include "shellrun.h"

namespace {

namespace fs = std::filesystem;
using velt::ptyrun::TerminalRun;

using velt::shellrun::Capture;
using velt::shellrun::Quote;
using velt::shellrun::TempDir;

bool Have(const char* program) {
  std::string out;
  return Capture(std::string("command -v ") + program, out) == 0;
}

// The last lines of a long build log.
std::string Tail(const std::string& log) {
  return log.size() > 4000 ? log.substr(log.size() - 4000) : log;
}

TEST(Package, BuildsUnpacksAndStartsTheSuite) {
  for (const char* tool : {"dpkg-buildpackage", "dh", "dpkg-deb", "readelf"}) {
    if (!Have(tool))
      GTEST_SKIP() << tool << " is missing: the Debian package is not built "
                   << "(scripts/install-deps --tests installs what it needs)";
  }
  TempDir tmp{"veltram-package"};
  ASSERT_FALSE(tmp.path.empty());
  fs::path src = tmp.path / "veltram";
  fs::create_directory(src);
  // A clean tree: the sources without any build, as a packager unpacks them.
  std::string out;
  ASSERT_EQ(Capture("tar -C " + Quote(VELTRAM_SOURCE_DIR) +
                        " --exclude=./build --exclude=./.git --exclude=./.cache --exclude='./obj-*'"
                        " --exclude=./debian/veltram --exclude=./debian/.debhelper --exclude='./debian/*.substvars'"
                        " --exclude=./debian/files --exclude='./debian/*debhelper*' -cf - . | tar -C " +
                        Quote(src) + " -xf -",
                    out),
            0)
      << out;
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  int rc = Capture("cd " + Quote(src) + " && env DEB_BUILD_OPTIONS='parallel=" + std::to_string(jobs) +
                       " noautodbgsym' dpkg-buildpackage -us -uc -b",
                   out);
  ASSERT_EQ(rc, 0) << Tail(out);

  fs::path deb;
  for (const auto& e : fs::directory_iterator(tmp.path)) {
    std::string name = e.path().filename().string();
    if (name.rfind("veltram_3.02b_", 0) == 0 && e.path().extension() == ".deb") deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << "no veltram_3.02b_<arch>.deb";

  fs::path root = tmp.path / "root";
  ASSERT_EQ(Capture("dpkg -x " + Quote(deb) + " " + Quote(root), out), 0) << out;
  fs::path libexec = root / "usr/libexec/veltram";
  for (const char* p : {"v302", "mealtally", "dayreview", "toolbox", "onboard", "plotter", "dishkit"}) {
    ASSERT_TRUE(fs::exists(libexec / p)) << p;
    // Stripped: no symbol table, no debug information.
    ASSERT_EQ(Capture("readelf -S " + Quote(libexec / p), out), 0) << out;
    EXPECT_EQ(out.find(".symtab"), std::string::npos) << p << " keeps its symbol table";
    EXPECT_EQ(out.find(".debug_"), std::string::npos) << p << " keeps debug information";
    // The system's C++ runtime and terminfo, so their updates reach it.
    ASSERT_EQ(Capture("readelf -d " + Quote(libexec / p), out), 0) << out;
    EXPECT_NE(out.find("libstdc++.so"), std::string::npos) << p;
    EXPECT_NE(out.find("libtinfo.so"), std::string::npos) << p;
  }
  for (const char* f : {"usr/bin/veltram", "usr/share/veltram/data/generic.NDX", "usr/share/veltram/data/fish.dat",
                        "usr/share/veltram/earlier-charts.sha256", "usr/share/man/man1/veltram.1.gz",
                        "usr/share/doc/veltram/copyright", "usr/share/doc/veltram/NEWS.gz"})
    EXPECT_TRUE(fs::exists(root / f)) << f;
  // What the package depends on is worked out from the programs.
  ASSERT_EQ(Capture("dpkg-deb -f " + Quote(deb) + " Depends", out), 0) << out;
  EXPECT_NE(out.find("libtinfo"), std::string::npos) << out;
  // Debian's checks of a package find no error (scripts/install-deps
  // --tests installs lintian; without it this step is left out).
  if (Have("lintian")) {
    EXPECT_EQ(Capture("lintian --fail-on error " + Quote(deb), out), 0) << out;
  } else {
    std::cout << "lintian is missing: the package's checks are left out\n";
  }

  // A new user starts the unpacked launcher and reaches the main menu; the
  // data directory is made in his home.
  fs::path home = tmp.path / "home";
  fs::create_directory(home);
  {
    TerminalRun t;
    t.Start((root / "usr/bin/veltram").string(), {"ANNA"}, 25, 80,
            {{"HOME", home.string()}, {"VELTRAM_HOME", ""}, {"XDG_DATA_HOME", ""}});
    ASSERT_TRUE(t.ReachMainMenu()) << t.out.substr(0, 2000);
    t.Send("x");
    int status = t.WaitForEnd(5000);
    ASSERT_NE(status, -1) << "v302 ends on x";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  fs::path data = home / ".local/share/veltram";
  EXPECT_TRUE(fs::exists(data / "generic.NDX"));
  EXPECT_TRUE(fs::exists(data / ".veltram-seeded"));
  EXPECT_TRUE(fs::exists(data / "ANNA.cfg")) << "v302 ran in the data directory";
}

}  // namespace
