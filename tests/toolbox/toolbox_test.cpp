// toolbox through the headless machine: the refusal, the menu, each
// setting as it reaches its file, the user switch, the back-ups and the
// export, the error screen, and the switches from and to v302.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dayrecord.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/charts/customcharts.h"
#include "velt/lib/files.h"
#include "velt/lib/windows.h"

namespace velt::testing {
namespace {

constexpr unsigned char kUp = 72, kDown = 80, kHome = 71, kF1 = 59;

std::string Rec(const std::string& date, const std::string& weight, const std::string& cals = "1850") {
  return DayRecordBytes({date, weight, "-300", cals, "75", "210", "62", "280", "2400", "3100", "22"});
}

// What v302 leaves before it starts the utilities.
void HandOverTo(Scenario& s, const std::string& user = "ANNA") {
  // Tests that need other settings write ANNA.cfg again after this call, because the call
  // overwrites the file. The backdrop number begins with a space, as in the files the utilities
  // write.
  s.WriteFile("temp1.dat", {user, " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "5"});
  s.WriteFile(user + ".cfg", {" 11", "CGA Color", "NONE"});
}

// Every key of the script is used, so every check in it was reached.
std::vector<std::string> RunToolbox(Scenario& s) {
  // With v302 as the last argument the run stops where the utilities start it, and that start is
  // found in machine.started. Tests that go on into the main menu call Run without it.
  std::vector<std::string> ran = s.Run("toolbox", {}, "v302");
  EXPECT_TRUE(s.machine.ScriptEmpty()) << "keys left over\n" << s.Dump();
  return ran;
}

TEST(ToolboxStart, RefusesWithoutHandOverFile) {
  Scenario s;
  // Then and Press queue up a script that is played when RunToolbox runs the program. A check is
  // made once the keys before it are used up and before the next one is given, so order in the
  // script is order in time.
  s.Then([&] { EXPECT_TRUE(s.RowHas(7, "This program is called by")); }).Press(" ");
  EXPECT_EQ(RunToolbox(s), std::vector<std::string>{"toolbox"});
  // A start without the hand-over file ends there: v302 is not started, and the notice is wiped
  // off the screen.
  EXPECT_TRUE(s.machine.started.empty());
  EXPECT_EQ(s.Row(7), std::string(80, ' '));
}

TEST(ToolboxStart, ShowsTheMenuAndTheSettingsThenStartsV302) {
  Scenario s;
  HandOverTo(s);
  // temp1.dat still says NONE for the printer, so PS and laser on the screen must come from
  // ANNA.cfg, whose fourth line is the destination.
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "PS", "laser"});
  s.WriteFile("kgx.dat", {"x"});
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(5, "VELTRAM UTILITIES"));
    EXPECT_TRUE(s.RowHas(6, "S  Select user"));
    EXPECT_TRUE(s.RowHas(17, "User:     ANNA"));
    EXPECT_TRUE(s.RowHas(19, "Printer:  PS, to laser"));
    EXPECT_TRUE(s.RowHas(20, "Weights:  kilograms"));
  });
  s.Scan(kF1).Then([&] { EXPECT_TRUE(s.RowHas(3, "Select user: pick a user")); }).Press(" ");
  s.Esc();
  RunToolbox(s);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
}

// The same key makes and deletes the flag file in turn. The file and the settings line are checked
// after the notice is closed, when the menu is on the screen again.
TEST(ToolboxKilograms, TheSwitchMakesAndRemovesTheFlagFile) {
  Scenario s;
  HandOverTo(s);
  s.Press("k").Then([&] { EXPECT_TRUE(s.RowHas(13, "now shown and entered in kilograms")); }).Press(" ");
  s.Then([&] {
    EXPECT_TRUE(s.Exists("kgx.dat"));
    EXPECT_TRUE(s.RowHas(20, "Weights:  kilograms"));
  });
  s.Press("k").Then([&] { EXPECT_TRUE(s.RowHas(13, "now shown and entered in pounds")); }).Press(" ");
  s.Esc();
  RunToolbox(s);
  EXPECT_FALSE(s.Exists("kgx.dat"));
}

