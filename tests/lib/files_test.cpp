#include <gtest/gtest.h>

#include <filesystem>

#include "errors.h"
#include "files.h"
#include "scenario.h"

namespace velt {
namespace {

using testing::Scenario;

TEST(FilesTest, ReadLinesAcceptsWhatACrashMayLeave) {
  Scenario s;
  s.WriteRaw("a.dat", "one\r\ntwo\r\nthr");  // torn last line
  EXPECT_EQ(ReadLines("a.dat"), (std::vector<std::string>{"one", "two", "thr"}));
  s.WriteRaw("b.dat", "x\ny\r\n\r\nz\r\n");  // lone LF and an empty line
  EXPECT_EQ(ReadLines("b.dat"), (std::vector<std::string>{"x", "y", "", "z"}));
  EXPECT_EQ(ReadLines("b.dat", 2).size(), 2u);
  s.WriteRaw("c.dat", std::string("\x01\xFE\x15\x02", 4) + "\r\n");  // bytes kept as they are
  EXPECT_EQ(ReadLines("c.dat")[0], std::string("\x01\xFE\x15\x02", 4));
}

TEST(FilesTest, NamesMatchWithoutRegardToCase) {
  Scenario s;
  s.WriteFile("bev.dat", {"h"});
  EXPECT_EQ(DiskName("BEV.DAT"), "bev.dat");
  EXPECT_EQ(ReadLines("BEV.DAT")[0], "h");
  ReplaceFileLines("BEV.DAT", {"new"});  // replaces the file that is there
  EXPECT_EQ(s.Lines("bev.dat"), (std::vector<std::string>{"new"}));
  EXPECT_FALSE(s.Exists("BEV.DAT"));
}

TEST(FilesTest, ANameHoldingASlashNeverReachesTheFileSystem) {
  Scenario s;
  for (const char* bad : {"../x.dat", "/etc/passwd", "a/b", ".", ".."}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_THROW(ReplaceFileLines(bad, {"x"}), VeltError) << bad;
    EXPECT_THROW(ReadLines(bad), VeltError) << bad;
    std::string name = bad;
    EXPECT_FALSE(FileExists(name)) << bad;
  }
}

// Every program names a user's files through this one rule, so each name
// must be one the file test finds as it stands.
TEST(FilesTest, PerUserFileNamesAreWhatTheFileTestFinds) {
  struct Case {
    const char* user;
    const char* extension;
    const char* file;
  } cases[] = {
      {"ANNA", ".VLT", "ANNA.VLT"},     {"anna", ".cfg", "ANNA.cfg"},
      {"a b\tc", ".CAL", "ABC.CAL"},    {" .x", ".VLT", "_X.VLT"},
      {".anna", ".T01", "_ANNA.T01"},   {"../x", ".BAK", "_._X.BAK"},
      {"  ", ".VLT", ".VLT"},
  };
  Scenario s;
  for (const Case& c : cases) {
    EXPECT_EQ(PerUserFileName(c.user, c.extension), c.file) << c.user;
  }
  EXPECT_EQ(PerUserFileName(std::string("a\0b", 3), ".VLT"), "A_B.VLT");
  // Written under that name, each one is seen by the file test.
  for (const char* user : {" .x", "a b", ".anna"}) {
    std::string name = PerUserFileName(user, ".VLT");
    ReplaceFileLines(name, {"V3.0"});
    std::string probe = name;
    EXPECT_TRUE(FileExists(probe)) << user;
    EXPECT_EQ(probe, name) << user;
  }
}

TEST(FilesTest, ReplaceWritesCrLfAndAFailedWriteLeavesTheOldFile) {
  Scenario s;
  ReplaceFileLines("u.vlt", {"V3.0", "rec"});
  EXPECT_EQ(s.ReadRaw("u.vlt"), "V3.0\r\nrec\r\n");
  for (long n = 0; n < 2; ++n) {  // the write, then the rename
    InjectFileFault(n);
    try {
      ReplaceFileLines("u.vlt", {"V3.0"});
      ADD_FAILURE() << "no fault at step " << n;
    } catch (const VeltError& e) {
      EXPECT_EQ(e.number, 61);
    }
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("u.vlt"), "V3.0\r\nrec\r\n") << n;
  }
  // No scratch file is left behind either.
  int files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(s.dir)) ++files;
  EXPECT_EQ(files, 1);
}

TEST(FilesTest, AppendAddsWholeLines) {
  Scenario s;
  AppendLines("l.dat", {"a"});
  AppendLines("l.dat", {"b", "c"});
  EXPECT_EQ(s.ReadRaw("l.dat"), "a\r\nb\r\nc\r\n");
}

}  // namespace
}  // namespace velt
