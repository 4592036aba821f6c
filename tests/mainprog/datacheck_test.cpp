#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filefault.h"
#include "scenario.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/userdata/translation.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;
using Lines = std::vector<std::string>;

const std::string kHeader = "\"Anna\",\"Smith\",150,\"12/01/93\",\"5 ft 4\",\"F\",\"x\",\"y\",3";
const std::string kRevisionLine = "V3.0,Anna,Smith,150,93/12/01,5ft4,F,x,y";

const Lines kRev1File = {kHeader, "12/21/93,150", " 12/22/93, 149.5"};
const Lines kRev2File = {kHeader, "12/21/93,150,1800,600", "12/22/93,149,1700,"};
// Three fields a day: neither revision.
const Lines kNeitherFile = {kHeader, "12/21/93,150,1800", "12/22/93,149,1700", "12/23/93,148,1600"};

std::string Rec(const std::string& date, const std::string& weight, const std::string& cals = "",
                const std::string& fat = "") {
  DaySums sums;
  sums[daysum::FoodCals] = cals;
  sums[daysum::Fat] = fat;
  return BuildDayRecord(date, weight, sums);
}

const Lines kRev1Result = {kRevisionLine, Rec("93/12/21", "150"), Rec("93/12/22", "149.5")};
const Lines kRev2Result = {kRevisionLine, Rec("93/12/21", "150", "1800", "66"), Rec("93/12/22", "149", "1700", "")};

// The translation dialogue's window is (7, 17, 5, 46): item i on row 7 + i.
constexpr int kBar = 112;  // MakeAttr(0, 7)
int DialogueItem(const Scenario& s) {
  for (int i = 1; i <= 3; ++i)
    if (s.Attr(7 + i, 18) == kBar) return i;
  return 0;
}

// Welcome and date dialogue passed; the data file check follows.
Scenario& ToTheCheck(Scenario& s) { return s.Press(" ").Enter(); }

// Picks a dialogue item from the bar's first place.
Scenario& Choose(Scenario& s, int item) {
  for (int i = 1; i < item; ++i) s.Scan(keys::Down);
  return s.Enter();
}

TEST(DataCheckTest, ACurrentFileIsOnlyBackedUp) {
  Scenario s;
  const std::string data = "V3.0\r\n" + Rec("93/12/21", "150") + "\r\n\r\n" + Rec("93/12/22", "149") + "\r\n";
  s.WriteRaw("ANNA.VLT", data);
  ToTheCheck(s).Then([&] { EXPECT_FALSE(s.ScreenHas("OLD VELTRAM")) << s.Dump(); });
  s.Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), data);  // blank lines stay in the data file
  EXPECT_EQ(s.Lines("ANNA.BAK"), (Lines{"V3.0", Rec("93/12/21", "150"), Rec("93/12/22", "149")}));
}