TEST(ToolboxPrinter, TypeAndDestinationGoIntoTheSettingsFile) {
  Scenario s;
  HandOverTo(s);
  s.machine.printDestinations = {"office", "laser"};
  // The list opens on the type in force, here NONE, and PS is three steps below it. The keys
  // depend on that order: an entry added before PS needs one more step here.
  s.Press("p").Scan(kDown).Scan(kDown).Scan(kDown).Enter();  // PS
  s.Then([&] {
    EXPECT_TRUE(s.RowsHave(4, {"Send reports to", "default", "office"}));
  });
  s.Scan(kDown).Scan(kDown).Enter();  // laser
  s.Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 11", "CGA Color", "PS", "laser"}));

  // Back to NONE: no destination is asked, the one chosen stays.
  Scenario t;
  HandOverTo(t);
  t.WriteFile("ANNA.cfg", {" 11", "CGA Color", "PS", "laser"});
  // After NONE is chosen this Esc already leaves the utilities. A list of destinations would take
  // the Esc for itself.
  t.Press("p").Scan(kHome).Enter().Esc();
  RunToolbox(t);
  EXPECT_EQ(t.Lines("ANNA.cfg"), (std::vector<std::string>{" 11", "CGA Color", "NONE", "laser"}));
}

TEST(ToolboxPrinter, DefaultDestinationLeavesNoFourthLine) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "HP", "gone"});  // no longer listed: still offered
  s.Press("p").Enter();  // HP stays
  s.Then([&] { EXPECT_TRUE(s.RowHas(6, "gone")); });
  // Home goes to default, which is stored by leaving out the fourth line and not by writing a word
  // for it.
  s.Scan(kHome).Enter().Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 11", "CGA Color", "HP"}));
}

TEST(ToolboxDisplay, EachChoiceShowsLiveAndEnterStoresIt) {
  Scenario s;
  HandOverTo(s);
  s.Press("c").Scan(kDown).Scan(kDown).Enter();  // VGA Color
  s.Then([&] { EXPECT_TRUE(s.RowHas(3, "[ Backdrop ]")); });
  // One step up from the stored backdrop 11 gives 10. Row 25, column 1 lies outside the windows,
  // so its attribute shows the backdrop itself.
  s.Scan(kUp).Then([&] {
    // Backdrop 10: blue shade behind the windows, while the list is up.
    EXPECT_EQ(s.Attr(25, 1), MakeAttr(1, 1)) << s.Dump();
    EXPECT_TRUE(s.RowHas(3, "[ Backdrop ]"));
    EXPECT_TRUE(s.RowHas(18, "VGA Color, backdrop 10"));
  });
  s.Scan(kHome).Then([&] { EXPECT_EQ(s.Attr(25, 1), MakeAttr(14, 0)) << s.Dump(); });
  s.Enter().Then([&] { EXPECT_EQ(s.Attr(25, 1), MakeAttr(14, 0)) << s.Dump(); });
  s.Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 0", "VGA Color", "NONE"}));
}

TEST(ToolboxDisplay, EscGoesBackToWhatWasSet) {
  Scenario s;
  HandOverTo(s);
  s.Press("c").Scan(kHome).Then([&] {
    // Monochrome shown live: the menu window in the monochrome colours.
    EXPECT_EQ(s.Attr(6, 18), MakeAttr(15, 0)) << s.Dump();
  });
  // The first Esc leaves the list and has to bring back the old colours of both the windows and
  // the backdrop; the second leaves the utilities. The file is compared at the end because a
  // choice that was merely shown must not be stored.
  s.Esc().Then([&] {
    EXPECT_EQ(s.Attr(6, 18), MakeAttr(14, 5)) << s.Dump();
    EXPECT_EQ(s.Attr(25, 1), MakeAttr(4, 4));
  });
  s.Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 11", "CGA Color", "NONE"}));
}

TEST(ToolboxMouse, NamedSpeedsWriteTheFileAndNormalRemovesIt) {
  Scenario s;
  HandOverTo(s);
  s.Press("m").Scan(kDown).Enter();  // Normal -> Slow
  s.Then([&] { EXPECT_TRUE(s.RowHas(20, "Mouse: Slow")); });
  s.Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("slomouse.dat"), std::vector<std::string>{".2"});

  Scenario t;
  HandOverTo(t);
  t.WriteFile("slomouse.dat", {".2"});
  // The list opens on Slow because the file is there, and Normal is stored as the absence of the
  // file.
  t.Press("m").Scan(kUp).Enter().Esc();  // Slow -> Normal
  RunToolbox(t);
  EXPECT_FALSE(t.Exists("slomouse.dat"));
}

