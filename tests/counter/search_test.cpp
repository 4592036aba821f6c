// The food search: the key, the charts scanned, the result file and
// "tempdat.dat", the no-match window and the result files that must never
// be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "itemfixture.h"
#include "scenario.h"
#include "velt/counter/runstate.h"
#include "velt/counter/searchwindow.h"
#include "velt/lib/errors.h"

namespace velt {
namespace {

using testing::ItemLine;
using testing::ItemSpec;
using testing::Scenario;

// An index line is 0Eh, the file stem, 0Fh, the title and 10h. A search result's first line has
// the same shape with an empty title.
std::string Entry(const std::string& stem, const std::string& title) {
  return "\x0E" + stem + "\x0F" + title + "\x10";
}

const std::string kApple = ItemLine({.item = "Apples", .descr1 = "raw", .units = "medium", .cals = "95"});
// The slash and the quotation mark in the portion text put characters into a line that a typed key
// can hold only as an underscore.
const std::string kPie = ItemLine({.item = "Apple pie", .descr1 = "1/8 of 9\"", .units = "slice", .cals = "411"});
const std::string kHam = ItemLine({.item = "Ham", .descr1 = "burger", .units = "oz", .cals = "150"});
const std::string kMilk = ItemLine({.item = "Milk", .descr1 = "whole", .qua = "1", .units = "cup", .cals = "150"});

// A search window run over the charts of a scenario's directory.
struct Search {
  // The scenario must stay in front of the state, since members are built in order and st takes
  // the machine of s.
  Scenario s;
  CounterState st{s.machine};
  Search() { st.UserName = "ANNA"; }
  // Fits a search that ends without a further key. Where a window waits for a key at the end, the
  // test queues its keys itself and calls Run.
  SearchOutcome Type(const std::string& text) {
    s.Press(text).Enter();
    return Run();
  }
  SearchOutcome Run() {
    SearchOutcome out = SearchCharts(st);
    // Without this check, a window that closed too early would leave queued checks unrun and the
    // test would pass without having looked at the screen.
    EXPECT_TRUE(s.machine.ScriptEmpty()) << "a key or check of the script was never reached";
    EXPECT_EQ(st.con.windowCount, 0) << "the search window stays open";
    return out;
  }
};

// Spaces and tabs are dropped, letters are raised, any other character that is no letter or digit
// becomes an underscore, and the rest is cut to eight. "1/2 cup" gives 1_2CUP: the slash turns
// into "_" and the space goes.
TEST(SearchKey, FromTheTypedText) {
  struct Case {
    const char* typed;
    const char* key;
  } cases[] = {
      {"ham ", "HAM"},       {"1/2 cup", "1_2CUP"}, {"apple", "APPLE"},   {" a\tb c", "ABC"},
      {"a.b-c", "A_B_C"},    {"\x82t\x82", "_T_"},   {"12345678", "12345678"}, {"abcdefghij", "ABCDEFGH"},
      {"   ", ""},           {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchKey(c.typed), c.key) << c.typed;
  // The name is given in capitals, as it is listed in "tempdat.dat", while the file on disk gets a
  // small ".dat".
  EXPECT_EQ(SearchResultName("HAM"), "HAM.DAT");
  // The literal may stand in one piece because H is no hex digit. Before APPLE or FISH it has to
  // be split, or the escape would take in the A or the F.
  EXPECT_EQ(SearchResultHeader("HAM"), "\x0EHAM\x0F\x10");
}

// The key is looked for within one field at a time. Milk is followed by "whole" in the next field,
// so HOLE is found but MILKW is not.
TEST(LineHoldsKey, MatchesInsideNamesNumbersAndUnitsButNeverAcrossFields) {
  struct Case {
    const std::string* line;
    const char* key;
    bool holds;
  } cases[] = {
      {&kHam, "HAM", true},  {&kHam, "BURG", true},  {&kHam, "50", true},   // inside CALS 150
      {&kMilk, "CUP", true}, {&kMilk, "HOLE", true}, {&kMilk, "MILKW", false},
      {&kHam, "HAMBURGER", false},  // ITEM "Ham" and DESCR1 "burger" are two fields
      {&kMilk, "CUP150", false},    // UNITS and CALS
      {&kPie, "1_8", false},        {&kPie, "PIE", true},
  };
  for (const Case& c : cases) EXPECT_EQ(LineHoldsKey(*c.line, c.key), c.holds) << c.key;
}

TEST(LineHoldsKey, OnlyAToZAreFoldedAtEveryPlaceOfALine) {
  // The fold works eight bytes at a time with a tail: every byte at every
  // place of lines of several lengths.
  const std::string keyChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  // Lengths 1 and 7 are all tail, 8 is one full block, 9 is a block and one byte, and 17 is two
  // blocks and one byte. Together they have 42 places, which with 256 bytes and 37 keys gives
  // 397,824 checks.
  for (size_t length : {1u, 7u, 8u, 9u, 17u}) {
    for (size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        // The filler 01h is in no key, so a match can only come from the byte under test.
        std::string line(length, '\x01');
        line[at] = static_cast<char>(b);
        // Only a to z may change. A fold that cleared bit 20h of every byte would, for instance,
        // turn 7Fh into 5Fh, the underscore, and find a key that is not there.
        char upper = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : static_cast<char>(b);
        for (char k : keyChars)
          ASSERT_EQ(LineHoldsKey(line, std::string(1, k)), upper == k) << length << " " << at << " " << b << " " << k;
      }
    }
  }
}

TEST(SearchCharts, TwoChartsGiveOneResultInIndexOrderAndFileOrder) {
  Search t;
  // The third entry names a chart that does not exist. It must be passed over without ending the
  // search.
  t.s.WriteFile("generic.NDX", {"; standard charts", Entry("fruit", "Fruits"), Entry("sugar", "Sweets"),
                                Entry("nosuch", "Missing chart")});
  // "sugar" comes first in the directory and on no other order; the index
  // order must win.
  t.s.WriteFile("sugar.dat", {"Sweets", kPie, kMilk, ItemLine({.item = "Apple butter"})});
  t.s.WriteFile("fruit.dat", {"Fruits", ItemLine({.item = "Pineapple"}), kMilk, kApple});
  SearchOutcome out = t.Type("apple");
  EXPECT_EQ(out.key, "APPLE");
  EXPECT_EQ(out.resultFile, "APPLE.dat");
  // The fruit chart's matches come first, and within it Pineapple stays ahead of Apples as in the
  // file, so nothing is sorted. The milk line is in both charts and in neither result.
  EXPECT_EQ(t.s.Lines("APPLE.dat"),
            (std::vector<std::string>{"\x0E" "APPLE\x0F\x10", ItemLine({.item = "Pineapple"}), kApple, kPie,
                                      ItemLine({.item = "Apple butter"})}));
  EXPECT_EQ(t.s.Lines("tempdat.dat"), std::vector<std::string>{"APPLE.DAT"});
  // The charts are left as they were.
  EXPECT_EQ(t.s.Lines("fruit.dat").size(), 4u);
}

TEST(SearchCharts, WindowProgressAndNoMatch) {
  Search t;
  t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits"), Entry("veget", "Vegetables")});
  t.s.WriteFile("fruit.dat", {"Fruits", kApple});
  t.s.WriteFile("veget.dat", {"Vegetables", kMilk});
  t.s.Then([&] {
    EXPECT_NE(t.s.Row(11).find("[ <ESC> to exit ]"), std::string::npos) << t.s.Dump();
    EXPECT_NE(t.s.Row(8).find("Please enter a search string"), std::string::npos);
    // Ten places are free to type in, though the key made from them keeps eight characters at
    // most.
    EXPECT_EQ(t.s.Text(9, 27, 10), "__________");
  });
  // The typed space is dropped, so the window and the outcome both speak of ZZZZ.
  t.s.Press("zz zz").Enter();
  t.s.Then([&] {
    EXPECT_NE(t.s.Row(9).find("...  NO MATCH FOR ZZZZ FOUND  ..."), std::string::npos) << t.s.Dump();
    EXPECT_NE(t.s.Row(11).find("[   Press any key...  ]"), std::string::npos);
  });
  t.s.Press(" ");
  SearchOutcome out = t.Run();
  EXPECT_EQ(out.key, "ZZZZ");
  // After a search without a match the key is still set and only the file name is empty. An empty
  // key means that the user cancelled.
  EXPECT_EQ(out.resultFile, "");
  EXPECT_FALSE(t.s.Exists("ZZZZ.dat"));
  EXPECT_FALSE(t.s.Exists("tempdat.dat"));
}

TEST(FindMatches, NamesEveryChartBeforeItIsScanned) {
  Scenario s;
  s.WriteFile("generic.NDX", {Entry("fruit", "Fruits"), Entry("nosuch", "Missing"), Entry("veget", "Vegetables")});
  s.WriteFile("fruit.dat", {"Fruits", kApple});
  s.WriteFile("veget.dat", {"Vegetables", kPie});
  std::vector<std::string> charts = SearchChartFiles("ANNA");
  // The list is made from the index alone, without a look at the disk, so the missing chart is in
  // it.
  EXPECT_EQ(charts, (std::vector<std::string>{"fruit.dat", "nosuch.dat", "veget.dat"}));
  std::vector<std::string> told;
  // The callback gets the name in capitals before the chart is opened, which is why the missing
  // one is told as well.
  std::vector<std::string> found = FindMatches(charts, "APPLE", [&](const std::string& c) { told.push_back(c); });
  EXPECT_EQ(told, (std::vector<std::string>{"FRUIT.DAT", "NOSUCH.DAT", "VEGET.DAT"}));
  EXPECT_EQ(found, (std::vector<std::string>{kApple, kPie}));
}

TEST(SearchCharts, NoMatchDeletesTheEarlierResultOfTheSameKey) {
  Search t;
  t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits")});
  t.s.WriteFile("fruit.dat", {"Fruits", kApple});
  EXPECT_EQ(t.Type("apple").resultFile, "APPLE.dat");
  // The chart changes; the same key now finds nothing.
  t.s.WriteFile("fruit.dat", {"Fruits", kMilk});
  // The no-match window wants a key, so the script is queued by hand here instead of through Type.
  t.s.Press("apple").Enter().Press(" ");
  SearchOutcome out = t.Run();
  EXPECT_EQ(out.resultFile, "");
  // If the old file stayed, the user could still open matches that the chart no longer holds.
  EXPECT_FALSE(t.s.Exists("APPLE.dat"));
}

TEST(SearchCharts, EscOrNothingTypedCancels) {
  // Four ways to end with no key: Esc at once, Enter on an empty field, Esc after some letters,
  // and Enter after spaces only, which SearchKey reduces to nothing.
  for (std::string keys : {std::string("\x1b"), std::string("\r"), std::string("ab\x1b"), std::string("  \r")}) {
    Search t;
    t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits")});
    t.s.Press(keys);
    SearchOutcome out = t.Run();
    EXPECT_EQ(out.key, "") << keys;
    EXPECT_EQ(out.resultFile, "");
    EXPECT_FALSE(t.s.Exists("tempdat.dat"));
  }
}

TEST(SearchCharts, TheUsersOwnIndexIsScannedWithHisExtension) {
  Search t;
  // The extension is the first three letters of the user name, here KAR.
  t.st.UserName = "KAROLINE";
  t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits")});
  t.s.WriteFile("fruit.dat", {"Fruits", kApple});
  t.s.WriteFile("KAROLINE.NDX", {Entry("MYFOOD", "My foods")});
  t.s.WriteFile("MYFOOD.KAR", {"My foods", kPie});
  // Same stem, standard extension: if this chart or the one of the generic index were scanned, the
  // Apples line would show in the result.
  t.s.WriteFile("MYFOOD.dat", {"Not hers", kApple});
  SearchOutcome out = t.Type("apple");
  EXPECT_EQ(t.s.Lines(out.resultFile), (std::vector<std::string>{"\x0E" "APPLE\x0F\x10", kPie}));
}

// ---- result files that must never be written ----------------------------------

// An item every key of the cases below finds.
const std::string kAllKeys = ItemLine({.item = "Fish velt notes", .descr1 = "tempdat kgx veget", .cals = "1"});

TEST(SearchCharts, AKeyNamingAnotherFileWritesItsResultUnderTheFirstFreeNumberedName) {
  // Each case sets up a name that the key must not overwrite, runs the search and checks the
  // numbered file, the list and the bytes of the file left alone.
  struct Case {
    const char* what;
    const char* typed;
    std::vector<std::string> tempdat;  // empty: no "tempdat.dat"
    const char* file;                  // the file on disk the key names
    std::vector<std::string> content;
    const char* result;                // the name the result is listed under
  };
  // The literal is split because F is a hex digit and would be read as part of the escape.
  const std::string fishHeader = "\x0E" "FISH\x0F\x10";
  Case cases[] = {
      {"a standard chart", "fish", {}, "fish.dat", {"Fish", kHam}, "FISH_1.DAT"},
      {"listed, but no result", "fish", {"FISH.DAT"}, "fish.dat", {"Fish", kHam}, "FISH_1.DAT"},
      {"headed as a result, not listed", "fish", {}, "FISH.DAT", {fishHeader, kHam}, "FISH_1.DAT"},
      {"a user's file", "velt", {}, "VELT.DAT", {"notes"}, "VELT_1.DAT"},
      {"an empty file", "notes", {}, "notes.dat", {}, "NOTES_1.DAT"},
      // Seven letters and "_1" would be nine: the key is cut.
      {"the list itself", "tempdat", {"HAM.DAT"}, "tempdat.dat", {"HAM.DAT"}, "TEMPDA_1.DAT"},
      {"the list itself, missing", "tempdat", {}, nullptr, {}, "TEMPDA_1.DAT"},
      {"a flag file", "kgx", {}, nullptr, {}, "KGX_1.DAT"},
      {"a chart listed but missing", "veget", {}, nullptr, {}, "VEGET_1.DAT"},
      {"the first numbered name taken too", "fish", {}, "FISH_1.dat", {"my notes"}, "FISH_2.DAT"},
  };
  for (const Case& c : cases) {
    Search t;
    t.s.WriteFile("generic.NDX", {Entry("fish", "Fish"), Entry("veget", "Vegetables"), Entry("any", "Any")});
    // This chart alone holds the match, so in every case the expected result is the header and
    // this one item.
    t.s.WriteFile("any.dat", {"Any", kAllKeys});
    if (!std::filesystem::exists(t.s.dir + "/fish.dat")) t.s.WriteFile("fish.dat", {"Fish", kHam, kMilk});
    if (!c.tempdat.empty()) t.s.WriteFile("tempdat.dat", c.tempdat);
    if (c.file) t.s.WriteFile(c.file, c.content);
    // The bytes are kept before the search, so that any change to the file shows, line ends
    // included.
    std::string before = c.file ? t.s.ReadRaw(c.file) : "";
    SearchOutcome out = t.Type(c.typed);
    EXPECT_EQ(out.key, SearchKey(c.typed)) << c.what;
    // The list has the name in capitals and the disk has a small extension: FISH_1.DAT is listed
    // and FISH_1.dat is written.
    std::string stem = std::string(c.result).substr(0, std::string(c.result).find('.'));
    EXPECT_EQ(out.resultFile, stem + ".dat") << c.what;
    // The header carries the whole key even where the file name had to be cut, so TEMPDA_1.dat is
    // still headed TEMPDAT.
    EXPECT_EQ(t.s.Lines(out.resultFile), (std::vector<std::string>{SearchResultHeader(SearchKey(c.typed)), kAllKeys}))
        << c.what;
    // Names already in the list stay and the new one is added at the end.
    std::vector<std::string> listed = c.tempdat;
    listed.push_back(c.result);
    EXPECT_EQ(t.s.Lines("tempdat.dat"), listed) << c.what;
    // The list file is left out here because adding the result changes it.
    if (c.file && std::string(c.file) != "tempdat.dat") {
      EXPECT_EQ(t.s.ReadRaw(c.file), before) << c.what;
    }
    // Where nothing stood under the key's own name, the search must not create a file there
    // either. The list is again the exception.
    if (!c.file && std::string(c.typed) != "tempdat") {
      EXPECT_FALSE(std::filesystem::exists(t.s.dir + "/" + SearchKey(c.typed) + ".dat")) << c.what;
    }
  }
}

TEST(SearchCharts, ANumberedResultOfThisStayIsWrittenAnewAndListedOnce) {
  Search t;
  const std::string sticks = ItemLine({.item = "Fish sticks", .cals = "70"});
  t.s.WriteFile("generic.NDX", {Entry("fish", "Fish")});
  t.s.WriteFile("fish.dat", {"Fish", kHam, sticks});
  // The first search puts another name into the list, so the last check can show that its order
  // and its other entry are kept.
  EXPECT_EQ(t.Type("ham").resultFile, "HAM.dat");
  EXPECT_EQ(t.Type("fish").resultFile, "FISH_1.dat");
  EXPECT_EQ(t.s.Lines("FISH_1.dat"), (std::vector<std::string>{"\x0E" "FISH\x0F\x10", sticks}));
  const std::string cakes = ItemLine({.item = "Fish cakes", .cals = "90"});
  t.s.WriteFile("fish.dat", {"Fish", kHam, sticks, cakes});
  // FISH_1.dat is taken by now, but it is listed and headed as a result of this key. It is
  // therefore used again, and the search does not go on to FISH_2.
  EXPECT_EQ(t.Type("fish").resultFile, "FISH_1.dat");
  EXPECT_EQ(t.s.Lines("FISH_1.dat"), (std::vector<std::string>{"\x0E" "FISH\x0F\x10", sticks, cakes}));
  EXPECT_EQ(t.s.Lines("tempdat.dat"), (std::vector<std::string>{"HAM.DAT", "FISH_1.DAT"}));
}

TEST(SearchCharts, OnlyWhenNoNumberedNameIsFreeIsNoResultMade) {
  Search t;
  t.s.WriteFile("generic.NDX", {Entry("fish", "Fish")});
  t.s.WriteFile("fish.dat", {"Fish", ItemLine({.item = "Fish sticks", .cals = "70"})});
  // Every number from 1 to 99 is taken by a file that is no result, so none of them may be reused.
  for (int n = 1; n <= 99; ++n) t.s.WriteFile("FISH_" + std::to_string(n) + ".dat", {"notes"});
  t.s.Press("fish").Enter();
  t.s.Then([&] {
    EXPECT_NE(t.s.Row(7).find("The file FISH.DAT is kept:"), std::string::npos) << t.s.Dump();
    EXPECT_NE(t.s.Row(11).find("[   Press any key...  ]"), std::string::npos);
  });
  t.s.Press(" ");
  SearchOutcome out = t.Run();
  // The key is kept although no file was made, so a caller can tell this from a cancelled search.
  EXPECT_EQ(out.key, "FISH");
  EXPECT_EQ(out.resultFile, "");
  // The numbering stops at 99 and must not go on to three digits.
  EXPECT_FALSE(t.s.Exists("FISH_100.dat"));
  EXPECT_FALSE(t.s.Exists("tempdat.dat"));
  EXPECT_EQ(t.s.Lines("FISH_99.dat"), std::vector<std::string>{"notes"});
}

TEST(SearchCharts, ALinkOrAFolderUnderTheKeysNameIsNeverWrittenThrough) {
  for (const char* what : {"link", "folder"}) {
    Search t;
    t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits")});
    t.s.WriteFile("fruit.dat", {"Fruits", kPie});
    std::string outside = t.s.dir + "/outside";
    std::filesystem::create_directory(outside);
    // The link points to a file that does not exist. An existence test that follows links would
    // call the name free, and opening it for writing would create the file in the other folder.
    if (std::string(what) == "link") std::filesystem::create_symlink(outside + "/victim", t.s.dir + "/PIE.dat");
    else std::filesystem::create_directory(t.s.dir + "/PIE.dat");
    t.s.Press("pie").Enter();
    // Unlike an ordinary file under the key's name, a link or a folder leads to the refusal at
    // once, though no PIE_1.dat is in the way.
    t.s.Then([&] { EXPECT_NE(t.s.Row(7).find("The file PIE.DAT is kept:"), std::string::npos) << what << t.s.Dump(); });
    t.s.Press(" ");
    SearchOutcome out = t.Run();
    EXPECT_EQ(out.resultFile, "") << what;
    EXPECT_FALSE(std::filesystem::exists(outside + "/victim")) << what;
    EXPECT_FALSE(t.s.Exists("tempdat.dat")) << what;
  }
}

TEST(SearchCharts, AnEarlierResultOfThisStayIsWrittenAnew) {
  Search t;
  t.s.WriteFile("generic.NDX", {Entry("fruit", "Fruits")});
  t.s.WriteFile("fruit.dat", {"Fruits", kApple, kPie});
  EXPECT_EQ(t.Type("pie").resultFile, "PIE.dat");
  t.s.WriteFile("fruit.dat", {"Fruits", kPie, ItemLine({.item = "Pie crust"})});
  // Typed in capitals this time: both spellings give the key PIE and so the same file.
  EXPECT_EQ(t.Type("PIE").resultFile, "PIE.dat");
  // The result holds only the matches of the second search. The apple line is gone from the chart,
  // and the earlier result is replaced and not added to.
  EXPECT_EQ(t.s.Lines("PIE.dat"),
            (std::vector<std::string>{"\x0E" "PIE\x0F\x10", kPie, ItemLine({.item = "Pie crust"})}));
  // Listed once.
  EXPECT_EQ(t.s.Lines("tempdat.dat"), std::vector<std::string>{"PIE.DAT"});
}

// ---- indexes and charts out of shape ---------------------------------------------

TEST(SearchCharts, OddIndexesAndChartsStillGiveTheMatchesFoundElsewhere) {
  Search t;
  std::vector<std::string> index;
  // 30 entries, more than any entry store, each chart with one match.
  for (int i = 1; i <= 30; ++i) {
    std::string stem = "c" + std::to_string(i);
    index.push_back(Entry(stem, "Chart " + std::to_string(i)));
    t.s.WriteFile(stem + ".dat", {"Chart", kMilk, ItemLine({.item = "Apple " + std::to_string(i)})});
  }
  // An entry without 0Fh names no chart; a chart whose first item is not an
  // item line is no food table, and its lines are not taken.
  index.insert(index.begin() + 3, "\x0E" "c2 no stem end");
  // The odd entries are put in among the first charts, so that c5 to c30 come after all of them
  // and show that the scan goes on.
  index.insert(index.begin() + 5, Entry("notes", "Notes"));
  // The valid Apples line after the bad first item must not be found. It would make 32 lines of
  // the 31 expected below.
  t.s.WriteFile("notes.dat", {"Notes", "apple notes, not an item line", kApple});
  index.insert(index.begin() + 6, Entry("../c1", "Outside"));
  index.insert(index.begin() + 7, Entry("", "No stem"));
  t.s.WriteFile("generic.NDX", index);
  SearchOutcome out = t.Type("apple");
  std::vector<std::string> lines = t.s.Lines(out.resultFile);
  // One header line and one match from each of the 30 charts.
  ASSERT_EQ(lines.size(), 31u);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], ItemLine({.item = "Apple " + std::to_string(i)}));
}

