/*
 * Checks the file test, the mapping of failures to error numbers, and the two screens that wait
 * for a key. Those screens block, so their checks are queued with the key press before the call
 * and run while the screen is up.
 */
#include <gtest/gtest.h>

#include <new>

#include "scenario.h"
#include "velt/lib/errors.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

using testing::Scenario;

TEST(FileExistsTest, TheSuitesFileTest) {
  Scenario s;
  s.WriteFile("MYFILE.DAT", {"x"});
  // The blank is dropped in the caller's own string, which then names the file on disk.
  std::string name = "MY FILE.DAT";
  EXPECT_TRUE(FileExists(name));
  EXPECT_EQ(name, "MYFILE.DAT");

  s.WriteRaw("empty.dat", "");
  name = "empty.dat";
  EXPECT_FALSE(FileExists(name));
  EXPECT_FALSE(s.Exists("empty.dat"));  // testing an empty file removes it

  s.WriteRaw("blank.dat", "\r\n");  // one empty line counts
  EXPECT_TRUE(FileExists("blank.dat"));

  // A bare extension is what a blank user name leaves. It is refused even with content, but the
  // file is kept, unlike an empty one.
  s.WriteFile(".cfg", {"11"});
  EXPECT_FALSE(FileExists(".cfg"));
  EXPECT_TRUE(s.Exists(".cfg"));

  s.WriteFile("lower.dat", {"x"});
  EXPECT_TRUE(FileExists("LOWER.DAT"));  // matched without regard to case
  EXPECT_FALSE(FileExists("missing.dat"));
  EXPECT_FALSE(FileExists("   "));
}

TEST(FileExistsTest, DeleteIfExists) {
  Scenario s;
  s.WriteFile("gone.dat", {"x"});
  DeleteIfExists("GONE.DAT");
  EXPECT_FALSE(s.Exists("gone.dat"));
  DeleteIfExists("never.dat");  // no error
}

TEST(ErrorScreenTest, ShowsNumberLineAndMessage) {
  Scenario s;
  Console con{s.machine};
  // Starts away from 0 so that the check below proves the error screen resets the border.
  s.machine.border = 3;
  s.Then([&] {
    EXPECT_EQ(s.Text(1, 1, 23), "Error # 61 in line 120.");
    EXPECT_EQ(s.Text(2, 1, 9), "Disk full");
    EXPECT_EQ(s.Text(10, 1, 23), "press any key to return");
    EXPECT_EQ(s.machine.border, 0);
  }).Press("k");
  ErrorScreen(con, 61, 120);
  EXPECT_TRUE(s.machine.ScriptEmpty());
}

// The program's own errors keep their number; standard exceptions are numbered by type, with 51
// for a plain runtime_error. A number without a message gives an empty text, not null.
TEST(ErrorScreenTest, FailuresMapToTheTable) {
  EXPECT_EQ(ErrorNumberOf(VeltError(53, "x")), 53);
  EXPECT_EQ(ErrorNumberOf(MachineError(53, "x")), 53);
  EXPECT_EQ(ErrorNumberOf(std::bad_alloc()), 7);
  EXPECT_EQ(ErrorNumberOf(std::out_of_range("x")), 9);
  EXPECT_EQ(ErrorNumberOf(std::runtime_error("x")), 51);
  EXPECT_STREQ(ErrorMessage(53), "File not found");
  EXPECT_STREQ(ErrorMessage(1), "");
}

TEST(ShowFileNotFoundTest, NamesTheFileAndWaits) {
  Scenario s;
  Console con{s.machine};
  s.Then([&] {
    EXPECT_EQ(s.Text(6, 32, 17), "File not Found...");
    EXPECT_NE(s.Row(7).find("dishkit.exe"), std::string::npos);
    EXPECT_NE(s.Row(9).find("Please place file in current"), std::string::npos);
  }).Press(" ");
  // Taken before the call, to show that the box puts back every cell it covered.
  CellMemory before = s.machine.Cells();
  ShowFileNotFound(con, "dishkit.exe");
  EXPECT_TRUE(before == s.machine.Cells());
}

}  // namespace
}  // namespace velt
