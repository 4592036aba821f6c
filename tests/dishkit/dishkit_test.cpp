// The food table editor as a whole program: started by v302, the user's
// chart index and charts as it leaves them, and v302 started again.
#include <gtest/gtest.h>

#include "filefault.h"
#include "scenario.h"
#include "velt/charts/customcharts.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/itemline.h"

namespace velt {
namespace {

using testing::InjectFileFault;
using testing::Scenario;

// The attribute of the marked line: background 7 in the high four bits and foreground 0, 7 * 16 +
// 0 = 112. Tests compare a cell's Attr with it to learn where the bar stands.
constexpr int kBar = 112;  // MakeAttr(0, 7)

// Fills the 13 fields in the order JoinItemLine takes them. The third description stays empty and
// the seven values after CALS are fixed, so a scaled copy is easy to predict: PRO 1 taken with
// factor 2 must come out as 2.
ItemFields Item(const std::string& name, const std::string& descr, const std::string& qua,
                const std::string& units, const std::string& cals) {
  return {name, descr, "", qua, units, cals, "1", "10", "1", "0", "100", "100", ".5"};
}

// These are finished item lines, markers included, so the same strings serve as chart content on
// the way in and as the expected lines on the way out.
const std::string kBroth = JoinItemLine(Item("Beef broth", "canned", "1", "can", "62"));
const std::string kBeer = JoinItemLine(Item("Beer", "all", "1", "can", "153"));
const std::string kLight = JoinItemLine(Item("Beer", "light", "12", "fl oz", "103"));
const std::string kWalk = JoinItemLine(Item("Exercise", "walking", "1", "hour", "250"));

// A return to v302 from item 1, and two small standard charts.
void WriteCharts(Scenario& s) {
  // The seventh line is the menu item v302 comes back to. SetUpStarted writes the same lines with
  // a 6 there, and the demo user's test leaves the line out to get a fresh start.
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "1"});
  // An index line is byte 0E, the file stem, byte 0F, the title, byte 10. The literals are split
  // after a marker because a hex escape takes in every hex digit that follows: "\x0Ebev" would
  // swallow the b and the e.
  s.WriteFile("generic.NDX", {"\x0E" "bev\x0F" "Beverages\x10", "\x0E" "exercise\x0F" "Exercise\x10"});
  s.WriteFile("bev.dat", {"Beverages", kBroth, kBeer, kLight});
  s.WriteFile("exercise.dat", {"Exercise", kWalk});
}