TEST(SearchCharts, ResultHoldsAtMostOneChartOfItems) {
  Search t;
  t.s.WriteFile("generic.NDX", {Entry("a", "A"), Entry("b", "B")});
  std::vector<std::string> a{"A"}, b{"B"};
  // The chart alone has more matches than a result can take, so the second chart adds nothing.
  for (int i = 0; i < 350; ++i) a.push_back(ItemLine({.item = "Tea " + std::to_string(i)}));
  for (int i = 0; i < 10; ++i) b.push_back(ItemLine({.item = "Tea b" + std::to_string(i)}));
  t.s.WriteFile("a.dat", a);
  t.s.WriteFile("b.dat", b);
  std::vector<std::string> lines = t.s.Lines(t.Type("tea").resultFile);
  // The header and 300 items, Tea 0 to Tea 299.
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[300], ItemLine({.item = "Tea 299"}));
}

// The scan reads each chart whole and splits it where it stands: every
// line end a crash or another program may leave, the store's bound, the
// lines that are no items, and the file test's rule for an empty chart.
TEST(FindMatches, ChartBytesAsAnyWriterLeavesThem) {
  const std::string h = "Chart";
  struct ScanCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> found;
  };
  std::string most, past;  // 299 items; 300, then one the store does not take
  // The loop makes 299 items. One more item behind them is the 300th and is still found; in "past"
  // the milk line takes that place, and the apple line behind it is the 301st and is not.
  for (int i = 0; i < 299; ++i) most += ItemLine({.item = "Milk " + std::to_string(i)}) + "\r\n";
  past = most + kMilk + "\r\n";
  const std::vector<ScanCase> cases = {
      {"CR LF", h + "\r\n" + kApple + "\r\n" + kPie + "\r\n", {kApple, kPie}},
      {"lone LF", h + "\n" + kHam + "\n" + kApple + "\n", {kApple}},
      {"lone CR", h + "\r" + kApple + "\r" + kHam + "\r" + kPie, {kApple, kPie}},
      {"torn last line", h + "\r\n" + kHam + "\r\n" + kPie.substr(0, 20), {kPie.substr(0, 20)}},
      {"a key twice in a line gives the line once", h + "\r\n" + ItemLine({.item = "apple apple"}) + "\r\n",
       {ItemLine({.item = "apple apple"})}},
      {"the header is no item", "APPLE chart\r\n" + kHam + "\r\n", {}},
      {"an index line among the items", h + "\r\n" + kHam + "\r\n" + Entry("apple", "Apple") + "\r\n" + kApple,
       {kApple}},
      {"an empty line among the items", h + "\r\n" + kHam + "\r\n\r\n" + kApple + "\r\n", {kApple}},
      {"first item no item line", h + "\r\napple notes\r\n" + kApple + "\r\n", {}},
      {"first item empty", h + "\r\n\r\n" + kApple + "\r\n", {}},
      {"header only", "Apple\r\n", {}},
      {"past the store of 300 items", h + "\r\n" + past + kApple + "\r\n", {}},
      {"the last item the store takes", h + "\r\n" + most + kApple + "\r\n", {kApple}},
  };
  for (const ScanCase& c : cases) {
    Scenario s;
    // The bytes are written as they stand, because the line ends are what most of these cases
    // test.
    s.WriteRaw("c.dat", c.bytes);
    EXPECT_EQ(FindMatches({"c.dat"}, "APPLE"), c.found) << c.what;
  }
  Scenario s;
  s.WriteRaw("empty.dat", "");
  s.WriteRaw("Fruit.DAT", h + "\r\n" + kApple + "\r\n");
  std::filesystem::create_directory(s.dir + "/dir.dat");
  // The first three names give no lines: an empty file, a folder and a file that is not there.
  // None of them may stop the scan before the last one.
  EXPECT_EQ(FindMatches({"empty.dat", "dir.dat", "missing.dat", "fruit.dat"}, "APPLE"),
            (std::vector<std::string>{kApple}))
      << "the chart found in its spelling on disk";
  EXPECT_FALSE(s.Exists("empty.dat")) << "the file test deletes an empty file";
}

