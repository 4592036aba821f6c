// Food table files: the item line, reading a chart, scaling an item and
// fitting numbers into their columns with the value warning.
#include <gtest/gtest.h>

#include "commalocale.h"
#include "itemfixture.h"
#include "scenario.h"
#include "velt/charts/foodtable.h"

namespace velt {
namespace {

using testing::ItemLine;
using testing::ItemSpec;

// ---- the item line ----------------------------------------------------------

TEST(ItemLine, SplitAndJoinAreInverse) {
  ItemSpec spec{.item = "Milk", .descr1 = "whole", .descr2 = "3.3% fat", .qua = "1", .units = "cup",
                .cals = "150", .pro = "8", .crb = "11.4", .fat = "8.2", .chl = "33", .sod = "120",
                .pot = "370", .fib = "0"};
  std::string line = ItemLine(spec);
  // Each field is preceded by its own marker byte and 0x02 ends the line. The literals are split
  // so that digits or letters after a marker are not read as part of its hex escape.
  EXPECT_EQ(line, "\x01" "Milk" "\x03" "whole" "\x04" "3.3% fat" "\x14" "1" "\xFE" "cup" "\x7F" "150"
                  "\x80" "8" "\x81" "11.4" "\x9C" "8.2" "\x9D" "33" "\xE0" "120" "\xE1" "370" "\xE2" "0" "\x02");
  ItemFields f = SplitItemLine(line);
  EXPECT_EQ(f[field::Item], "Milk");
  EXPECT_EQ(f[field::Descr2], "3.3% fat");
  EXPECT_EQ(f[field::Units], "cup");
  EXPECT_EQ(f[field::Crb], "11.4");
  EXPECT_EQ(f[field::Fib], "0");
  EXPECT_EQ(JoinItemLine(f), line);
}

// The third line has valid later markers and an end marker, but no 0x01 at its start, and that
// alone makes every field empty.
TEST(ItemLine, LineWithoutStartMarkerHasOnlyEmptyFields) {
  for (std::string line : {std::string(), std::string("Just some text"),
                           std::string("\x03" "descr\x04" "x\x02")}) {
    ItemFields f = SplitItemLine(line);
    for (const std::string& text : f) EXPECT_EQ(text, "") << line;
  }
}

TEST(ItemLine, MissingLaterMarkersGiveEmptyFieldsAndStayInsideTheLine) {
  std::string full = ItemLine({.item = "Bread", .cals = "70", .pro = "2", .fib = "1"});
  // Every cut of a full line: the fields before the cut keep their text,
  // none reaches past the line's end.
  for (size_t n = 1; n < full.size(); ++n) {
    std::string cut = full.substr(0, n);
    ItemFields f = SplitItemLine(cut);
    // Fields are separate pieces of the line, so together they can never be longer than it; a
    // larger total would mean text read twice or past the end.
    size_t total = 0;
    for (const std::string& text : f) total += text.size();
    EXPECT_LE(total, cut.size()) << n;
  }
  // Cut inside CALS: ITEM..UNITS are whole, CALS holds what is there, the
  // rest is empty.
  std::string cut = full.substr(0, full.find('\x7F') + 2);
  // The cut keeps the CALS marker and one character after it, the 7 of "70". Units was not given
  // in the spec and reads "each", which ItemLine fills in.
  ItemFields f = SplitItemLine(cut);
  EXPECT_EQ(f[field::Item], "Bread");
  EXPECT_EQ(f[field::Units], "each");
  EXPECT_EQ(f[field::Cals], "7");
  EXPECT_EQ(f[field::Pro], "");
  EXPECT_EQ(f[field::Fib], "");
  // A field whose own marker is missing is empty; its neighbours are not.
  std::string noPro = full;
  noPro.erase(noPro.find('\x80'), 2);  // marker and "2"
  f = SplitItemLine(noPro);
  EXPECT_EQ(f[field::Pro], "");
  EXPECT_EQ(f[field::Cals], "70");
  // CRB was not given either, and ItemLine wrote it as "0", so this shows the field after the gap
  // is still found by its own marker.
  EXPECT_EQ(f[field::Crb], "0");
}

// A list entry is the item line, a comma and the factor. A real comma inside a text would end the
// item line too early, which is why texts are stored with 0x15 in its place.
TEST(ItemLine, CommaCodeRoundTrip) {
  std::string stored = StoreCommas("Beef, lean, broiled");
  EXPECT_EQ(stored.find(','), std::string::npos);
  EXPECT_EQ(stored, "Beef\x15 lean\x15 broiled");
  EXPECT_EQ(ShowCommas(stored), "Beef, lean, broiled");

  std::string line = ItemLine({.item = stored, .descr1 = StoreCommas("3 oz, cooked")});
  std::string entry = JoinListEntry(line, "1.5");
  ListEntry e = SplitListEntry(entry);
  EXPECT_EQ(e.itemLine, line);
  EXPECT_EQ(e.factor, "1.5");
  EXPECT_EQ(ShowCommas(SplitItemLine(e.itemLine)[field::Item]), "Beef, lean, broiled");
  // No comma at all: the whole text is the item line, the factor is empty.
  e = SplitListEntry(line);
  EXPECT_EQ(e.itemLine, line);
  EXPECT_EQ(e.factor, "");
}

// ---- reading a chart ----------------------------------------------------------

TEST(ReadChart, SkipsTheHeaderAndKeepsAtMostThreeHundredItems) {
  testing::Scenario s;
  std::vector<std::string> file = {"header line"};
  // 305 items are written so that the limit of 300 is passed.
  for (int i = 1; i <= kMaxChartItems + 5; ++i) file.push_back(ItemLine({.item = "Item " + std::to_string(i)}));
  // Index 3 is the third item, as index 0 is the header; it comes back as items[2]. It still
  // counts toward the limit, so the last item kept is number 300 and not 301.
  file[3] = "no start marker here";
  s.WriteFile("fruit.dat", file);
  // The name is given in capitals although the file was written in lower case; the chart must be
  // found all the same.
  std::vector<std::string> items = ReadChart("FRUIT.DAT");
  ASSERT_EQ(items.size(), static_cast<size_t>(kMaxChartItems));
  EXPECT_EQ(SplitItemLine(items[0])[field::Item], "Item 1");
  EXPECT_EQ(items[2], "no start marker here");  // still an item: a blank row
  EXPECT_EQ(SplitItemLine(items.back())[field::Item], "Item 300");

  s.WriteFile("small.dat", {"header", ItemLine({.item = "Only"})});
  items = ReadChart("small.dat");
  ASSERT_EQ(items.size(), 1u);
  s.WriteFile("headonly.dat", {"header"});
  EXPECT_TRUE(ReadChart("headonly.dat").empty());
}

// ---- FitNumber -----------------------------------------------------------------

void ExpectFits() {
  // v is the number as text and w its column width. If the whole part fits, the text is cut at w
  // characters without rounding: "999.5" at 3 gives "999", and "123.45" at 4 gives "123." with its
  // point. If the whole part is too wide, it is kept in full, the decimals go and the warning is
  // raised: "10000.75" at 4 gives "10000". A minus sign counts as a character.
  struct Case {
    const char* v;
    int w;
    const char* fitted;
    bool warns;
  } cases[] = {
      {".0123", 3, ".01", false},   {"123.45", 4, "123.", false}, {"2.25", 3, "2.2", false},
      {"999.5", 3, "999", false},   {"9999.9", 4, "9999", false}, {"12.345", 4, "12.3", false},
      {"12345", 4, "12345", true},  {"10000.75", 4, "10000", true}, {"1000.5", 3, "1000", true},
      {"1500", 3, "1500", true},    {"-12.5", 4, "-12.", false},  {"150", 3, "150", false},
      {"1.5", 4, "1.5", false},
      // A value below .0001 comes as exponent form; it is cut as its plain
      // decimal digits (.00005), not as "5E-0", which would read 5.
      {"5E-05", 4, ".000", false},  {"5E-05", 3, ".00", false},  {"-5E-05", 4, "-.00", false},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh warning, because FitNumber does not clear one that is already
    // raised.
    ValueWarning warning;
    EXPECT_EQ(FitNumber(c.v, c.w, warning), c.fitted) << c.v << " at " << c.w;
    EXPECT_EQ(warning.raised, c.warns) << c.v << " at " << c.w;
  }
}

TEST(FitNumber, CutsToTheColumnOrKeepsTheWholePartWithTheWarning) { ExpectFits(); }

// The flag is only ever set, so one warning can be passed through many numbers and tell at the end
// whether any was too wide. The first two values fit at width 4 and would not raise it themselves.
TEST(FitNumber, AWarningRaisedBeforeStaysRaised) {
  for (const char* v : {".0123", "123.45", "12345"}) {
    ValueWarning warning{true};
    FitNumber(v, 4, warning);
    EXPECT_TRUE(warning.raised) << v;
  }
}

// ---- ScaleItemLine ---------------------------------------------------------------

void ExpectScaledValues() {
  // Calories, sodium and potassium become whole numbers rounded down: 105 * 1.5 = 157.5 gives 157.
  // The product is tidied first, since 100 * .29 is slightly below 29 in binary and would
  // otherwise give 28. Exercise calories always come out negative, whatever sign they had.
  // Quantity and fiber are cut to three characters and protein, carbohydrate and fat to four.
  struct Case {
    ItemSpec item;
    const char* factor;
    int k;
    const char* expected;
  } cases[] = {
      {{.item = "Exercise", .cals = "150"}, "2", field::Cals, "-300"},
      {{.item = "Exercise", .cals = "-150"}, "2", field::Cals, "-300"},
      {{.item = "exercise", .cals = "150"}, "2", field::Cals, "300"},  // only "Exercise" exactly
      {{.cals = "105"}, "1.5", field::Cals, "157"},
      {{.cals = "100"}, ".29", field::Cals, "29"},
      {{.sod = "33"}, ".5", field::Sod, "16"},
      {{.pot = "-3"}, ".5", field::Pot, "-2"},  // rounded down, toward minus infinity
      {{.qua = "1"}, "1.5", field::Qua, "1.5"},
      {{.qua = "8"}, "1.25", field::Qua, "10"},
      {{.qua = "1"}, "2.25", field::Qua, "2.2"},
      {{.qua = ".5"}, "1", field::Qua, ".5"},
      {{.pro = "2.3"}, "3", field::Pro, "6.9"},
      {{.pro = "8.25"}, "1", field::Pro, "8.25"},
      {{.crb = "11.37"}, "1", field::Crb, "11.3"},
      {{.fib = "1.25"}, "1", field::Fib, "1.2"},
      {{.pro = ".5"}, ".0001", field::Pro, ".000"},
      {{.fib = ".5"}, ".0001", field::Fib, ".00"},
  };
  for (const Case& c : cases) {
    ValueWarning warning;
    // The whole line is scaled and split again, so the check covers the way back into the line
    // format as well as the arithmetic.
    ItemFields f = SplitItemLine(ScaleItemLine(ItemLine(c.item), c.factor, warning));
    EXPECT_EQ(f[c.k], c.expected) << "field " << c.k + 1 << " by " << c.factor;
    EXPECT_FALSE(warning.raised) << "field " << c.k + 1 << " by " << c.factor;
  }
}

TEST(ScaleItemLine, ScalesQuantityAndValues) { ExpectScaledValues(); }

// Under a locale that writes decimals with a comma, a factor of ".5" still
// halves a portion, and every value is still written with a point.
TEST(ScaleItemLine, TheSameUnderACommaDecimalLocale) {
  testing::CommaDecimalLocale comma;
  // If the locale could not be set, the checks below would run under the usual decimal point and
  // pass without testing anything.
  ASSERT_TRUE(comma.active);
  ExpectScaledValues();
  ExpectFits();
  // 0.1 + 0.2 is 0.30000000000000004 in a double; ComputedValue must drop that tail so that the
  // result equals 0.3 exactly.
  EXPECT_EQ(ComputedValue(0.1 + 0.2), 0.3);
}

TEST(ScaleItemLine, KeepsTheTextFieldsAndTheLineShape) {
  ValueWarning warning;
  std::string stored = StoreCommas("Beef, lean");
  std::string line = ItemLine({.item = stored, .descr1 = "3 oz", .descr2 = "broiled", .qua = "3",
                               .units = "oz", .cals = "200", .pro = "25"});
  std::string scaled = ScaleItemLine(line, "2", warning);
  ItemFields f = SplitItemLine(scaled);
  // Compared with the stored form: scaling passes the comma code through and does not turn it back
  // into a comma.
  EXPECT_EQ(f[field::Item], stored);
  EXPECT_EQ(f[field::Descr1], "3 oz");
  EXPECT_EQ(f[field::Descr2], "broiled");
  EXPECT_EQ(f[field::Units], "oz");
  EXPECT_EQ(f[field::Qua], "6");
  EXPECT_EQ(f[field::Cals], "400");
  EXPECT_EQ(f[field::Pro], "50");
  EXPECT_EQ(JoinItemLine(f), scaled);
}

// Such a factor counts as 0, and the fields then hold the text "0", not an empty string.
TEST(ScaleItemLine, AFactorThatIsNotANumberZeroesEveryValue) {
  for (const char* factor : {"", "abc", " ", "."}) {
    ValueWarning warning;
    ItemFields f = SplitItemLine(ScaleItemLine(
        ItemLine({.qua = "2", .cals = "150", .pro = "8", .crb = "11", .fat = "8", .chl = "33", .sod = "120",
                  .pot = "370", .fib = "2"}),
        factor, warning));
    for (int k = field::Qua; k <= field::Fib; ++k)
      if (k != field::Units) {
        EXPECT_EQ(f[k], "0") << "field " << k + 1 << " factor '" << factor << "'";
      }
  }
}

TEST(ScaleItemLine, ValuesTooWideForTheirColumnRaiseTheWarning) {
  struct Case {
    ItemSpec item;
    const char* factor;
    int k;
    const char* expected;
  } cases[] = {
      {{.pro = "5000"}, "2", field::Pro, "10000"},  // whole, wider than 4
      {{.pro = "5000.4"}, "2", field::Pro, "10000"},
      {{.qua = "500"}, "2", field::Qua, "1000"},    // whole, wider than 3
      {{.fib = "999"}, "2", field::Fib, "1998"},
      {{.cals = "5000"}, "2", field::Cals, "10000"},  // never cut
      {{.sod = "6000"}, "2", field::Sod, "12000"},
      {{.item = "Exercise", .cals = "600"}, "2", field::Cals, "-1200"},  // five characters
  };
  for (const Case& c : cases) {
    ValueWarning warning;
    ItemFields f = SplitItemLine(ScaleItemLine(ItemLine(c.item), c.factor, warning));
    EXPECT_EQ(f[c.k], c.expected) << "field " << c.k + 1;
    EXPECT_TRUE(warning.raised) << "field " << c.k + 1;
  }
}

TEST(ScaleItemLine, MalformedLinesScaleWhatIsThere) {
  ValueWarning warning;
  std::string full = ItemLine({.item = "Bread", .cals = "70", .pro = "2"});
  // The cut falls just before the PRO marker, so calories are the last field present. The missing
  // protein reads as 0 and comes back as "0", not as an empty field.
  std::string cut = full.substr(0, full.find('\x80'));  // ends after CALS
  ItemFields f = SplitItemLine(ScaleItemLine(cut, "2", warning));
  EXPECT_EQ(f[field::Item], "Bread");
  EXPECT_EQ(f[field::Cals], "140");
  EXPECT_EQ(f[field::Pro], "0");
  // A line without any marker becomes an empty item of zeroes.
  f = SplitItemLine(ScaleItemLine("no markers", "2", warning));
  EXPECT_EQ(f[field::Item], "");
  EXPECT_EQ(f[field::Cals], "0");
}

}  // namespace
}  // namespace velt
