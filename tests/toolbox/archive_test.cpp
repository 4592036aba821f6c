// The back-up archives, the list of users and the CSV table, without the
// screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dayrecord.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/charts/customcharts.h"
#include "velt/lib/files.h"
#include "velt/toolbox/archive.h"
#include "velt/toolbox/csvexport.h"
#include "velt/toolbox/settings.h"

namespace velt::testing {
namespace {

// The values from protein to potassium are fixed, so a CSV row made from such a record has
// 75,210,62.5,280,2400,3100 before its fibre field.
std::string Rec(const std::string& date, const std::string& weight, const std::string& excal,
                const std::string& cals, const std::string& fib = "22") {
  return DayRecordBytes({date, weight, excal, cals, "75", "210", "62.5", "280", "2400", "3100", fib});
}

constexpr CalendarDate kDay{1993, 12, 21};

// The round trip holds if the unpacker goes by the size on each FILE line and does not search the
// bytes for line ends or an END line. An empty file must survive as well.
TEST(BackUpArchive, PacksAndUnpacksAnyBytes) {
  BackUpArchive a;
  a.userStem = "ANNA";
  a.madeOn = "1993-12-21";
  a.files = {{"ANNA.VLT", "V3.0\r\n" + Rec("93/12/21", "150", "0", "1800") + "\r\n"},
             {"ANNA.T01", ""},
             {"ANNA.CAL", "FILE ANNA.X 3\r\nEND\r\n\x15\xfe"}};  // looks like the archive's own lines
  BackUpArchive b;
  ASSERT_TRUE(UnpackArchive(PackArchive(a), b));
  EXPECT_EQ(b.userStem, "ANNA");
  EXPECT_EQ(b.madeOn, "1993-12-21");
  ASSERT_EQ(b.files.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.files[i].name, a.files[i].name);
    EXPECT_EQ(b.files[i].bytes, a.files[i].bytes);
  }
}

TEST(BackUpArchive, RefusesWhatIsNotAWholeArchiveOfTheUser) {
  BackUpArchive a;
  a.userStem = "ANNA";
  a.madeOn = "1993-12-21";
  a.files = {{"ANNA.VLT", "V3.0\r\n"}};
  std::string good = PackArchive(a);
  // Works on a fresh copy of the good archive and replaces the first match. The text in from must
  // occur there: otherwise find gives npos and replace throws std::out_of_range while the case
  // list is being built.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // V3.0 with its CR LF makes 6 bytes. A size of 60 therefore runs past the end of the archive,
  // and a size of 5 leaves one byte over before the line end. The second entry for one file is
  // spelled anna.vlt, so names that differ in case alone must count as the same file.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5)},
      {"size too large", with("ANNA.VLT 6", "ANNA.VLT 60")},
      {"size too small", with("ANNA.VLT 6", "ANNA.VLT 5")},
      {"size not a number", with("ANNA.VLT 6", "ANNA.VLT x6")},
      {"another user's file", with("ANNA.VLT 6", "BOB.VLT 6")},
      {"a path", with("ANNA.VLT 6", "../ANNA.VLT 6")},
      {"no header", with("VELTRAM BACK-UP", "VELTRAM")},
      {"bytes after the end", good + "x"},
      {"one file twice", with("END\r\n", "FILE anna.vlt 0\r\n\r\nEND\r\n")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    BackUpArchive out;
    EXPECT_FALSE(UnpackArchive(c.bytes, out)) << c.what;
  }
}

// Numbers go on from the highest one in use for that day, whatever the file holds, and gaps are
// not filled: with 02 taken and 01 free the next back-up is 03, then 04. Another day starts again
// at 01.
TEST(BackUps, ANewBackUpNeverTakesTheNameOfAnOlderOne) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("anna.cfg", {" 11", "CGA Color", "NONE"});
  s.WriteFile("ANNA-2.VLT", {"V3.0"});   // another user
  s.WriteFile("BOB.VLT", {"V3.0"});
  s.WriteRaw("ANNA-19931221-02.vbk", "not ours, but its name is taken");
  EXPECT_EQ(UserFilesHere("ANNA"), (std::vector<std::string>{"ANNA.VLT", "anna.cfg"}));