// dishkit started straight (as v302 leaves temp1.dat), stopping before v302.
void SetUpStarted(Scenario& s, const std::string& name = "ANNA") {
  WriteCharts(s);
  // Replaces the temp1.dat that WriteCharts has just written, so this must come after it. The name
  // decides the index read (ANNA.NDX) and the extension of the charts (ANN).
  s.WriteFile("temp1.dat", {name, " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "6"});
}

// Keys and checks are queued as a script, and Run plays it: a Then lambda runs once the keys
// before it are used up, whichever program is on the screen by then. Checks placed after Run see
// the files as the last program left them.
TEST(DishkitTest, ANewUsersChartWithThreeCopiesReachesTheCounter) {
  Scenario s;
  WriteCharts(s);
  s.Press("t").Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ DISHKIT: CUSTOM FOOD CHARTS FOR ANNA ]"));
    EXPECT_TRUE(s.RowHas(4, "No custom charts yet"));
    EXPECT_TRUE(s.RowHas(3, "EXERCISE.ANN"));
  });
  // The title gives the proposed name: upper case, letters without the blanks, cut to 8, so "My
  // breakfast, light" becomes MYBREAKF. The extension is the first three letters of the user's
  // name.
  s.Press("a").Press("My breakfast, light").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(12, "MYBREAKF  .ANN"));  // the proposed file name
  });
  s.Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ MYBREAKF.ANN: My breakfast, light ]"));
    EXPECT_TRUE(s.RowHas(18, "0 items"));
  });
  s.Press("c").Then([&] { EXPECT_TRUE(s.RowHas(3, "A  Beverages")); });
  s.Press("a").Then([&] { EXPECT_TRUE(s.RowHas(1, "COPY FROM BEV.DAT: Beverages")); });
  s.Enter().Then([&] { EXPECT_TRUE(s.RowHas(13, "Copy with the factor:")); });
  // Three copies with three factors: 2 for the broth, 1.5 for the beer, and for the light beer the
  // offered factor, taken with a bare Enter. That offer must be 1, since the third item is
  // expected unchanged below.
  s.Press("2").Enter();
  s.Scan(keys::Down).Enter().Press("1.5").Enter();
  s.Scan(keys::Down).Enter().Enter();
  // The first Esc leaves the items of BEV.DAT, the second the list of standard charts, and the new
  // chart is back on the screen with its count gone from 0 to 3.
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(18, "3 items")); });
  s.Esc().Then([&] {
    int row = s.FindRow("A  My breakfast, light");
    EXPECT_NE(row, 0) << s.Dump();
    EXPECT_NE(s.Row(row).find("MYBREAKF.ANN"), std::string::npos);
  });
  s.Esc().Then([&] {
    EXPECT_TRUE(s.RowHas(14, "T  dishKit food table editor"));
    // Menu item n stands on row 8 + n, so item 6 is row 14, the row of the T line checked just
    // above. The bar there shows that the return item went through temp1.dat and back.
    EXPECT_EQ(s.Attr(8 + 6, 18), kBar);  // back on item 6
  });
  // The calorie counter now shows the custom chart menu with the chart and
  // its Exercise item, and its search finds the copied items.
  s.Press("c").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "[ CUSTOM FOOD CHARTS FOR ANNA ]"));
    EXPECT_TRUE(s.RowHas(2, "A  My breakfast, light"));
    EXPECT_TRUE(s.RowHas(3, "B  Exercise"));
  });
  // The copied beers must be found through the custom charts. The broth is in the same chart, so
  // its absence shows that the search filters and does not simply list the chart.
  s.Press("?").Press("beer").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(8, "Beer"));
    EXPECT_FALSE(s.ScreenHas("Beef broth"));
  });
  s.Esc().Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(12, "C  Count calories / view food tables")); });
  s.Press("x");
  // Run returns the programs in the order they were started. Both the editor and the counter hand
  // back to v302, which is why it appears three times.
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "dishkit", "v302", "mealtally", "v302"}));

  // The comma of the title is stored as byte 15 hex, in the index as well as in the chart's first
  // line. LoadCustomCharts turns it back, so the list further down holds a plain comma again.
  EXPECT_EQ(s.Lines("ANNA.NDX"), std::vector<std::string>{"\x0E" "MYBREAKF\x0F" "My breakfast\x15 light\x10"});
  std::vector<std::string> chart = s.Lines("MYBREAKF.ANN");
  // The title line and three items. This is an ASSERT because the lines below index into the
  // vector and would read past its end if the chart were shorter.
  ASSERT_EQ(chart.size(), 4u);
  EXPECT_EQ(chart[0], "VELTRAM custom food chart - My breakfast\x15 light");
  // Factor 2 scales the quantity along with the values: QUA 1 becomes 2, CALS 62 becomes 124 and
  // PRO 1 becomes 2.
  ItemFields broth = SplitItemLine(chart[1]);
  EXPECT_EQ(broth[field::Qua], "2");
  EXPECT_EQ(broth[field::Cals], "124");
  EXPECT_EQ(broth[field::Pro], "2");
  ItemFields beer = SplitItemLine(chart[2]);
  EXPECT_EQ(beer[field::Qua], "1.5");
  EXPECT_EQ(beer[field::Cals], "229");  // 153 x 1.5 rounded down
  EXPECT_EQ(chart[3], JoinItemLine(SplitItemLine(kLight)));
  CustomChartList list = LoadCustomCharts("ANNA");
  ASSERT_EQ(list.charts.size(), 1u);
  EXPECT_EQ(list.charts[0], (CustomChart{"MYBREAKF", "My breakfast, light"}));
  EXPECT_EQ(list.extension, "ANN");
}