// A data file kept elsewhere through a link: the backup of that private
// file is private too, and the data file is still the user's link.
TEST(DataCheckTest, TheBackupOfALinkedPrivateFileIsPrivate) {
  Scenario s;
  std::filesystem::create_directory(s.dir + "/private");
  s.WriteFile("private/ANNA.VLT", {"V3.0", Rec("93/12/21", "150")});
  ::chmod((s.dir + "/private/ANNA.VLT").c_str(), 0600);
  std::filesystem::create_symlink("private/ANNA.VLT", s.dir + "/ANNA.VLT");
  ToTheCheck(s).Press("x");
  s.Run("v302", {"ANNA"});
  struct stat st;
  ASSERT_EQ(::stat((s.dir + "/ANNA.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(s.Lines("ANNA.BAK"), (Lines{"V3.0", Rec("93/12/21", "150")}));
  EXPECT_TRUE(std::filesystem::is_symlink(s.dir + "/ANNA.VLT"));
}

// No line of a file too long for the old line cap goes missing from the
// backup.
TEST(DataCheckTest, TheBackupHoldsEveryLine) {
  Scenario s;
  Lines file{"V3.0"};
  for (int i = 0; i < 1100000; ++i) file.push_back("x");
  s.WriteFile("ANNA.VLT", file);
  ToTheCheck(s).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.BAK").size(), file.size());
}

// A file of the current revision whose revision line was lost (an empty
// first line) is no old file: its records are never translated, and the
// revision line is put back.  Two starts, so a second backup could not
// take the place of the first with a file that lost its days.
TEST(DataCheckTest, ACurrentFileWithoutItsRevisionLineIsRepairedNotTranslated) {
  const Lines records = {Rec("93/12/19", "151"), Rec("93/12/20", "150"), Rec("93/12/21", "149")};
  struct Case {
    const char* what;
    Lines file;
    Lines repaired;
  } cases[] = {
      {"empty first line", {"", records[0], records[1], records[2]}, {"V3.0", records[0], records[1], records[2]}},
      {"revision line below an empty one",
       {"", kRevisionLine, records[0], records[1], records[2]},
       {kRevisionLine, records[0], records[1], records[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.WriteFile("ANNA.VLT", c.file);
    for (int start = 1; start <= 2; ++start) {
      ToTheCheck(s).Then([&] {
        EXPECT_FALSE(s.ScreenHas("OLD VELTRAM")) << s.Dump();
        EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump();
      });
      s.Press("x");
      s.Run("v302", {"ANNA"});
      EXPECT_EQ(s.Lines("ANNA.VLT"), c.repaired) << "start " << start;
      EXPECT_EQ(s.Lines("ANNA.BAK"), c.repaired) << "start " << start;
    }
  }
}

// Every write and rename of the repair failing in turn: each file is old
// or repaired, never torn, and a later start completes the repair.
TEST(DataCheckTest, AFailedRepairLosesNoRecord) {
  const Lines file = {"", Rec("93/12/20", "150"), Rec("93/12/21", "149")};
  const Lines repaired = {"V3.0", Rec("93/12/20", "150"), Rec("93/12/21", "149")};
  for (long fault = 0; fault < 4; ++fault) {
    SCOPED_TRACE(fault);
    Scenario s;
    s.WriteFile("ANNA.VLT", file);
    s.Press(" ").Then([fault] { InjectFileFault(fault); }).Enter();  // the check follows the date
    s.Then([&] { EXPECT_TRUE(s.ScreenHas("Disk full")) << s.Dump(); });
    s.Press(" ");
    s.Run("v302", {"ANNA"});
    InjectFileFault(-1);
    Lines vlt = s.Lines("ANNA.VLT");
    EXPECT_TRUE(vlt == file || vlt == repaired);
    EXPECT_TRUE(!s.Exists("ANNA.BAK") || s.Lines("ANNA.BAK") == repaired);
    ToTheCheck(s).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(s.Lines("ANNA.VLT"), repaired);
    EXPECT_EQ(s.Lines("ANNA.BAK"), repaired);
  }
}

// A data file that holds no day record never replaces a backup that holds
// some: the backup is the copy that could bring them back.
TEST(DataCheckTest, ABackupIsNeverReplacedByAFileThatLostEveryRecord) {
  Scenario s;
  const Lines backup = {"V3.0", Rec("93/12/20", "150"), Rec("93/12/21", "149")};
  s.WriteFile("ANNA.BAK", backup);
  s.WriteFile("ANNA.VLT", {"V3.0,Anna"});
  ToTheCheck(s).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.BAK"), backup);
  EXPECT_EQ(s.Lines("ANNA.VLT"), Lines{"V3.0,Anna"});
  // With records in the data file the backup is made as always.
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/22", "148")});
  ToTheCheck(s).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.BAK"), (Lines{"V3.0", Rec("93/12/22", "148")}));
}

TEST(DataCheckTest, NoDataFileNoBackup) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "");  // an empty file counts as missing and goes
  ToTheCheck(s).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_FALSE(s.Exists("ANNA.VLT"));
  EXPECT_FALSE(s.Exists("ANNA.BAK"));
}

TEST(DataCheckTest, ALongNameIsCutToEight) {
  Scenario s;
  s.WriteFile("ALEXANDR.VLT", {"V3.0"});
  ToTheCheck(s).Then([&] { EXPECT_EQ(s.Lines("temp1.dat").at(0), "ALEXANDR"); }).Press("x");
  s.Run("v302", {"alexandria"});
  EXPECT_EQ(s.Lines("ALEXANDR.BAK"), Lines{"V3.0"});
}

TEST(DataCheckTest, TranslationFromRevision1) {
  Scenario s;
  s.WriteFile("anna.vlt", kRev1File);  // names match without regard to case
  ToTheCheck(s).Then([&] {
    EXPECT_TRUE(s.Row(7).find("[ OLD VELTRAM ANNA.VLT FILE ? ]") != std::string::npos) << s.Dump();
    EXPECT_TRUE(s.Row(8).find("Do Nothing / Return") != std::string::npos);
    EXPECT_TRUE(s.Row(9).find("Convert VELTRAM Rev 1 file to Rev 3") != std::string::npos);
    EXPECT_TRUE(s.Row(10).find("Convert VELTRAM Rev 2 file to Rev 3") != std::string::npos);
    EXPECT_TRUE(s.Row(11).find("[ Press ESC to Return ]") != std::string::npos);
    EXPECT_EQ(DialogueItem(s), 1);
  });
  Choose(s, 2);
  s.Then([&] { EXPECT_FALSE(s.ScreenHas("OLD VELTRAM")) << s.Dump(); }).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("anna.vlt"), kRev1Result);
  EXPECT_EQ(s.Lines("ANNA.BAK"), kRev1File);  // the old file stays beside it
}

TEST(DataCheckTest, TranslationFromRevision2) {
  Scenario s;
  s.WriteFile("ANNA.VLT", kRev2File);
  ToTheCheck(s);
  Choose(s, 3).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.VLT"), kRev2Result);
}

TEST(DataCheckTest, AWrongGuessIsRestoredAndTranslatedTheOtherWay) {
  struct Case {
    const char* what;
    Lines file;
    int choice;
    Lines result;
  } cases[] = {
      {"revision 2 chosen for a revision 1 file", kRev1File, 3, kRev1Result},
      // Food calories such as 1800 in a date's place: their first two
      // digits could be a month, yet no date is without its "/".
      {"revision 1 chosen for a revision 2 file", kRev2File, 2, kRev2Result},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.WriteFile("ANNA.VLT", c.file);
    ToTheCheck(s);
    Choose(s, c.choice);
    s.Then([&] {
      EXPECT_TRUE(s.Row(21).find("Error Detected") != std::string::npos) << c.what << "\n" << s.Dump();
      EXPECT_TRUE(s.Row(22).find("Wrong Revision Translated") != std::string::npos);
      EXPECT_TRUE(s.Row(23).find("[ press any key... ]") != std::string::npos);
    });
    s.Press(" ");
    s.Then([&] {
      EXPECT_TRUE(s.Row(21).find("Will now correct error") != std::string::npos) << c.what << "\n" << s.Dump();
      EXPECT_TRUE(s.Row(22).find("Copying ANNA.BAK into ANNA.VLT") != std::string::npos);
      EXPECT_EQ(s.Lines("ANNA.VLT"), c.file) << c.what;
    });
    s.Press(" ");
    s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << c.what << "\n" << s.Dump(); }).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(s.Lines("ANNA.VLT"), c.result) << c.what;
  }
}

TEST(DataCheckTest, AFileOfNeitherRevisionStopsAtTheDialogue) {
  Scenario s;
  s.WriteFile("ANNA.VLT", kNeitherFile);
  ToTheCheck(s);
  Choose(s, 2);
  s.Press("    ");  // both restores, two keys each
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("[ OLD VELTRAM ANNA.VLT FILE ? ]")) << s.Dump();
    EXPECT_EQ(DialogueItem(s), 1);
    EXPECT_FALSE(s.ScreenHas("Error Detected")) << s.Dump();
    EXPECT_EQ(s.Lines("ANNA.VLT"), kNeitherFile);
  });
  s.Enter();  // Do Nothing / Return
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  s.Run("v302", {"ANNA"});
  EXPECT_EQ(s.Lines("ANNA.VLT"), kNeitherFile);
  EXPECT_EQ(s.Lines("ANNA.BAK"), kNeitherFile);
}