  BackUpMade first = MakeBackUp("ANNA", kDay);
  EXPECT_EQ(first.fileName, "ANNA-19931221-03.vbk");
  EXPECT_EQ(first.files, 2);
  EXPECT_EQ(MakeBackUp("ANNA", kDay).fileName, "ANNA-19931221-04.vbk");
  EXPECT_EQ(MakeBackUp("ANNA", {1993, 12, 22}).fileName, "ANNA-19931222-01.vbk");
  EXPECT_EQ(s.ReadRaw("ANNA-19931221-02.vbk"), "not ours, but its name is taken");

  // The list runs from the newest to the oldest, by day and then by number: 19931222-01 first,
  // then 04, 03 and 02 of the 21st. It goes by the file name, so 02 is listed although its content
  // is no archive.
  std::vector<BackUpEntry> list = ListBackUps("ANNA");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].fileName, "ANNA-19931222-01.vbk");
  EXPECT_EQ(list[1].number, 4);
  EXPECT_EQ(list[3].number, 2);
  EXPECT_TRUE(ListBackUps("BOB").empty());
  EXPECT_TRUE(MakeBackUp("CAROL", kDay).fileName.empty());  // no files
}

// A restore sets the user's data files back to the set in the back-up: the two it holds are
// written, and ANNA.CAL, which was made later, is removed. BOB's file is outside that set.
TEST(BackUps, RestorePutsBackEveryFileAndKeepsTheOnesItReplaced) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150", "0", "1800")});
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
  std::string vlt = s.ReadRaw("ANNA.VLT");
  std::string made = MakeBackUp("ANNA", kDay).fileName;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("ANNA.CAL", {"later"});
  s.WriteFile("BOB.VLT", {"V3.0"});

  RestoreResult r = RestoreBackUp("ANNA", made, kDay);
  ASSERT_TRUE(r.restored) << r.refusal;
  EXPECT_EQ(r.files, 2);
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), vlt);
  EXPECT_FALSE(s.Exists("ANNA.CAL"));
  EXPECT_TRUE(s.Exists("BOB.VLT"));

  // The restore can be undone from the copy it made first.
  ASSERT_EQ(r.safetyCopy, "ANNA-19931221-02.vbk");
  // ANNA.CAL comes back here because the safety copy took in the file the restore was going to
  // remove, besides those it was going to overwrite.
  ASSERT_TRUE(RestoreBackUp("ANNA", r.safetyCopy, kDay).restored);
  EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{"V3.0"});
  EXPECT_EQ(s.Lines("ANNA.CAL"), std::vector<std::string>{"later"});
}

// Where file names keep their case, ANNA.vlt and ANNA.VLT are two files. The restore has to drop
// the present spelling, or the user would have two data files side by side.
TEST(BackUps, AFileComesBackUnderTheNameItWasBackedUpUnder) {
  Scenario s;
  s.WriteFile("ANNA.vlt", {"V3.0", "old"});
  std::string made = MakeBackUp("ANNA", kDay).fileName;
  RemoveFile("ANNA.vlt");
  s.WriteFile("ANNA.VLT", {"V3.0", "new"});
  ASSERT_TRUE(RestoreBackUp("ANNA", made, kDay).restored);
  EXPECT_EQ(ListFiles(), (std::vector<std::string>{"ANNA-19931221-01.vbk", "ANNA-19931221-02.vbk", "ANNA.vlt"}));
  EXPECT_EQ(s.Lines("ANNA.vlt"), (std::vector<std::string>{"V3.0", "old"}));
}