TEST(ToolboxUser, PickingAUserWritesTheSwitchFileAndV302ShowsThatName) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("BOB.VLT", {"V3.0"});
  s.WriteFile("carol.cfg", {" 3", "Monochrome", "NONE"});
  s.WriteFile("TOOLONGNAME.VLT", {"V3.0"});  // no user's name
  s.Press("s").Then([&] {
    EXPECT_TRUE(s.RowsHave(5, {"New user...", "ANNA   (now)", "BOB", "CAROL"}));
    EXPECT_FALSE(s.ScreenHas("TOOLONG"));
  });
  // The list opens on the user who works now, not on the New user line at its top, so one step
  // down is BOB.
  s.Scan(kDown).Enter();  // BOB
  s.Then([&] { EXPECT_TRUE(s.RowHas(13, "The main menu opens for BOB.")); }).Press(" ");
  s.Then([&] { EXPECT_TRUE(s.RowHas(17, "***** BOB *****")); }).Press("x");
  // v302 runs as well here, since the name on its menu is what is checked. By the end nuname.dat
  // is gone; when the run stops before v302, as in the next test, the file is still there.
  EXPECT_EQ(s.Run("toolbox"), (std::vector<std::string>{"toolbox", "v302"}));
  EXPECT_FALSE(s.Exists("nuname.dat"));
}

TEST(ToolboxUser, ANewUsersNameIsCheckedLikeTheFirstNameDialogue) {
  Scenario s;
  HandOverTo(s);
  s.Press("s").Scan(kHome).Enter();
  s.Enter().Then([&] { EXPECT_TRUE(s.RowHas(12, "Blank entry - Please try again...")); }).Press(" ");
  s.Press("a,b").Enter().Then([&] { EXPECT_TRUE(s.RowHas(12, "cannot hold")); }).Press(" ");
  s.Press("../x").Enter().Then([&] { EXPECT_TRUE(s.RowHas(12, "cannot hold")); }).Press(" ");
  s.Then([&] { EXPECT_TRUE(s.RowHas(11, "__________")) << "the field's line is drawn again"; });
  // Of the 11 letters typed the first 8 are kept, and the name is stored in capitals: daveroberts
  // gives DAVEROBE.
  s.Press("daveroberts").Enter();  // the field holds 8
  s.Then([&] { EXPECT_TRUE(s.RowHas(13, "The main menu opens for DAVEROBE.")); }).Press(" ");
  RunToolbox(s);
  EXPECT_EQ(s.Lines("nuname.dat"), std::vector<std::string>{"DAVEROBE"});
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
}

TEST(ToolboxUser, EscOrTheSameUserChangesNothing) {
  Scenario s;
  HandOverTo(s);
  s.Press("s").Enter();  // ANNA, who works now
  s.Then([&] { EXPECT_TRUE(s.RowHas(13, "ANNA is the user already.")); }).Press(" ");
  // Leaving the name dialogue with Esc counts as no choice, so no switch file is written; the
  // second Esc ends the utilities.
  s.Press("s").Scan(kHome).Enter().Esc().Esc();
  RunToolbox(s);
  EXPECT_FALSE(s.Exists("nuname.dat"));
}