TEST(DataCheckTest, DoNothingOrEscLeavesTheOldFileAndAsksAgainNextTime) {
  for (bool esc : {false, true}) {
    Scenario s;
    const std::string old = kHeader + "\r\n12/21/93,150\r\n\r\n12/22/93,149\r\n";
    s.WriteRaw("ANNA.VLT", old);
    ToTheCheck(s);
    if (esc) s.Esc();
    else s.Enter();
    s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
    s.Run("v302", {"ANNA"});
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), old);
    ToTheCheck(s).Then([&] { EXPECT_TRUE(s.ScreenHas("OLD VELTRAM")) << s.Dump(); }).Esc().Press("x");
    s.Run("v302", {"ANNA"});
  }
}

TEST(DataCheckTest, AFailedTranslationWriteLeavesTheOldFile) {
  // The fault hits the new file's write, then the step that puts it in
  // place: the error screen shows and the old file is still whole.
  for (long fault : {0L, 1L}) {
    Scenario s;
    const std::string old = kHeader + "\r\n12/21/93,150\r\n12/22/93,149\r\n";
    s.WriteRaw("ANNA.VLT", old);
    ToTheCheck(s).Scan(keys::Down).Then([fault] { InjectFileFault(fault); }).Enter();
    s.Then([&] {
      EXPECT_TRUE(s.ScreenHas("Error # 61 in line")) << s.Dump();
      EXPECT_TRUE(s.ScreenHas("Disk full"));
    });
    s.Press(" ");
    s.Run("v302", {"ANNA"});
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), old) << fault;
  }
}