TEST(BackUps, ADamagedOrForeignBackUpChangesNothing) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("BOB.VLT", {"V3.0", "bob's"});
  std::string bobs = MakeBackUp("BOB", kDay).fileName;
  s.WriteRaw("ANNA-19931220-01.vbk", "VELTRAM BACK-UP\r\nANNA\r\n");
  EXPECT_FALSE(RestoreBackUp("ANNA", "ANNA-19931220-01.vbk", kDay).restored);
  EXPECT_FALSE(RestoreBackUp("ANNA", bobs, kDay).restored);
  EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{"V3.0"});
  // The one entry is the damaged file itself. A second would mean that the safety copy was written
  // before the archive was checked.
  EXPECT_EQ(ListBackUps("ANNA").size(), 1u);  // no safety copy was made either
}

TEST(BackUps, AFailedWriteLeavesNoHalfBackUp) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  // Fault 0 makes the next write fail, and -1 switches the fault off. It is armed after the set-up
  // file is written, so that it lands in MakeBackUp.
  InjectFileFault(0);
  EXPECT_THROW(MakeBackUp("ANNA", kDay), std::exception);
  InjectFileFault(-1);
  EXPECT_TRUE(ListBackUps("ANNA").empty());
  EXPECT_EQ(ListFiles(), std::vector<std::string>{"ANNA.VLT"});
}

// A restore that fails at any write or rename leaves each file as it was
// or as the back-up holds it, and whatever it changed is in the safety
// copy made first.
TEST(BackUps, ARestoreFailingAtAnyStepLosesNothing) {
  // The number of steps is not written down: each pass lets one more file step succeed before the
  // fault, and the loop ends at the first pass in which the restore throws nothing. A new Scenario
  // gives each pass the same starting files.
  for (long fault = 0;; ++fault) {
    Scenario s;
    s.WriteFile("ANNA.VLT", {"V3.0", "backed up"});
    s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
    std::string made = MakeBackUp("ANNA", kDay).fileName;
    s.WriteFile("ANNA.VLT", {"V3.0", "later"});
    s.WriteFile("ANNA.CAL", {"later"});
    std::string before = s.ReadRaw("ANNA.VLT"), cal = s.ReadRaw("ANNA.CAL");
    InjectFileFault(fault);
    bool failed = false;
    try {
      RestoreBackUp("ANNA", made, kDay);
    } catch (const std::exception&) {
      failed = true;
    }
    InjectFileFault(-1);
    std::string vlt = s.ReadRaw("ANNA.VLT");
    EXPECT_TRUE(vlt == before || vlt == "V3.0\r\nbacked up\r\n") << fault;
    EXPECT_TRUE(!s.Exists("ANNA.CAL") || s.ReadRaw("ANNA.CAL") == cal) << fault;
    bool changed = vlt != before || !s.Exists("ANNA.CAL");
    // A fault while the safety copy is being written leaves these files unchanged, so the copy is
    // asked for just when something did change.
    if (changed) {
      BackUpArchive safety;
      ASSERT_TRUE(UnpackArchive(s.ReadRaw("ANNA-19931221-02.vbk"), safety)) << fault;
      ASSERT_EQ(safety.files.size(), 3u) << fault;
      // The files stand in byte order of their names, capitals before small letters: ANNA.CAL,
      // ANNA.VLT, ANNA.cfg. Index 0 is therefore ANNA.CAL and index 1 ANNA.VLT.
      EXPECT_EQ(safety.files[0].bytes, cal);
      EXPECT_EQ(safety.files[1].bytes, before);
    }
    if (!failed) break;
  }
}

