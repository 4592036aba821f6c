// Where a program started in place is looked for.
#include "velt/system/programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velt::sys {
namespace {

namespace fs = std::filesystem;

class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veltram-programs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    own = root / "bin";
    data = root / "data";
    fs::create_directories(own);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(root); }

  static void Make(const fs::path& p, bool executable = true) {
    std::ofstream(p) << "#!/bin/sh\n";
    chmod(p.c_str(), executable ? 0755 : 0644);
  }
  std::string Find(const std::string& name) { return FindProgram(name, own.string(), data.string()); }

  fs::path root, own, data;
};

TEST_F(ProgramFiles, TheSuitesProgramsComeFromBesideTheRunningOne) {
  Make(own / "mealtally");
  Make(data / "dayreview");  // a file in the data directory is never one of ours
  Make(data / "dayreview.exe");
  EXPECT_EQ(Find("mealtally.exe"), (own / "mealtally").string());
  EXPECT_EQ(Find("MEALTALLY.EXE"), (own / "mealtally").string());
  EXPECT_EQ(Find("dayreview.exe"), "");
  EXPECT_EQ(FindProgram("mealtally.exe", "", data.string()), "");  // own folder unknown
  Make(own / "plotter");
  Make(data / "dishkit.exe");
  Make(own / "dishkit");
  EXPECT_EQ(Find("plotter.exe"), (own / "plotter").string());
  EXPECT_EQ(Find("DISHKIT.EXE"), (own / "dishkit").string());

  // The utilities and the personal data program are the suite's own too.
  Make(data / "toolbox.exe");
  Make(data / "onboard");
  EXPECT_EQ(Find("toolbox.exe"), "");
  EXPECT_EQ(Find("onboard.exe"), "");
  Make(own / "toolbox");
  Make(own / "onboard");
  EXPECT_EQ(Find("toolbox.exe"), (own / "toolbox").string());
  EXPECT_EQ(Find("onboard.exe"), (own / "onboard").string());
}

TEST_F(ProgramFiles, OutsideProgramsComeFromTheDataDirectoryFirst) {
  Make(data / "fooddb.exe");
  Make(own / "fooddb.exe");
  EXPECT_EQ(Find("fooddb.exe"), (data / "fooddb.exe").string());

  Make(data / "charter");  // the name without ".exe"
  EXPECT_EQ(Find("charter.exe"), (data / "charter").string());

  Make(data / "EXTRA.EXE");  // any spelling, as on the old file system
  EXPECT_EQ(Find("extra.exe"), (data / "EXTRA.EXE").string());

  Make(own / "helper");  // not in the data directory: beside the running program
  EXPECT_EQ(Find("helper.exe"), (own / "helper").string());
}

TEST_F(ProgramFiles, WhatIsNoProgramIsNotFound) {
  Make(data / "fooddb.exe", false);  // not executable
  fs::create_directories(data / "charter.exe");  // a folder
  Make(root / "onboard.exe");  // outside both folders
  EXPECT_EQ(Find("fooddb.exe"), "");
  EXPECT_EQ(Find("charter.exe"), "");
  EXPECT_EQ(Find("../onboard.exe"), "");
  EXPECT_EQ(Find("data/../../onboard.exe"), "");
  EXPECT_EQ(Find(""), "");
  EXPECT_EQ(Find(".."), "");
  EXPECT_EQ(Find("toolbox.exe"), "");
}

TEST_F(ProgramFiles, TheCurrentDirectoryIsTheDefault) {
  Make(data / "fooddb.exe");
  std::string before = fs::current_path().string();
  ASSERT_EQ(chdir(data.c_str()), 0);
  EXPECT_EQ(FindProgram("fooddb.exe", own.string()), "./fooddb.exe");
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(OwnDirectory, IsTheFolderOfTheRunningExecutable) {
  fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(OwnDirectory(nullptr), self.parent_path().string());
}

}  // namespace
}  // namespace velt::sys