TEST(DishkitTest, TheFirstKeyTypedReplacesTheOfferedFileName) {
  Scenario s;
  WriteCharts(s);
  s.Press("t").Press("a").Press("My breakfast").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(12, "MYBREAKF  .ANN")) << "the name offered";
  });
  // The name is shown as typed, in a field of 10 columns: 5 letters and 5 blanks before the
  // extension. It becomes upper case when Enter takes it, as the title MYBRK.ANN shows.
  s.Press("mybrk").Then([&] { EXPECT_TRUE(s.RowHas(12, "mybrk     .ANN")) << "nothing of the offer left"; });
  s.Enter().Then([&] { EXPECT_TRUE(s.RowHas(1, "[ MYBRK.ANN: My breakfast ]")); });
  s.Esc().Then([&] { EXPECT_TRUE(s.RowHas(3, "My breakfast")); });
  // An editing key first keeps the offer for editing: End, then two more letters.
  s.Press("a").Press("Supper").Enter().Then([&] { EXPECT_TRUE(s.RowHas(12, "SUPPER    .ANN")); });
  // End moves the cursor without clearing the offer, so the 2 is added to SUPPER. Had the 2 been
  // the first key, it would have replaced the name.
  s.Scan(keys::End).Press("2").Enter().Then([&] { EXPECT_TRUE(s.RowHas(1, "[ SUPPER2.ANN: Supper ]")); });
  s.Esc().Esc().Then([&] { EXPECT_TRUE(s.RowHas(14, "T  dishKit food table editor")); }).Press("x");
  EXPECT_EQ(s.Run("v302"), (std::vector<std::string>{"v302", "dishkit", "v302"}));
  // A new chart goes to the end of the index, so the lines stand in the order the charts were
  // added.
  EXPECT_EQ(s.Lines("ANNA.NDX"), (std::vector<std::string>{"\x0E" "MYBRK\x0F" "My breakfast\x10",
                                                           "\x0E" "SUPPER2\x0F" "Supper\x10"}));
  EXPECT_TRUE(s.Exists("MYBRK.ANN"));
  // MYBRKAKF is what typing mybrk over the first five letters of MYBREAKF would leave. Its absence
  // proves the offer was dropped and not overtyped.
  EXPECT_FALSE(s.Exists("MYBRKAKF.ANN"));
}

TEST(DishkitTest, CopyingFromASearchOfTheStandardCharts) {
  Scenario s;
  SetUpStarted(s);
  // The index names MINE although no MINE.ANN exists. Such a chart opens empty, and the first
  // copied item creates its file, with a title line before the item.
  s.WriteFile("ANNA.NDX", {"\x0E" "MINE\x0F" "Mine\x10"});
  // The word is matched against descriptions too: LIGHT occurs in the second beer's description
  // and in no item name, so exactly one item is found. It is typed in lower case and shown in
  // upper case.
  s.Enter().Press("c").Press("?").Press("light").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "COPY FROM SEARCH: LIGHT"));
    EXPECT_TRUE(s.RowHas(18, "1 item"));
  });
  s.Enter().Press("3").Enter().Esc();
  s.Press("?").Press("zzz").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "No item of the standard charts holds ZZZ."));
  });
  s.Press(" ").Esc().Esc().Esc();
  s.Run("dishkit", {}, "v302");
  std::vector<std::string> chart = s.Lines("MINE.ANN");
  ASSERT_EQ(chart.size(), 2u);
  // The quantity is scaled from the item's own: 12 fl oz times 3 is 36, and 103 calories times 3
  // is 309.
  EXPECT_EQ(SplitItemLine(chart[1])[field::Qua], "36");
  EXPECT_EQ(SplitItemLine(chart[1])[field::Cals], "309");
  EXPECT_FALSE(s.Exists("LIGHT.DAT"));  // the editor's search leaves no result file
}