// A back-up made before charts went into back-ups holds the user's own
// files only, an export among them: it restores his data files, and
// leaves his charts and his present export as they are.
TEST(BackUps, AnOlderBackUpStillRestoresAndLeavesChartsAndExportAlone) {
  Scenario s;
  BackUpArchive old;
  old.userStem = "ANNA";
  old.madeOn = "1993-12-20";
  old.files = {{"ANNA.VLT", "V3.0\r\nbacked up\r\n"}, {"ANNA.csv", "old export\r\n"}};
  s.WriteRaw("ANNA-19931220-01.vbk", PackArchive(old));
  s.WriteFile("ANNA.VLT", {"V3.0", "later"});
  s.WriteFile("ANNA.CAL", {"later"});
  s.WriteFile("ANNA.csv", {"new export"});
  s.WriteFile("ANNA.GPS", {"graph"});
  s.WriteFile("EXERCISE.ANN", {"Exercise"});
  RestoreResult r = RestoreBackUp("ANNA", "ANNA-19931220-01.vbk", kDay);
  ASSERT_TRUE(r.restored) << r.refusal;
  // The export in the archive is passed over and not counted, so one of its two files is put back.
  EXPECT_EQ(r.files, 1);
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", "backed up"}));
  EXPECT_FALSE(s.Exists("ANNA.CAL"));
  EXPECT_EQ(s.Lines("ANNA.csv"), std::vector<std::string>{"new export"});
  EXPECT_TRUE(s.Exists("ANNA.GPS"));
  EXPECT_TRUE(s.Exists("EXERCISE.ANN"));
}

// A chart comes out of a back-up only under the user's chart extension.
TEST(BackUps, AnArchiveHoldingAnotherUsersChartIsRefused) {
  BackUpArchive a;
  a.userStem = "ANNA";
  a.madeOn = "1993-12-21";
  BackUpArchive out;
  for (const char* name : {"MYFOOD.BOB", "generic.NDX", "fruit.dat", "v302.exe", ".ANN"}) {
    a.files = {{name, "x"}};
    EXPECT_FALSE(UnpackArchive(PackArchive(a), out)) << name;
  }
  a.files = {{"MYFOOD.ANN", "x"}, {"exercise.ann", "y"}};
  EXPECT_TRUE(UnpackArchive(PackArchive(a), out));
}

// Every chart the user's index names goes into his back-up, however long
// the index: one listed past its two thousandth line too.
TEST(BackUps, EveryChartTheIndexNamesIsBackedUp) {
  Scenario s;
  std::vector<std::string> index;
  for (int k = 0; k < 2100; ++k) index.push_back(IndexEntryLine({"GONE" + std::to_string(k), "Not here"}));
  index.push_back(IndexEntryLine({"LATE", "Listed last"}));
  s.WriteFile("ANNA.NDX", index);
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("LATE.ANN", {"Listed last"});
  std::vector<std::string> files = BackUpFilesOf("ANNA");
  EXPECT_NE(std::find(files.begin(), files.end(), "LATE.ANN"), files.end()) << ::testing::PrintToString(files);
}

TEST(UsersHere, NamesFromSettingsAndDataFilesEachOnce) {
  Scenario s;
  // ANNA stands in two files of different case and is listed once. TOOLONGNAME has 11 letters and
  // A,B holds a comma, so neither is taken for a user, and .CAL and .vbk files do not make one
  // either.
  for (const char* name : {"anna.cfg", "ANNA.VLT", "BOB.VLT", "carol.CFG", "TOOLONGNAME.cfg", "A,B.VLT",
                           "DAN.CAL", "ANNA-19931221-01.vbk"})
    s.WriteFile(name, {"x"});
  EXPECT_EQ(UsersHere(), (std::vector<std::string>{"ANNA", "BOB", "CAROL"}));
}