// An index of any length is searched whole.
TEST(SearchCharts, EveryChartOfALongIndexIsSearched) {
  // Only the chart of the last entry exists. An index cut short at any point would give no match
  // at all.
  Search t;
  std::vector<std::string> index;
  for (int i = 0; i < 2100; ++i) index.push_back(Entry("c" + std::to_string(i), "Chart"));
  t.s.WriteFile("generic.NDX", index);
  t.s.WriteFile("c2099.dat", {"Chart", kApple});
  EXPECT_EQ(SearchChartFiles("ANNA").size(), 2100u);
  std::vector<std::string> lines = t.s.Lines(t.Type("apple").resultFile);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], kApple);
}

// ---- the shipped charts ---------------------------------------------------------

void CopyShippedData(const Scenario& s) {
  for (const auto& f : std::filesystem::directory_iterator(VELTRAM_DATA_DIR))
    std::filesystem::copy(f.path(), s.dir + "/" + f.path().filename().string());
}

TEST(SearchCharts, FindsAFoodOfNoMenuChartInTheShippedCharts) {
  Search t;
  CopyShippedData(t.s);
  std::vector<std::string> charts = SearchChartFiles("ANNA");
  // More charts than the menu shows are needed for this test, and the count also keeps the index
  // in the loop below within the list.
  ASSERT_GT(charts.size(), 18u);
  // None of the 17 food charts of the menu holds it.
  for (size_t i = 0; i < 17; ++i) EXPECT_TRUE(FindMatches({charts[i]}, "MASHU").empty()) << charts[i];
  SearchOutcome out = t.Type("mashu");
  std::vector<std::string> lines = t.s.Lines(out.resultFile);
  // The header and a single item, so the food is in exactly one line of all the charts scanned.
  ASSERT_EQ(lines.size(), 2u);
  ItemFields f = SplitItemLine(lines[1]);
  EXPECT_EQ(f[field::Item], "Mashu roots");
  EXPECT_EQ(f[field::Cals], "135");
}

TEST(SearchCharts, MissingGenericIndexIsAnError) {
  Search t;
  t.s.Press("apple").Enter();
  try {
    // Called directly and not through Run, since the error leaves the function before the checks
    // in Run could be reached.
    SearchCharts(t.st);
    ADD_FAILURE() << "no error";
  } catch (const VeltError& e) {
    EXPECT_EQ(e.number, 53);
  }
  // Neither file may exist: the missing index has to be noticed before anything is written.
  EXPECT_FALSE(t.s.Exists("APPLE.dat"));
  EXPECT_FALSE(t.s.Exists("tempdat.dat"));
}

}  // namespace
}  // namespace velt