TEST(DishkitTest, TypingAnExerciseItemWithAllItsFields) {
  Scenario s;
  SetUpStarted(s);
  // End puts the bar on the exercise chart, which is listed last even though this user has neither
  // an index nor an EXERCISE.ANN yet.
  s.Scan(keys::End).Enter().Then([&] { EXPECT_TRUE(s.RowHas(1, "[ EXERCISE.ANN: Exercise ]")); });
  s.Press("t").Then([&] {
    EXPECT_TRUE(s.RowHas(3, "[ NEW ITEM ]"));
    EXPECT_TRUE(s.RowHas(4, "Exercise"));  // ITEM is given
    EXPECT_TRUE(s.RowHas(18, "DESCR1: first description, at most 19 characters"));
  });
  s.Press("Walking, brisk").Enter().Press("3.5 mph").Enter().Press("1").Enter().Press("hour").Enter();
  s.Then([&] { EXPECT_TRUE(s.RowHas(18, "CALS: calories, a number of at most 4 characters")); });
  s.Press("4x").Enter();  // refused at once: the form stays on CALS
  s.Then([&] { EXPECT_TRUE(s.RowHas(19, "CALS must be a number.")); });
  // CtrlEnd empties the field, so that 300 stands alone and nothing of the refused 4x is left in
  // it.
  s.Scan(keys::CtrlEnd).Press("300").Enter();
  // The form has 13 fields. ITEM is given and five have been typed up to CALS, so seven remain,
  // each passed with a bare Enter and stored empty. The last Enter completes the item.
  for (int i = 0; i < 7; ++i) s.Enter();
  s.Then([&] {
    EXPECT_TRUE(s.RowHas(18, "1 item"));
    EXPECT_TRUE(s.RowHas(19, "Exercise, Walking, brisk, 3.5 mph"));
  });
  s.Esc().Esc();
  s.Run("dishkit", {}, "v302");
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  // Unlike a food chart, whose first line ends in the title, the exercise chart's first line ends
  // in the user's name. The comma typed in the description is stored as its code.
  EXPECT_EQ(s.Lines("EXERCISE.ANN"),
            (std::vector<std::string>{"VELTRAM exercise chart - ANNA",
                                      JoinItemLine({"Exercise", "Walking\x15 brisk", "3.5 mph", "1", "hour", "300",
                                                    "", "", "", "", "", "", ""})}));
  EXPECT_FALSE(s.Exists("ANNA.NDX"));  // the exercise chart needs no index entry
}

TEST(DishkitTest, ReorderRenameEditDeleteAndRemove) {
  Scenario s;
  SetUpStarted(s);
  s.WriteFile("ANNA.NDX", {"\x0E" "FIRST\x0F" "First chart\x10", "\x0E" "SECOND\x0F" "Second\x10"});
  s.WriteFile("FIRST.ANN", {"First chart", kBroth, kBeer});
  s.WriteFile("SECOND.ANN", {"Second", kLight});
  // The index is read from disk while the editor is still running: a move is written at once and
  // not on leaving. FIRST goes from row 3 to row 4.
  s.Press("d").Then([&] {
    EXPECT_EQ(s.Lines("ANNA.NDX"), (std::vector<std::string>{"\x0E" "SECOND\x0F" "Second\x10",
                                                               "\x0E" "FIRST\x0F" "First chart\x10"}));
    EXPECT_TRUE(s.RowHas(4, "B  First chart"));
    EXPECT_EQ(s.Attr(4, 10), kBar);  // the bar moved with the chart
  });
  // A rename asks for the title and then for the file name, both offered with their old text.
  // CtrlEnd clears each before the new one is typed.
  s.Press("n").Scan(keys::CtrlEnd).Press("Renamed").Enter().Scan(keys::CtrlEnd).Press("NEWNAME").Enter();
  s.Then([&] {
    // The file is renamed together with its index line. If one changed without the other, the
    // index would name a chart that is not there.
    EXPECT_TRUE(s.Exists("NEWNAME.ANN"));
    EXPECT_FALSE(s.Exists("FIRST.ANN"));
    EXPECT_EQ(s.Lines("ANNA.NDX")[1], "\x0E" "NEWNAME\x0F" "Renamed\x10");
  });
  // The first Enter opens the chart and the second the form of its first item, with the cursor on
  // ITEM. Pear's own Enter passes field 1, and the 12 of the loop pass the rest and store the
  // item.
  s.Enter().Enter().Scan(keys::CtrlEnd).Press("Pear").Enter();
  for (int i = 0; i < 12; ++i) s.Enter();
  s.Then([&] { EXPECT_EQ(SplitItemLine(s.Lines("NEWNAME.ANN")[1])[field::Item], "Pear") << s.Dump(); });
  s.Scan(keys::Down).Scan(keys::Del).Then([&] { EXPECT_TRUE(s.RowHas(9, "Remove Beer, all?")); });
  s.Press("y").Then([&] { EXPECT_EQ(s.Lines("NEWNAME.ANN").size(), 2u); });
  // Removal asks twice: first about the index line, then about the file. The second question
  // matters because a file deleted here takes its items with it, while an unlisted one can still
  // be listed again.
  s.Esc().Press("r").Then([&] { EXPECT_TRUE(s.RowHas(9, "Remove Renamed from your index?")); });
  s.Press("y").Then([&] { EXPECT_TRUE(s.RowHas(9, "Delete its file NEWNAME.ANN too?")); });
  s.Press("y");
  s.Scan(keys::Home).Press("r").Press("y").Press("n");  // the other goes, its file stays
  s.Esc();
  s.Run("dishkit", {}, "v302");
  EXPECT_FALSE(s.Exists("NEWNAME.ANN"));
  EXPECT_TRUE(s.Exists("SECOND.ANN"));
  EXPECT_FALSE(s.Exists("ANNA.NDX"));  // no chart left: the counter shows its standard menu
}