TEST(CsvTable, OneRowADayInTheUnitInForce) {
  // Five lines give three rows: the impossible date is counted as unreadable, while the line that
  // is no record is left out without being counted.
  std::vector<std::string> records = {
      Rec("93/12/20", "150", "-300", "1850"),
      Rec("93/12/21", "149.6", "0", "1700", ""),
      Rec("93/02/30", "150", "0", "1"),   // no such day
      "not a record",
      Rec("94/01/02", "", "", ".5"),
  };
  CsvTable lb = DayRecordsTable(records, false);
  ASSERT_EQ(lb.lines.size(), 4u);
  EXPECT_EQ(lb.lines[0],
            "date,weight_lb,exercise_calories,food_calories,protein_g,carbohydrate_g,fat_g,cholesterol_mg,"
            "sodium_mg,potassium_mg,fibre_g");
  EXPECT_EQ(lb.lines[1], "1993-12-20,150,-300,1850,75,210,62.5,280,2400,3100,22");
  // An empty field stays empty and does not become zero, so the missing fibre leaves the row
  // ending in a comma.
  EXPECT_EQ(lb.lines[2], "1993-12-21,149.6,0,1700,75,210,62.5,280,2400,3100,");
  EXPECT_EQ(lb.lines[3], "1994-01-02,,,0.5,75,210,62.5,280,2400,3100,22");
  EXPECT_EQ(lb.days, 3);
  EXPECT_EQ(lb.unreadable, 1);

  CsvTable kg = DayRecordsTable(records, true);
  EXPECT_EQ(kg.lines[0].substr(0, 15), "date,weight_kg,");
  // The expected weights fit 2.2 lb to the kilogram, rounded to one decimal: 150 / 2.2 = 68.18
  // gives 68.2, and 149.6 / 2.2 = 68 is written without a decimal.
  EXPECT_EQ(kg.lines[1].substr(0, 16), "1993-12-20,68.2,");
  EXPECT_EQ(kg.lines[2].substr(0, 14), "1993-12-21,68,");
  // The kilogram text is written as the weight window shows it, not as the
  // nearest binary fraction: 152 lb is 69.1 kg, and 1.1 g stays 1.1.
  CsvTable odd = DayRecordsTable({Rec("93/12/22", "152", "0", "1.1")}, true);
  ASSERT_EQ(odd.lines.size(), 2u);
  EXPECT_EQ(odd.lines[1].substr(0, 26), "1993-12-22,69.1,0,1.1,75,2");
}

// Two-digit years 00..68 are 20yy; the rows follow the days, where the
// user data file holds 2000 before 1999.
TEST(CsvTable, RowsCarryTheCenturyAndFollowTheDays) {
  // 99/12/31 stands after the dates of 2000 here and must come out first, so the rows have to be
  // sorted by the full date. 2000 is a leap year, which makes 00/02/29 a real day.
  CsvTable t = DayRecordsTable({Rec("00/01/01", "150", "0", "1"), Rec("00/02/29", "149", "0", "1"),
                                Rec("26/12/24", "140", "0", "1"), Rec("99/12/31", "151", "0", "1"),
                                Rec("26/02/29", "1", "0", "1")},
                               false);
  ASSERT_EQ(t.lines.size(), 5u);
  EXPECT_EQ(t.lines[1].substr(0, 14), "1999-12-31,151");
  EXPECT_EQ(t.lines[2].substr(0, 14), "2000-01-01,150");
  EXPECT_EQ(t.lines[3].substr(0, 14), "2000-02-29,149");
  EXPECT_EQ(t.lines[4].substr(0, 14), "2026-12-24,140");
  EXPECT_EQ(t.days, 4);
  EXPECT_EQ(t.unreadable, 1);  // 2026 is no leap year
  EXPECT_EQ(IsoDateOfStored("68/12/31"), "2068-12-31");
  EXPECT_EQ(IsoDateOfStored("69/01/01"), "1969-01-01");
}

TEST(CsvExport, WritesTheFileAndIsSafeWithoutADataFile) {
  Scenario s;
  EXPECT_FALSE(ExportDayRecords("ANNA").found);
  EXPECT_FALSE(s.Exists("ANNA.csv"));
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/20", "150", "-300", "1850")});
  // The presence of kgx.dat selects kilograms; ExportDayRecords is not told the unit by its
  // caller.
  s.WriteFile("kgx.dat", {"x"});
  CsvExport e = ExportDayRecords("ANNA");
  EXPECT_EQ(e.fileName, "ANNA.csv");
  std::string bytes = s.ReadRaw("ANNA.csv");
  EXPECT_NE(bytes.find("weight_kg"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n1993-12-20,68.2,-300,1850,"), std::string::npos);
  for (unsigned char c : bytes) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << int(c);
}

}  // namespace
}  // namespace velt::testing