// ---- the translation itself ------------------------------------------------

TEST(TranslationTest, OldFieldsAsTheOldReaderTookThem) {
  EXPECT_EQ(OldRevisionFields({"  a , \"b, c\" ,d", "", "e,", "\"f\"junk,g", "\"open"}),
            (Lines{"a", "b, c", "d", "e", "", "f", "g", "open"}));
}

TEST(TranslationTest, FatGramsAreWholeGramsOfTheFatCalories) {
  Translation t = TranslateOldFile({kHeader, "12/21/93,150,1800,600", "12/22/93,150,1800,8",
                                    "12/23/93,150,1800,", "12/24/93,150,,"},
                                   2);
  ASSERT_FALSE(t.wrongRevision);
  ASSERT_EQ(t.lines.size(), 5u);
  EXPECT_EQ(ReadDayRecord(t.lines[1]).sums[daysum::Fat], "66");
  EXPECT_EQ(ReadDayRecord(t.lines[2]).sums[daysum::Fat], "0");
  // An empty fat field stays empty, also after a day that had one.
  EXPECT_EQ(ReadDayRecord(t.lines[3]).sums[daysum::Fat], "");
  EXPECT_EQ(ReadDayRecord(t.lines[4]).sums[daysum::FoodCals], "");
}

TEST(TranslationTest, DatesOfEveryYearTurnIntoTheStoredForm) {
  // The old files hold mm/dd/yy dates only: a year of 31 or less converts
  // like any other.
  Translation t = TranslateOldFile({"\"A\",\"B\",150,\"01/15/05\",\"\",\"\",\"\",\"\",0", "01/15/05,150",
                                    "12/31/22,149"},
                                   1);
  ASSERT_FALSE(t.wrongRevision);
  EXPECT_EQ(t.lines, (Lines{"V3.0,A,B,150,05/01/15,,,,", Rec("05/01/15", "150"), Rec("22/12/31", "149")}));
}

TEST(TranslationTest, OldValuesCannotBreakARecordOrTheRevisionLine) {
  // A quoted comma stays inside its value, so the default weight is still
  // item 4 of the revision line; a marker byte would split the record at
  // the wrong place and is left out.
  Translation t = TranslateOldFile({"\"A,B\",\"x\",150,12/01/93,\"\",\"\",\"\",\"\",0",
                                    "12/21/93,1\x03" "50", "12\x04/22/93,149"},
                                   1);
  ASSERT_FALSE(t.wrongRevision);
  EXPECT_EQ(t.lines, (Lines{"V3.0,A\x15" "B,x,150,93/12/01,,,,", Rec("93/12/21", "150"), Rec("93/12/22", "149")}));
}

TEST(TranslationTest, WrongRevisionChecks) {
  struct Case {
    const char* what;
    Lines days;
    int revision;
    bool wrong;
  } cases[] = {
      {"revision 1 read right", {"12/21/93,150", "12/22/93,149"}, 1, false},
      {"revision 2 read right", {"12/21/93,150,1800,600"}, 2, false},
      {"food calories below 1000 in a date's place", {"12/21/93,150,950,450"}, 1, true},
      {"food calories such as 1800 in a date's place", {"12/21/93,150,1800,600"}, 1, true},
      {"an empty date", {"12/21/93,150", ",149"}, 1, true},
      {"a date in the food calories' place", {"12/21/93,150", "12/22/93,149"}, 2, true},
      {"words in a date's place", {"hello,world,this,is", "no,date,at,all"}, 2, true},
      // One day of revision 1 read as revision 2 gives the same records.
      {"one revision 1 day read as revision 2", {"12/21/93,150"}, 2, false},
      {"no days at all", {}, 1, false},
      // Lines that are already day records are never translated again.
      {"a day record among the days", {"12/21/93,150", Rec("93/12/22", "149")}, 1, true},
      {"day records only", {Rec("93/12/21", "150"), Rec("93/12/22", "149")}, 2, true},
  };
  for (const Case& c : cases) {
    Lines file = {kHeader};
    file.insert(file.end(), c.days.begin(), c.days.end());
    EXPECT_EQ(TranslateOldFile(file, c.revision).wrongRevision, c.wrong) << c.what;
  }
  // A current file that lost its revision line: few records would pass as
  // the old header's fields.
  for (int revision : {1, 2})
    EXPECT_TRUE(TranslateOldFile({"", Rec("93/12/20", "150"), Rec("93/12/21", "149")}, revision).wrongRevision)
        << revision;
}

}  // namespace
}  // namespace velt