TEST(DishkitTest, NamesThatAreRefused) {
  Scenario s;
  SetUpStarted(s);
  // Two files in the way of a new name: the second line of TAKEN.ANN is a date and a weight and no
  // item, so it is no chart, while OLD.ANN has a title and a real item line.
  s.WriteFile("TAKEN.ANN", {"not a chart of hers", "93/12/21,150"});
  s.WriteFile("OLD.ANN", {"An old chart of hers", kBeer});
  s.Press("a").Press("Mine").Enter();
  // The refused names are tried one after the other in the same dialogue, with CtrlEnd clearing
  // the field between them. VELT and BEV fail as names already in use by the program, A.B because
  // of its point.
  s.Scan(keys::CtrlEnd).Press("VELT").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(14, "VELT is the name of a file of VELTRAM's own."));
  });
  s.Scan(keys::CtrlEnd).Press("BEV").Enter().Then([&] { EXPECT_TRUE(s.RowHas(14, "BEV is the name")); });
  s.Scan(keys::CtrlEnd).Press("A.B").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(14, "A file name holds only A-Z, 0-9 and _."));
  });
  // A file of that name already here is never overwritten: a chart may be
  // listed as it is, any other file not at all.
  s.Scan(keys::CtrlEnd).Press("TAKEN").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(11, "TAKEN.ANN is already here and is no food chart."));
  });
  s.Press(" ").Enter().Scan(keys::CtrlEnd).Press("OLD").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(10, "List it in your index as it is?"));
  });
  // No means the old chart is neither listed nor changed. Together with the refused title below,
  // nothing has been added, so no index may exist at the end.
  s.Press("n").Esc();
  s.Press("a").Press("Exercise plan").Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(14, "A title may not start with Exercise."));
  });
  s.Esc().Esc();
  s.Run("dishkit", {}, "v302");
  EXPECT_FALSE(s.Exists("ANNA.NDX"));
  EXPECT_EQ(s.Lines("TAKEN.ANN"), (std::vector<std::string>{"not a chart of hers", "93/12/21,150"}));
  EXPECT_EQ(s.Lines("OLD.ANN"), (std::vector<std::string>{"An old chart of hers", kBeer}));
}

TEST(DishkitTest, FilesThatDoNotReadWholeAreWrittenOnlyAfterAConfirm) {
  Scenario s;
  SetUpStarted(s);
  // Two of these four lines name no chart, yet the warning counts 1: the plain text has no marker
  // and is passed over, while NOSTEM starts like an entry but has no title part.
  std::string index = std::string("a comment\r\n") + "\x0E" "NOSTEM\r\n" + "\x0E" "MINE\x0F" "Mine\x10\r\n" +
                      "\x0E" "OTHER\x0F" "Other\x10\r\n";
  s.WriteRaw("ANNA.NDX", index);
  // The last line opens with the item marker and breaks off. It still counts as one of the 2 items
  // shown, and it is the reason the chart does not read whole.
  std::string chart = "Mine\r\n" + kBroth + "\r\n\x01torn\r\n";
  s.WriteRaw("MINE.ANN", chart);
  // The index warning comes up by itself at the start. The chart's own warning waits until the
  // chart is opened.
  s.Then([&] { EXPECT_TRUE(s.RowHas(11, "1 line(s) that name no chart")); });
  s.Press(" ").Enter().Then([&] { EXPECT_TRUE(s.RowHas(11, "does not read whole")); });
  s.Press(" ").Then([&] { EXPECT_TRUE(s.RowHas(18, "2 items")); });
  s.Scan(keys::Del).Press("y").Then([&] { EXPECT_TRUE(s.RowHas(11, "Write the chart?")); });
  // After No the change is taken back on the screen as well as kept from the disk: the list
  // returns to 2 items and the file is the same byte for byte.
  s.Press("n").Then([&] {
    EXPECT_EQ(s.ReadRaw("MINE.ANN"), chart);
    EXPECT_TRUE(s.RowHas(18, "2 items"));
  });
  s.Esc().Press("d");  // a move would write the index
  s.Then([&] { EXPECT_TRUE(s.RowHas(10, "Write the index?")); });
  s.Press("n").Then([&] { EXPECT_EQ(s.ReadRaw("ANNA.NDX"), index); });
  s.Press("a").Press("Second").Enter().Enter().Press("y");  // written after Yes, its other lines kept
  s.Esc().Esc();
  s.Run("dishkit", {}, "v302");
  // MINE still stands before OTHER, so the refused move was undone in memory too. Otherwise the
  // write that was agreed to for the new chart would have carried the move along.
  EXPECT_EQ(s.Lines("ANNA.NDX"),
            (std::vector<std::string>{"a comment", "\x0E" "NOSTEM", "\x0E" "MINE\x0F" "Mine\x10",
                                      "\x0E" "OTHER\x0F" "Other\x10", "\x0E" "SECOND\x0F" "Second\x10"}));
  EXPECT_EQ(s.ReadRaw("MINE.ANN"), chart);
}