TEST(ToolboxBackUps, MakeRestoreAndExportRoundTripTheData) {
  Scenario s;
  HandOverTo(s);
  std::vector<std::string> vlt = {"V3.0,ANNA,F,150,93/12/01,35,130,1500,2", Rec("93/12/20", "150"),
                                  Rec("93/12/21", "149.6", "1700")};
  s.WriteFile("ANNA.VLT", vlt);
  std::string vltBytes = s.ReadRaw("ANNA.VLT");
  s.Press("b").Press("m").Then([&] { EXPECT_TRUE(s.RowHas(13, "ANNA-19931221-01.vbk")); }).Press(" ");
  // The data changes after the back-up ...
  s.Then([&] { s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/22", "1")}); s.WriteFile("ANNA.CAL", {"x"}); });
  // ... and the restore brings it back, after a confirm.
  s.Press("r").Then([&] { EXPECT_TRUE(s.RowHas(5, "12/21/93 #1")); }).Enter();
  s.Then([&] { EXPECT_TRUE(s.RowHas(12, "Restore the back-up of 12/21/93 #1?")); }).Press("y");
  s.Then([&] { EXPECT_TRUE(s.RowHas(14, "ANNA-19931221-02.vbk")); }).Press(" ");
  // After a restore the utilities are back at their own menu, so b is needed again to reach the
  // export. After a back-up is made the back-up menu stays up, which is why r could follow at once
  // above.
  s.Press("b").Press("e").Then([&] { EXPECT_TRUE(s.RowHas(13, "2 days written to ANNA.csv")); });
  s.Press(" ").Esc().Esc();
  RunToolbox(s);
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), vltBytes);
  EXPECT_FALSE(s.Exists("ANNA.CAL"));  // made after the back-up
  EXPECT_TRUE(s.Exists("ANNA-19931221-02.vbk"));  // the files as they were before the restore
  std::vector<std::string> csv = s.Lines("ANNA.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1], "1993-12-20,150,-300,1850,75,210,62,280,2400,3100,22");
  EXPECT_EQ(csv[2], "1993-12-21,149.6,-300,1700,75,210,62,280,2400,3100,22");
}

TEST(ToolboxBackUps, NoRestoreWithoutConfirmAndListShowsTheFiles) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/20", "150")});
  s.Press("b").Press("m").Press(" ");
  s.Then([&] { s.WriteFile("ANNA.VLT", {"V3.0"}); });
  s.Press("l").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(13, "ANNA.VLT"));
    EXPECT_TRUE(s.RowHas(14, "ANNA.cfg"));
  });
  s.Press(" ").Esc();
  s.Press("r").Enter().Press("n").Press("x").Esc();
  RunToolbox(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), std::vector<std::string>{"V3.0"});
  // The missing number 02 shows that no safety copy is made when the restore is declined.
  EXPECT_FALSE(s.Exists("ANNA-19931221-02.vbk"));
}

TEST(ToolboxErrors, AFailedWriteShowsTheErrorScreenThenStartsV302) {
  Scenario s;
  HandOverTo(s);
  // The fault is armed inside the script, after the set-up files are written and the menu is up,
  // so that it hits the write behind k.
  s.Then([] { InjectFileFault(0); });
  s.Press("k").Then([&] {
    InjectFileFault(-1);
    EXPECT_TRUE(s.RowHas(1, "Error # 61"));
  });
  s.Press(" ");
  RunToolbox(s);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_FALSE(s.Exists("kgx.dat"));
}

