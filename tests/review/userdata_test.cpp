#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commalocale.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/lib/dates.h"
#include "velt/lib/errors.h"
#include "velt/lib/files.h"
#include "velt/lib/itemline.h"
#include "velt/lib/text.h"
#include "velt/userdata/userdata.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

// A day record as the calorie counter writes it: date, weight, food calories.
std::string Record(const std::string& date, const std::string& weight = "150", const std::string& cals = "1800") {
  DaySums sums;
  sums[daysum::ExerciseCals] = "-200";
  sums[daysum::FoodCals] = cals;
  return BuildDayRecord(date, weight, sums);
}

// Sorted yy/mm/dd dates of n consecutive days from 1 January 1990.
std::vector<std::string> Dates(int n) {
  std::vector<std::string> dates;
  for (int i = 0; i < n; ++i) {
    int y = 90 + i / 336, m = 1 + (i / 28) % 12, d = 1 + i % 28;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", y, m, d);
    dates.push_back(buf);
  }
  return dates;
}

TEST(UserDataTest, RecordLayout) {
  DaySums sums = {"-250", "1800", "70", "220", "60", "300", "2400", "3100", "25"};
  std::string r = BuildDayRecord("93/12/21", "149.6", sums);
  EXPECT_EQ(r, "\x01" "93/12/21" "\x03" "149.6" "\x04" "\x14" "\xFE" "-250" "\x7F" "1800" "\x80" "70"
               "\x81" "220" "\x9C" "60" "\x9D" "300" "\xE0" "2400" "\xE1" "3100" "\xE2" "25" "\x02");
  DayRecord back = ReadDayRecord(r);
  EXPECT_EQ(back.date, "93/12/21");
  EXPECT_EQ(back.weight, "149.6");
  EXPECT_EQ(back.sums, sums);
  EXPECT_TRUE(IsDayRecord(r));
  EXPECT_FALSE(IsDayRecord("V3.0"));
}

TEST(UserDataTest, EmptyFieldsReadZero) {
  DaySums sums;
  sums[daysum::FoodCals] = "1800";
  DayRecord r = ReadDayRecord(BuildDayRecord("93/12/21", "150", sums));
  EXPECT_EQ(r.sums[daysum::ExerciseCals], "");
  EXPECT_EQ(FieldValue(r.sums[daysum::ExerciseCals]), 0);
  EXPECT_EQ(FieldValue(r.sums[daysum::FoodCals]), 1800);
  EXPECT_EQ(FieldValue("12abc"), 12);
  EXPECT_EQ(FieldValue("abc"), 0);
  // A line without the 01h byte is no record: every field is empty.
  EXPECT_EQ(ReadDayRecord("some text").date, "");
}

// A field is read with a point for its decimals whatever the user's locale.
TEST(UserDataTest, FieldValueUnderACommaDecimalLocale) {
  testing::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.active);
  EXPECT_EQ(FieldValue(".5"), 0.5);
}

TEST(UserDataTest, ReadUserFileSkipsEmptyLines) {
  Scenario s;
  EXPECT_FALSE(ReadUserFile("ANNA").found);
  s.WriteFile("ANNA.VLT", {"V3.0", Record("93/12/21"), "", Record("93/12/22")});
  UserFile u = ReadUserFile("anna");
  EXPECT_TRUE(u.found);
  EXPECT_EQ(u.revisionLine, "V3.0");
  EXPECT_EQ(u.records, (std::vector<std::string>{Record("93/12/21"), Record("93/12/22")}));
}

TEST(UserDataTest, AppendCreatesTheFileWithItsRevisionLine) {
  Scenario s;
  AppendDayRecords("ANNA", {Record("93/12/21")});
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0\r\n" + Record("93/12/21") + "\r\n");
  AppendDayRecords("ANNA", {Record("93/12/22"), Record("93/12/23")});
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (std::vector<std::string>{"V3.0", Record("93/12/21"), Record("93/12/22"), Record("93/12/23")}));
  AppendDayRecords("ANNA", {});
  EXPECT_EQ(s.Lines("ANNA.VLT").size(), 4u);
}

TEST(UserDataTest, AppendNeverReplacesAFileTheFileTestCannotSee) {
  // A name starting with "." (or no name at all) gives a data file that the
  // file test counts as missing; each exit must still add to it.
  for (const char* user : {".ANNA", ""}) {
    Scenario s;
    AppendDayRecords(user, {Record("93/12/21")});
    AppendDayRecords(user, {Record("93/12/22")});
    EXPECT_EQ(s.Lines(UserFileName(user)), (std::vector<std::string>{"V3.0", Record("93/12/21"), Record("93/12/22")}))
        << '"' << user << '"';
  }
}

TEST(UserDataTest, AppendAfterATornLastLineStartsANewLine) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "V3.0\r\n" + Record("93/12/21"));  // no line end after the record
  AppendDayRecords("ANNA", {Record("93/12/22")});
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0\r\n" + Record("93/12/21") + "\r\n" + Record("93/12/22") + "\r\n");
}

TEST(UserDataTest, TidyOfARevisionLineOnly) {
  Scenario s;
  s.WriteRaw("ANNA.VLT", "V3.0");
  TidyUserFile("ANNA");
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), "V3.0\r\n");
}

TEST(UserDataTest, TidyOfAMissingFileDoesNothing) {
  Scenario s;
  TidyUserFile("ANNA");
  EXPECT_FALSE(s.Exists("ANNA.VLT"));
}