TEST(DishkitTest, FullIndexAndFullChart) {
  Scenario s;
  SetUpStarted(s);
  std::vector<std::string> index, chart{"Big"};
  // C0 to C19 are exactly 20 entries, the most an index holds, and the chart below gets 300 items
  // after its title. At both limits the next addition has to be refused.
  for (int i = 0; i < 20; ++i) index.push_back("\x0E" "C" + std::to_string(i) + "\x0F" "Chart " + std::to_string(i) + "\x10");
  for (int i = 0; i < 300; ++i) chart.push_back(kBeer);
  s.WriteFile("ANNA.NDX", index);
  s.WriteFile("C0.ANN", chart);
  s.Press("a").Then([&] { EXPECT_TRUE(s.RowHas(11, "Your index holds 20 charts")); });
  s.Press(" ").Enter().Press("t").Then([&] { EXPECT_TRUE(s.RowHas(11, "A chart holds at most 300 items.")); });
  // Copying is refused as soon as C is pressed, before a source is chosen, so nobody picks items
  // that could not be stored.
  s.Press(" ").Press("c").Then([&] { EXPECT_TRUE(s.RowHas(11, "A chart holds at most 300 items.")); });
  s.Press(" ").Esc().Esc();
  s.Run("dishkit", {}, "v302");
  EXPECT_EQ(s.Lines("ANNA.NDX"), index);
  EXPECT_EQ(s.Lines("C0.ANN"), chart);
}

// Both screens that list many lines keep their frame and key caption on
// the 25 rows: the index with its 20 charts and the exercise chart, and the
// list of standard charts to copy from when generic.NDX names more than fit.
TEST(DishkitTest, LongListsKeepTheirFramesOnTheScreen) {
  Scenario s;
  SetUpStarted(s);
  std::vector<std::string> index, generic;
  for (int i = 0; i < 20; ++i) index.push_back("\x0E" "C" + std::to_string(i) + "\x0F" "Chart " + std::to_string(i) + "\x10");
  // All 31 entries name the same bev.dat, because the length of the list is what counts here and
  // not the charts behind it.
  for (int i = 0; i < 31; ++i) generic.push_back("\x0E" "bev\x0F" "Drinks " + std::to_string(i) + "\x10");
  s.WriteFile("ANNA.NDX", index);
  s.WriteFile("generic.NDX", generic);
  s.Then([&] {
    // The charts start on row 3, so 20 of them fill rows 3 to 22. The exercise chart then falls on
    // row 23 and the caption on row 24, with nothing to spare.
    EXPECT_TRUE(s.RowHas(24, "[ <ENTER> edit  A add"));
    EXPECT_TRUE(s.RowHas(23, "EXERCISE.ANN"));
  });
  s.Enter().Press("c").Then([&] {
    // FindRow gives 0 when no row holds the text, so both results are checked against 0 before
    // they are compared. A missing search line would otherwise pass as standing above the frame.
    int bottom = s.FindRow("[ <ESC> back ]");
    EXPECT_NE(bottom, 0) << s.Dump();
    int search = s.FindRow("?  Search all of them");
    EXPECT_NE(search, 0) << s.Dump();
    EXPECT_LT(search, bottom);
  });
  s.Esc().Esc().Esc();
  s.Run("dishkit", {}, "v302");
}