// From the main menu: a back-up of a user with two charts of his own and
// his exercise chart holds and lists all of them; a restore puts them
// back and leaves what is made from his data (the CSV export, the print
// file) as it is now.
TEST(ToolboxBackUps, ABackUpHoldsTheUsersChartsAndARestoreKeepsHisExport) {
  Scenario s;
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/20", "150")});
  // A chart gets into the back-up in two ways: the index names MYFOOD and SNACKS, while
  // EXERCISE.ANN goes in without an entry. OTHER.ANN has the same extension yet stays out, as no
  // entry names it.
  s.WriteFile("ANNA.NDX", {IndexEntryLine({"MYFOOD", "My foods"}), IndexEntryLine({"SNACKS", "Snacks"})});
  s.WriteFile("MYFOOD.ANN", {"My foods", "as backed up"});
  s.WriteFile("SNACKS.ANN", {"Snacks", "as backed up"});
  s.WriteFile("EXERCISE.ANN", {"Exercise", "as backed up"});
  s.WriteFile("OTHER.ANN", {"not in the index"});
  s.WriteFile("ANNA.csv", {"date,weight"});
  s.WriteFile("ANNA.PRT", {"printed"});
  s.Press("u").Press("b").Press("m").Then([&] { EXPECT_TRUE(s.RowHas(12, "Back-up made: 8 files in")); });
  s.Press(" ").Then([&] {
    // One chart is changed and one deleted, so the restore has to overwrite as well as create. The
    // export and the print file change too and must keep their newer text.
    s.WriteFile("MYFOOD.ANN", {"My foods", "changed"});
    RemoveFile("SNACKS.ANN");
    s.WriteFile("ANNA.csv", {"date,weight", "1993-12-20,150"});
    s.WriteFile("ANNA.PRT", {"printed again"});
  });
  s.Press("l").Enter().Then([&] {
    for (const char* f : {"ANNA.NDX", "ANNA.VLT", "MYFOOD.ANN", "SNACKS.ANN", "EXERCISE.ANN"})
      EXPECT_TRUE(s.ScreenHas(f)) << f << "\n" << s.Dump();
    EXPECT_FALSE(s.ScreenHas("OTHER.ANN")) << s.Dump();
  });
  s.Press(" ").Esc();
  s.Press("r").Enter().Press("y").Press(" ").Esc();
  s.Then([&] { EXPECT_TRUE(s.RowHas(8, "MAIN MENU")); }).Press("x");
  s.Run("v302");
  EXPECT_EQ(s.Lines("MYFOOD.ANN"), (std::vector<std::string>{"My foods", "as backed up"}));
  EXPECT_EQ(s.Lines("SNACKS.ANN"), (std::vector<std::string>{"Snacks", "as backed up"}));
  EXPECT_EQ(s.Lines("EXERCISE.ANN"), (std::vector<std::string>{"Exercise", "as backed up"}));
  EXPECT_EQ(s.Lines("ANNA.csv"), (std::vector<std::string>{"date,weight", "1993-12-20,150"}));
  EXPECT_EQ(s.Lines("ANNA.PRT"), std::vector<std::string>{"printed again"});
}

// More files than a notice holds: the list says how many more there are.
TEST(ToolboxBackUps, AListOfMoreFilesThanFitSaysHowManyMore) {
  Scenario s;
  HandOverTo(s);  // ANNA.cfg
  std::vector<std::string> index;
  // The 24 charts, the index and ANNA.cfg make 26 files. The list has room for 19 names and gives
  // the other 7 as a number.
  for (int i = 1; i <= 24; ++i) {
    std::string stem = "CHART" + std::to_string(i);
    index.push_back(IndexEntryLine({stem, "Chart " + std::to_string(i)}));
    s.WriteFile(stem + ".ANN", {"Chart", "item"});
  }
  s.WriteFile("ANNA.NDX", index);
  s.Press("b").Press("m").Then([&] { EXPECT_TRUE(s.RowHas(12, "Back-up made: 26 files in")); });
  s.Press(" ").Press("l").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(3, ": 26 files"));
    EXPECT_TRUE(s.RowHas(23, "and 7 files more"));
  });
  s.Press(" ").Esc().Esc().Esc();
  RunToolbox(s);
}

// ---- from the main menu and back ------------------------------------------------

TEST(ToolboxSwitch, MainMenuUStartsTheUtilitiesWhichReturnToTheMenuInTheNewColours) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0"});
  s.WriteFile("ANNA.cfg", {" 11", "CGA Color", "NONE"});
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
  s.Press("u").Then([&] { EXPECT_TRUE(s.RowHas(5, "VELTRAM UTILITIES")); });
  s.Press("k").Press(" ");                          // kilograms
  s.Press("p").Scan(kDown).Scan(kDown).Scan(kDown).Enter().Enter();  // PS, default
  s.Press("c").Enter().Scan(kHome).Enter();          // CGA Color, backdrop 0
  s.Esc();
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(8, "MAIN MENU"));
    EXPECT_EQ(s.Attr(25, 1), MakeAttr(14, 0));  // the new backdrop
  });
  s.Press("x");
  // One script serves the three runs: its keys go on from v302 into the utilities and then into
  // the v302 started after them.
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "toolbox", "v302"}));
  EXPECT_TRUE(s.Exists("kgx.dat"));
  EXPECT_EQ(s.Lines("ANNA.cfg"), (std::vector<std::string>{" 0", "CGA Color", "PS"}));
}

}  // namespace
}  // namespace velt::testing
