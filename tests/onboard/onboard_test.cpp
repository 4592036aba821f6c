// onboard through the headless machine: the refusal, the form with its
// checks, the saved revision line, kilogram entry, the suggestion, the
// progress window, and the switches from and to v302.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dayrecord.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/lib/files.h"

namespace velt::testing {
namespace {

// Second bytes of the PC's two-byte codes for keys that have no character: Down is a zero byte and
// then 80, the letter P. They go in through Scan, typed text through Press.
constexpr unsigned char kUp = 72, kDown = 80, kEnd = 79, kF1 = 59, kCtrlEnd = 117;

// Only the date, weight and calories differ between records; the other eight values are filler.
// The date is year first, as the file holds it, although the form takes mm/dd/yy. No line end is
// added, so a file written raw needs its own.
std::string Rec(const std::string& date, const std::string& weight, const std::string& cals) {
  return DayRecordBytes({date, weight, "-200", cals, "70", "200", "60", "250", "2000", "3000", "20"});
}

// Without this file onboard refuses to run. It names the user, whose data is then in ANNA.VLT, and
// sets the day to 12/21/93, from which the progress averages count back.
void HandOverTo(Scenario& s) {
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
}

std::vector<std::string> RunOnboard(Scenario& s) {
  std::vector<std::string> ran = s.Run("onboard", {}, "v302");
  // A leftover key means onboard ended before the script did, for example because an expected
  // dialogue never opened.
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "keys left over\n" << s.Dump();
  return ran;
}

// Moves the bar down n lines, then types over the field and accepts it.
void Type(Scenario& s, int down, const std::string& text) {
  // The count starts from where the bar stands, so calls chain. From the top the lines are 0 name,
  // 1 sex, 2 starting weight, 3 starting date, 4 age, 5 goal weight, 6 calories and 7 activity.
  for (int i = 0; i < down; ++i) s.Scan(kDown);
  s.Enter().Scan(kCtrlEnd).Press(text).Enter();
}

TEST(OnboardStart, RefusesWithoutHandOverFileAndEndsByStartingV302) {
  Scenario s;
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("This program is called by")) << s.Dump(); }).Press(" ");
  RunOnboard(s);
  EXPECT_TRUE(s.machine.started.empty());

  Scenario t;
  HandOverTo(t);
  t.Then([&] { EXPECT_TRUE(t.ScreenHas("P  Personal data and goals")) << t.Dump(); }).Esc();
  RunOnboard(t);
  EXPECT_EQ(t.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_FALSE(t.Exists("ANNA.VLT"));
}

TEST(OnboardForm, EnteredDataBecomesLine1AndEveryRecordStays) {
  Scenario s;
  HandOverTo(s);
  s.WriteRaw("ANNA.VLT", "V3.0\r\n" + Rec("93/12/20", "151", "1800") + "\r\n" + Rec("93/12/21", "", "1600") + "\r\n");
  std::string records = s.ReadRaw("ANNA.VLT").substr(4);  // all after "V3.0"
  s.Press("p");
  // The first Down moves the bar to the sex line; the second moves inside the opened list, from
  // male to female.
  s.Scan(kDown).Enter().Scan(kDown).Enter();  // sex: female
  Type(s, 1, "150");
  Type(s, 1, "12/01/93");
  Type(s, 1, "35");
  Type(s, 1, "130");
  s.Scan(kDown).Scan(kDown).Enter().Scan(kDown).Enter();  // activity 2
  // Up goes back from activity to the calories line, where s fills in the suggestion. The activity
  // must be chosen first, since the energy need depends on it.
  s.Scan(kUp).Press("s");  // the suggestion as the goal
  // The need is 2169.45, and 500 less rounds to 1669. Losing 20 lb takes 20 x 3500 = 70000
  // calories, which at about 500 a day is 140 days, or 20 weeks.
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("Suggested daily calorie goal: 1669")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Daily calorie goal ...... 1669"));
    EXPECT_TRUE(s.ScreenHas("About 20 weeks to the goal weight at 1669 calories a day"));
  });
  s.Esc().Then([&] { EXPECT_TRUE(s.ScreenHas("Save your personal data and goals?")) << s.Dump(); }).Press("y");
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("are saved")) << s.Dump(); }).Press(" ").Esc();
  RunOnboard(s);
  std::string bytes = s.ReadRaw("ANNA.VLT");
  EXPECT_EQ(bytes, "V3.0,ANNA,F,150,93/12/01,35,130,1669,2" + records);
}