TEST(UserDataTest, TidyKeepsTheLaterRecordOfADateAndSorts) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0,x,y,150", Record("88/01/15", "160", "2000"), Record("88/01/14"), "",
                           Record("88/01/16"), Record("88/01/15", "158", "1500")});
  TidyUserFile("ANNA");
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0,x,y,150", Record("88/01/14"),
                                                           Record("88/01/15", "158", "1500"), Record("88/01/16")}));
}

TEST(UserDataTest, TidyTurnsOldDateFormsIntoStoredOnes) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", Record("01/15/88"), Record("88/01/16"), Record("12/31/93", "151"),
                           Record("93/12/31", "149")});
  TidyUserFile("ANNA");
  // 12/31/93 became 93/12/31 and gave way to the later record of that day.
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Record("88/01/15"), Record("88/01/16"),
                                                           Record("93/12/31", "149")}));
}

TEST(UserDataTest, TidyLeavesStoredDatesOfTheYears00To12Alone) {
  // 05/03/12 is 12 March 2005; taking it for mm/dd/yy would turn it over
  // again on every pass.
  Scenario s;
  std::vector<std::string> lines = {"V3.0", Record("05/03/12"), Record("10/12/31"), Record("12/05/03")};
  s.WriteFile("ANNA.VLT", lines);
  TidyUserFile("ANNA");
  TidyUserFile("ANNA");
  EXPECT_EQ(s.Lines("ANNA.VLT"), lines);
}

TEST(UserDataTest, TidyLeavesADateThatIsNoDateAlone) {
  // Turning "9/2400/" gives "0//9/240", which reads as an old form again:
  // each pass would change the record once more.
  Scenario s;
  // "00/95/06" has no day in front: turned it gives "06/00/95", which
  // reads as an old date again.
  std::vector<std::string> lines = {"V3.0", Record("9/2400/"), Record("1/15/88"), Record("01/15/8x"),
                                    Record("00/95/06")};
  s.WriteFile("ANNA.VLT", lines);
  TidyUserFile("ANNA");
  std::vector<std::string> once = s.Lines("ANNA.VLT");
  EXPECT_EQ(once, (std::vector<std::string>{"V3.0", Record("00/95/06"), Record("01/15/8x"), Record("1/15/88"),
                                            Record("9/2400/")}));
  TidyUserFile("ANNA");
  EXPECT_EQ(s.Lines("ANNA.VLT"), once);
}

// The whole history stays, past the 300 records the tidy pass once held.
TEST(UserDataTest, TidyKeepsEveryRecord) {
  struct Case {
    int records;
    int kept;
  } cases[] = {{299, 299}, {300, 300}, {320, 320}, {420, 420}};
  for (const Case& c : cases) {
    Scenario s;
    std::vector<std::string> dates = Dates(c.records);
    std::vector<std::string> lines = {"V3.0"};
    for (const auto& d : dates) lines.push_back(Record(d));
    // An empty line is neither counted nor kept.
    lines.insert(lines.begin() + 10, "");
    s.WriteFile("ANNA.VLT", lines);
    TidyUserFile("ANNA");
    std::vector<std::string> expected = {"V3.0"};
    for (size_t i = dates.size() - static_cast<size_t>(c.kept); i < dates.size(); ++i)
      expected.push_back(Record(dates[i]));
    EXPECT_EQ(s.Lines("ANNA.VLT"), expected) << c.records << " records";
  }
}

// The file sorts its dates as bytes, which puts 00/01/01 before 99/12/31:
// a history across the century keeps every day, in that order.
TEST(UserDataTest, TidyKeepsEveryDayOfAHistoryAcrossTheCentury) {
  Scenario s;
  std::vector<std::string> records;  // 320 days in time order, to 03/26/00
  const long last = DayNumber("03/26/00");
  for (long n = last - 319; n <= last; ++n) records.push_back(Record(ToStoredDate(FormatDate(n, DateForm::Shown))));
  std::vector<std::string> shuffled = records;
  std::reverse(shuffled.begin(), shuffled.end());
  shuffled.insert(shuffled.begin(), "V3.0");
  s.WriteFile("ANNA.VLT", shuffled);
  TidyUserFile("ANNA");

  std::vector<std::string> expected = records;
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(expected.front(), Record("00/01/01"));
  expected.insert(expected.begin(), "V3.0");
  EXPECT_EQ(s.Lines("ANNA.VLT"), expected);
}

TEST(UserDataTest, TidyLeavesAnOldRevisionFileAsItIs) {
  Scenario s;
  std::string old = "\"Anna\",\"Smith\",150,\"12/01/93\",\"\",\"\",\"\",\"\",3\r\n12/22/93,149\r\n12/21/93,150\r\n";
  s.WriteRaw("ANNA.VLT", old);
  TidyUserFile("ANNA");
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), old);
}

TEST(UserDataTest, TidyKeepsLinesThatAreNoRecords) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", Record("93/12/22"), "stray text", "stray text", Record("93/12/21")});
  TidyUserFile("ANNA");
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (std::vector<std::string>{"V3.0", Record("93/12/21"), Record("93/12/22"), "stray text", "stray text"}));
}

TEST(UserDataTest, AFailedTidyLeavesTheOldFile) {
  // The fault hits the write of the new file, then the step that replaces
  // the old one: either way the old file is there, whole.
  for (long fault : {0L, 1L}) {
    Scenario s;
    std::string old = "V3.0\r\n" + Record("93/12/22") + "\r\n" + Record("93/12/21") + "\r\n";
    s.WriteRaw("ANNA.VLT", old);
    InjectFileFault(fault);
    EXPECT_THROW(TidyUserFile("ANNA"), VeltError);
    InjectFileFault(-1);
    EXPECT_EQ(s.ReadRaw("ANNA.VLT"), old) << fault;
  }
}

}  // namespace
}  // namespace velt