// The line under the list names every field of the marked item whole, also
// when its values are as wide as their columns allow.
TEST(DishkitTest, TheMarkedItemIsShownWhole) {
  Scenario s;
  SetUpStarted(s);
  s.WriteFile("bev.dat", {"Beverages", JoinItemLine({"Egg duck", "whole", "raw", "100", "portions", "1850", "12.8",
                                                      "1.5", "13.8", "884", "1460", "2220", "9.9"}),
                           JoinItemLine({"Bananas", "dehydrated\x15", "or banana powder", "1", "cup", "346", "3.9",
                                         "88.3", "1.8", "0", "3", "1491", "9.9"})});
  s.WriteFile("ANNA.NDX", {"\x0E" "MINE\x0F" "Mine\x10"});
  s.Enter().Press("c").Press("a").Then([&] {
    // The expected text begins and ends with a blank, so a cut word or a stray comma after the
    // last description would fail the check.
    EXPECT_TRUE(s.RowsHave(19, {" Egg duck, whole, raw ", "QUA 100 UNITS portions CALS 1850", "SOD 1460 POT 2220 FIB 9.9"}));
  });
  s.Scan(keys::Down).Then([&] {
    // A description that ends in a comma is not given a second one.
    EXPECT_TRUE(s.RowHas(19, " Bananas, dehydrated, or banana powder "));
  });
  s.Esc().Esc().Esc().Esc();
  s.Run("dishkit", {}, "v302");
}

TEST(DishkitTest, TheDemoUsersIndexIsSwappedWithTheEditorPresent) {
  Scenario s;
  WriteCharts(s);
  s.WriteFile("temp1.dat", {"VELT", " 11", "CGA Color", "12/21/93", "NONE", "3.02b"});  // a fresh start
  s.WriteFile("velt.ndd", {"\x0E" "DEMO\x0F" "Demo foods\x10"});
  // The two indexes name different charts, which makes visible later which of them was kept: the
  // editor lists Left over, not Demo foods.
  s.WriteFile("velt.ndx", {"\x0E" "OLD\x0F" "Left over\x10"});
  s.Press(" ").Enter();  // welcome window, date dialogue
  s.Then([&] {
    // With the editor present the stored index is the one that goes.
    EXPECT_FALSE(s.Exists("velt.ndd"));
    EXPECT_TRUE(s.Exists("velt.ndx"));
  });
  s.Press("t").Then([&] { EXPECT_TRUE(s.RowHas(3, "A  Left over")); });
  s.Press("a").Press("Demo two").Enter().Enter().Esc().Esc();
  s.Press("x");
  EXPECT_EQ(s.Run("v302", {"VELT"}), (std::vector<std::string>{"v302", "dishkit", "v302"}));
  // By the end of the run the edited index has become velt.ndd again and velt.ndx is gone. The
  // entry of the old velt.ndd does not come back.
  EXPECT_FALSE(s.Exists("velt.ndx"));
  EXPECT_EQ(s.Lines("velt.ndd"), (std::vector<std::string>{"\x0E" "OLD\x0F" "Left over\x10",
                                                            "\x0E" "DEMOTWO\x0F" "Demo two\x10"}));
  EXPECT_TRUE(s.Exists("DEMOTWO.VEL"));
}

TEST(DishkitTest, AFailedWriteEndsOnTheErrorScreenAndReturnsToV302) {
  Scenario s;
  SetUpStarted(s);
  // The fault is set inside Then so that it counts from this point of the script and not from the
  // start. 0 makes the very next write fail, which comes when the second Enter accepts the file
  // name.
  s.Press("a").Press("Lunch").Then([] { InjectFileFault(0); }).Enter().Enter().Then([&] {
    EXPECT_TRUE(s.RowHas(1, "Error # 61"));
  });
  s.Press(" ");
  s.Run("dishkit", {}, "v302");
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  // Neither half of the new chart may remain: an index line without its chart or a chart without
  // its index line.
  EXPECT_FALSE(s.Exists("ANNA.NDX"));
  EXPECT_FALSE(s.Exists("LUNCH.ANN"));
}

TEST(DishkitTest, RefusesToRunWithoutTheHandOverFile) {
  Scenario s;
  // No temp1.dat is written here, so the program has no user to work for. It shows its refusal and
  // ends without starting v302.
  s.Then([&] { EXPECT_TRUE(s.RowHas(8, "will not")); });
  s.Press(" ");
  s.Run("dishkit");
  EXPECT_TRUE(s.machine.started.empty());
}

}  // namespace
}  // namespace velt