TEST(OnboardForm, BadEntriesAreRefusedAndTheOldValueKept) {
  struct Case {
    int line;
    const char* entry;
    const char* message;
  } cases[] = {
      {2, "15O", "A weight is a number of pounds"},
      {2, "2000", "A weight is from 50 to 1000 pounds"},
      {3, "02/30/93", "Please type a date as mm/dd/yy"},
      {3, "1/2/93", "Please type a date as mm/dd/yy"},
      {4, "0", "An age is a whole number"},
      {6, "abc", "A daily calorie goal is a whole number"},
      {0, "a,b", "A first name cannot hold"},
  };
  for (const Case& c : cases) {
    Scenario s;
    HandOverTo(s);
    const std::string line1 = "V3.0,ANNA,F,150,93/12/01,35,130,1500,2";
    s.WriteFile("ANNA.VLT", {line1});
    s.Press("p");
    Type(s, c.line, c.entry);
    s.Then([&] { EXPECT_TRUE(s.ScreenHas(c.message)) << c.entry << "\n" << s.Dump(); }).Press(" ");
    // One Esc leaves the form and one the menu. If a refused entry counted as a change, the save
    // question would come up and take one of them.
    s.Esc().Esc();  // nothing changed: no question
    RunOnboard(s);
    EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{line1}) << c.entry;
  }
}

TEST(OnboardForm, KilogramsAreEnteredAndShownButPoundsStored) {
  Scenario s;
  HandOverTo(s);
  // The presence of kgx.dat switches the form to kilograms. At 2.2 lb to the kilogram, 150 lb
  // shows as 68.2 and 130 lb as 59.1.
  s.WriteFile("kgx.dat", {"x"});
  s.WriteFile("ANNA.VLT", {"V3.0,ANNA,F,150,93/12/01,35,130,1500,2"});
  s.Press("p").Then([&] {
    EXPECT_TRUE(s.ScreenHas("Starting weight (kg) .... 68.2")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Goal weight (kg) ........ 59.1"));
  });
  Type(s, 2, "68.0");
  s.Esc().Press("y").Press(" ").Esc();
  RunOnboard(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{"V3.0,ANNA,F,149.6,93/12/01,35,130,1500,2"});
}

TEST(OnboardForm, AMissingFileIsMadeAndNoAnswersNothingIsSaved) {
  Scenario s;
  HandOverTo(s);
  s.Press("p");
  Type(s, 2, "180");
  s.Scan(kF1).Then([&] { EXPECT_TRUE(s.ScreenHas("FAO/WHO/UNU report Human energy")) << s.Dump(); }).Press(" ");
  s.Esc().Press("y").Press(" ").Esc();
  RunOnboard(s);
  // Fields left empty keep their commas, so each value stays in its place: the name comes from the
  // hand-over file, 180 is the third value, and five empty ones follow.
  EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{"V3.0,ANNA,,180,,,,,"});

  Scenario t;
  HandOverTo(t);
  t.Press("p");
  Type(t, 2, "180");
  t.Esc().Press("n").Esc();
  RunOnboard(t);
  EXPECT_FALSE(t.Exists("ANNA.VLT"));
}

TEST(OnboardForm, AnOldRevisionFileIsLeftForTheTranslation) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"ANNA,F,150", "88/01/15,150"});
  s.Press("p").Then([&] { EXPECT_TRUE(s.ScreenHas("older revision")) << s.Dump(); }).Press(" ").Esc();
  RunOnboard(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"ANNA,F,150", "88/01/15,150"}));
}

TEST(OnboardErrors, AFailedSaveShowsTheErrorScreenKeepsTheFileAndStartsV302) {
  Scenario s;
  HandOverTo(s);
  s.WriteRaw("ANNA.VLT", "V3.0\r\n" + Rec("93/12/20", "151", "1800") + "\r\n");
  std::string before = s.ReadRaw("ANNA.VLT");
  s.Press("p");
  Type(s, 2, "150");
  // The fault is set from inside the script, after the form has read its files and just before the
  // y, so that it strikes the save and nothing earlier.
  s.Esc().Then([] { InjectFileFault(0); }).Press("y");
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("Error # 61")) << s.Dump(); }).Press(" ");
  RunOnboard(s);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), before);
}

TEST(OnboardProgress, ShowsTheWeightsAndTheCalorieAverages) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0,ANNA,F,150,93/12/01,35,130,1500,2", Rec("93/12/01", "150", "2000"),
                           Rec("93/12/18", "147", "1600"), Rec("93/12/21", "146.5", "1400")});
  // The 7 days up to 12/21 hold 1600 and 1400, average 1500; the 30 days add the 2000 of 12/01,
  // and 5000 / 3 rounds to 1667. The weight still to lose is 146.5 - 130.
  s.Press("r").Then([&] {
    EXPECT_TRUE(s.ScreenHas("First recorded weight             150 lb on 12/01/93")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Latest recorded weight            146.5 lb on 12/21/93"));
    EXPECT_TRUE(s.ScreenHas("Change                            -3.5 lb"));
    EXPECT_TRUE(s.ScreenHas("Still to lose                     16.5 lb"));
    EXPECT_TRUE(s.ScreenHas("Average daily calories, 7 days    1500   (2 days recorded)"));
    EXPECT_TRUE(s.ScreenHas("Average daily calories, 30 days   1667   (3 days recorded)"));
  });
  s.Press(" ").Esc();
  RunOnboard(s);
}

TEST(OnboardSwitch, MainMenuYStartsTheProgramWhichReturnsToTheMenu) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/20", "151", "1800")});
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
  // The last line is 4 here, which brings v302 up in its main menu; HandOverTo writes 1 for
  // starting onboard directly.
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "4"});
  s.Press("y").Then([&] { EXPECT_TRUE(s.ScreenHas("VELTRAM PERSONAL DATA")) << s.Dump(); });
  s.Press("p");
  Type(s, 2, "152");
  s.Esc().Press("y").Press(" ").Esc();
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Initialize your personal data."));  // item 1 is the last choice
  });
  s.Press("x");
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "onboard", "v302"}));
  EXPECT_EQ(s.Lines("ANNA.VLT")[0], "V3.0,ANNA,,152,,,,,");
  EXPECT_TRUE(s.machine.ScriptEmpty());
}

TEST(OnboardSwitch, AManOf35And90KilogramsGetsTheNeedOfTheFaoWhoUnuReport) {
  // From the main menu, in kilograms: 11.472 x 90 + 873.1 = 1905.6 basal,
  // x 1.55 (activity 2) = 2954 a day, and a goal 500 below it.
  Scenario s;
  s.WriteFile("kgx.dat", {"x"});
  s.WriteFile("BOB.VLT", {"V3.0"});
  s.WriteFile("BOB.cfg", {" 11", "CGA Color", "NONE"});
  s.WriteFile("temp1.dat", {"BOB", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "4"});
  s.Press("y").Press("p");
  s.Scan(kDown).Enter().Enter();  // sex: male
  Type(s, 1, "90");
  // Two lines down skips the starting date, which stays empty; the need does not depend on it.
  Type(s, 2, "35");
  Type(s, 1, "80");
  s.Scan(kDown).Scan(kDown).Enter();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("2  lightly active (PAL 1.55)")) << "the levels list their PAL\n" << s.Dump(); });
  s.Scan(kDown).Enter();  // activity 2
  s.Then([&] {
    EXPECT_TRUE(s.ScreenHas("Activity level .......... 2  lightly active (PAL 1.55)")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Energy need: 2954 calories a day")) << s.Dump();
    EXPECT_TRUE(s.ScreenHas("Suggested daily calorie goal: 2454")) << s.Dump();
  });
  s.Esc().Press("y").Press(" ").Esc();
  s.Then([&] { EXPECT_TRUE(s.ScreenHas("MAIN MENU")) << s.Dump(); }).Press("x");
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "onboard", "v302"}));
  // Stored as before: pounds, and the activity level as its number.
  EXPECT_EQ(s.Lines("BOB.VLT")[0], "V3.0,BOB,M,198,,35,176,,2");
}

}  // namespace
}  // namespace velt::testing
