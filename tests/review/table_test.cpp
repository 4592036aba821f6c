// dayreview through the headless machine: the refusal, the load rules, the
// pages and the bar, the row layout, editing a row, the save and the switch
// back to v302.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dayrecord.h"
#include "filefault.h"
#include "scenario.h"
#include "velt/lib/dates.h"
#include "velt/lib/files.h"
#include "velt/lib/input.h"
#include "velt/lib/text.h"

namespace velt::testing {
namespace {

constexpr int kBarAttr = 112;  // MakeAttr(0, 7)
constexpr unsigned char kCtrlEnd = 117;

// A day record as it stands in the file, byte for byte.
std::string Rec(const std::string& date, const std::string& weight, const std::string& excal = "-300",
                const std::string& cals = "1850", const std::string& pro = "75", const std::string& crb = "210",
                const std::string& fat = "62", const std::string& chl = "280", const std::string& na = "2400",
                const std::string& pot = "3100", const std::string& fib = "22") {
  return DayRecordBytes({date, weight, excal, cals, pro, crb, fat, chl, na, pot, fib});
}

// Record number i of a long file: its own date, and 1000 + i as its food
// calories so the screen shows which record a row holds.
std::string Numbered(int i) {
  return Rec(ToStoredDate(FormatDate(2448989 + i, DateForm::Shown)), "150", "0", std::to_string(1000 + i));
}

std::vector<std::string> UserFile(int records, int first = 1) {
  std::vector<std::string> lines = {"V3.0"};
  for (int i = first; i < first + records; ++i) lines.push_back(Numbered(i));
  return lines;
}

// What v302 leaves before it starts dayreview.
void HandOverTo(Scenario& s, const std::string& videoMode = "CGA Color") {
  s.WriteFile("temp1.dat", {"ANNA", " 11", videoMode, "12/21/93", "NONE", "3.02b", "2"});
}

std::vector<std::string> RunReview(Scenario& s) { return s.Run("dayreview", {}, "v302"); }

// Table row k (1..22) as drawn from column 7.
std::string TableRow(const Scenario& s, int k) { return s.Text(k + 1, 7, 69); }

// The table row under the bar, 0 when no row is highlighted.
int BarRow(const Scenario& s) {
  for (int k = 1; k <= 22; ++k)
    if (s.Attr(k + 1, 2) == kBarAttr && s.Attr(k + 1, 79) == kBarAttr) return k;
  return 0;
}

// The record number shown under the bar (pound mode: food calories in
// columns 28..34).
int RecordAtBar(const Scenario& s) {
  int k = BarRow(s);
  return k == 0 ? 0 : static_cast<int>(NumericValue(s.Text(k + 1, 28, 7))) - 1000;
}

// Replaces the text of the field being edited and accepts it.
void Type(Scenario& s, const std::string& text) { s.Scan(kCtrlEnd).Press(text).Enter(); }
void AcceptFields(Scenario& s, int n) {
  for (int i = 0; i < n; ++i) s.Enter();
}

// ---- start -------------------------------------------------------------------

TEST(DayreviewStart, RefusesWithoutHandOverFile) {
  Scenario s;
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150")});
  s.Then([&] {
    EXPECT_EQ(s.FindRow("This program is called by"), 7) << s.Dump();
    EXPECT_EQ(s.FindRow("VELTRAM Rev 3.0 and will not"), 8);
    EXPECT_EQ(s.FindRow("function independently."), 9);
    EXPECT_EQ(s.FindRow("[ Press any key to exit ]"), 11);
    EXPECT_FALSE(s.machine.cursorVisible);
  });
  s.Press("x");
  std::vector<std::string> ran = s.Run("dayreview");
  EXPECT_EQ(ran, std::vector<std::string>{"dayreview"});
  EXPECT_EQ(s.lastExitCode, 0);
  EXPECT_TRUE(s.machine.started.empty());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(s.Attr(12, 40), 7);
  EXPECT_FALSE(s.Exists("temp1.dat"));
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/21", "150")}));
}

TEST(DayreviewStart, MissingUserFileShowsAnEmptyTableAndWritesNothing) {
  Scenario s;
  HandOverTo(s);
  s.Then([&] {
    EXPECT_EQ(s.Char(1, 1), 201) << s.Dump();
    EXPECT_NE(s.Row(1).find("DATE     WT   EXCAL"), std::string::npos);
    EXPECT_NE(s.Row(24).find("<END> = latest data"), std::string::npos);
    EXPECT_EQ(TableRow(s, 1), std::string(69, ' '));
    EXPECT_EQ(BarRow(s), 1);
  });
  // No records: the bar stays on row 1 whatever moves it, and there is no
  // line to edit (an edited row could never be saved).
  s.Scan(keys::End).Scan(keys::Down).Scan(keys::PgDn).Enter().Press("123");
  s.Then([&] {
    EXPECT_EQ(BarRow(s), 1) << s.Dump();
    EXPECT_EQ(TableRow(s, 1), std::string(69, ' '));
    EXPECT_FALSE(s.machine.cursorVisible);
  });
  s.Esc();
  RunReview(s);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_FALSE(s.Exists("ANNA.VLT"));
  EXPECT_TRUE(s.Exists("temp1.dat"));
}

// Line 1 empty: the "no data" message, temp1.dat is removed and v302
// starts; the user data file goes only when it holds no text at all.
TEST(DayreviewStart, EmptyRevisionLine) {
  struct Case {
    const char* name;
    std::string bytes;
    bool fileStays;
  };
  const std::vector<Case> cases = {
      {"only empty lines", "\r\n\r\n", false},
      {"records under an empty line 1", "\r\n" + Rec("93/12/21", "150") + "\r\n", true},
      {"a stray text line", "\r\nnotes\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    HandOverTo(s);
    s.WriteRaw("ANNA.VLT", c.bytes);
    s.Then([&] {
      EXPECT_EQ(s.FindRow("There is no data stored for"), 7) << s.Dump();
      EXPECT_EQ(s.FindRow("you in your ANNA.VLT file."), 8);
      EXPECT_EQ(s.FindRow("[ Press any key to exit ]"), 10);
    });
    s.Press(" ");
    RunReview(s);
    EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
    EXPECT_FALSE(s.Exists("temp1.dat"));
    EXPECT_EQ(s.Exists("ANNA.VLT"), c.fileStays);
    if (c.fileStays) {
      EXPECT_EQ(s.ReadRaw("ANNA.VLT"), c.bytes);
    }
  }
}

// The table holds every record, past the 400 slots it once had: Home is
// the oldest, End the latest, and the save writes them all back.  The file
// changes only with the save.
TEST(DayreviewLoad, RecordTableHoldsTheWholeFile) {
  struct Case {
    int records;
    int kept;
    int first;  // the oldest record in the table
  };
  for (const Case& c : std::vector<Case>{{399, 399, 1}, {400, 400, 1}, {450, 450, 1}, {600, 600, 1}}) {
    SCOPED_TRACE(c.records);
    Scenario s;
    HandOverTo(s);
    std::vector<std::string> file = UserFile(c.records);
    file[0] = "V3.0,1,2,150,93/01/01,5,6,7,8";
    s.WriteFile("ANNA.VLT", file);
    std::string before = s.ReadRaw("ANNA.VLT");
    s.Then([&] {
      EXPECT_EQ(RecordAtBar(s), c.first) << s.Dump();
      EXPECT_EQ(s.ReadRaw("ANNA.VLT"), before);
    });
    s.Scan(keys::End);
    s.Then([&] {
      EXPECT_EQ(RecordAtBar(s), c.records) << s.Dump();
      EXPECT_EQ(BarRow(s), (c.kept - 1) % 22 + 1);
    });
    s.Esc();
    RunReview(s);
    std::vector<std::string> saved = s.Lines("ANNA.VLT");
    ASSERT_EQ(saved.size(), static_cast<size_t>(c.kept + 1));
    EXPECT_EQ(saved[0], file[0]);
    EXPECT_EQ(saved[1], Numbered(c.first));
    EXPECT_EQ(saved.back(), Numbered(c.records));
  }
}

// 400 days to 03/26/00, stored 2000 first as the tidy pass sorts them: the
// table holds all of them, in the file's order, and the save keeps them.
TEST(DayreviewLoad, AHistoryAcrossTheCenturyIsKeptWhole) {
  Scenario s;
  HandOverTo(s);
  std::vector<std::string> records;
  const long last = DayNumber("03/26/00");
  for (long n = last - 399; n <= last; ++n) records.push_back(Rec(ToStoredDate(FormatDate(n, DateForm::Shown)), "150"));
  std::vector<std::string> file = records;
  std::sort(file.begin(), file.end());
  file.insert(file.begin(), "V3.0,1,2,150,93/01/01,5,6,7,8");
  s.WriteFile("ANNA.VLT", file);
  s.Then([&] { EXPECT_EQ(TableRow(s, 1).substr(0, 8), "01/01/00") << s.Dump(); });
  s.Esc();
  RunReview(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), file);
}

// ---- the bar -----------------------------------------------------------------

TEST(DayreviewTable, BarMoves) {
  using namespace keys;
  struct Case {
    const char* name;
    int records;
    std::vector<unsigned char> scans;
    int record;  // under the bar afterwards
    int row;
  };
  const std::vector<Case> cases = {
      {"End with 45 records goes to page 3, row 1", 45, {End}, 45, 1},
      {"Down on the last row of 45 does not move", 45, {End, Down}, 45, 1},
      {"End with 44 records goes to page 2, row 22", 44, {End}, 44, 22},
      {"Down on the last row of 44 does not move", 44, {End, Down}, 44, 22},
      {"PgDn on row 5 goes to row 22", 45, {Down, Down, Down, Down, PgDn}, 22, 22},
      {"a second PgDn shows page 2, row 1", 45, {Down, Down, Down, Down, PgDn, PgDn}, 23, 1},
      {"PgDn on the last row of the last page stays", 45, {End, PgDn}, 45, 1},
      {"Up on row 1 of page 2 shows page 1, row 22", 45, {PgDn, PgDn, Up}, 22, 22},
      {"Up on row 1 of page 1 does not move", 45, {Up}, 1, 1},
      {"Down past row 22 shows the next page", 45, {PgDn, Down}, 23, 1},
      {"PgUp goes to row 1 of the page", 45, {PgDn, PgDn, Down, Down, PgUp}, 23, 1},
      {"PgUp on row 1 shows the previous page, row 22", 45, {PgDn, PgDn, PgUp}, 22, 22},
      {"PgUp on row 1 of page 1 stays", 45, {PgUp}, 1, 1},
      {"Home goes to page 1, row 1", 45, {End, Home}, 1, 1},
      {"End with 5 records stays on page 1", 5, {End}, 5, 5},
      {"Down on the last of 5 does not move", 5, {End, Down}, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    HandOverTo(s);
    s.WriteFile("ANNA.VLT", UserFile(c.records));
    for (unsigned char scan : c.scans) s.Scan(scan);
    s.Then([&] {
      EXPECT_EQ(BarRow(s), c.row) << s.Dump();
      EXPECT_EQ(RecordAtBar(s), c.record);
    });
    s.Esc();
    RunReview(s);
  }
}

// The file keeps its records in the byte order of their yy/mm/dd dates, so
// a history from 1999 into 2000 holds the 2000 days first.  End goes to the
// latest day all the same; the rows stay in the file's order.
TEST(DayreviewTable, EndGoesToTheLatestDayOfAHistoryAcrossTheCentury) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("00/01/01", "150", "0", "1001"), Rec("00/02/29", "149", "0", "1002"),
                           Rec("99/12/30", "152", "0", "1003"), Rec("99/12/31", "151", "0", "1004")});
  s.Scan(keys::End).Then([&] {
    EXPECT_EQ(BarRow(s), 2) << s.Dump();
    EXPECT_EQ(TableRow(s, 2).substr(0, 8), "02/29/00") << s.Dump();
    EXPECT_EQ(TableRow(s, 4).substr(0, 8), "12/31/99") << s.Dump();
  });
  s.Scan(keys::Home).Scan(keys::End).Then([&] { EXPECT_EQ(BarRow(s), 2) << s.Dump(); });
  s.Esc();
  RunReview(s);
}

// With a mouse: a push down moves the bar, the left button opens the line
// (and accepts its fields), the right button leaves the table.
TEST(DayreviewTable, Mouse) {
  Scenario s;
  s.machine.mousePresent = true;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150"), Rec("93/12/22", "148.5")});
  s.Mouse(0, 13, 40);
  s.Then([&] { EXPECT_EQ(BarRow(s), 2) << s.Dump(); });
  // Each click is followed by its release, which the key reader takes up.
  for (int i = 0; i < 12; ++i) s.Mouse(1).Mouse(0);
  s.Then([&] { EXPECT_FALSE(s.machine.cursorVisible) << s.Dump(); });
  s.Mouse(2).Mouse(0);
  RunReview(s);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/21", "150"), Rec("93/12/22", "148")}));
}

TEST(DayreviewTable, LastPageShowsOnlyItsRowsAndLettersDoNotMove) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", UserFile(45));
  // Capital letters carrying the cursor keys' codes are ordinary keys here.
  s.Press("PHQ");
  s.Then([&] { EXPECT_EQ(RecordAtBar(s), 1) << s.Dump(); });
  s.Scan(keys::End);
  s.Then([&] {
    EXPECT_EQ(TableRow(s, 1).substr(0, 8), "02/15/93") << s.Dump();  // record 45: 15 February 1993
    for (int k = 2; k <= 22; ++k) EXPECT_EQ(TableRow(s, k), std::string(69, ' ')) << "row " << k;
  });
  s.Esc();
  RunReview(s);
}

// ---- row layout ----------------------------------------------------------------

TEST(DayreviewTable, RowLayoutPoundMode) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "149.6"),
                           Rec("93/12/22", "150", "0", "12345678"),  // too wide: the overflow mark
                           Rec("93/12/23", "150", "0", "1", "2", "3", "4", "5", "6", "7", std::string(20, '9'))});
  s.Then([&] {
    EXPECT_EQ(TableRow(s, 1), std::string("12/21/93") + "  149" + "    -300" + "   1850" + "    75" + "   210" +
                                  "    62" + "   280" + "  2400" + "  3100" + "   22")
        << s.Dump();
    EXPECT_EQ(s.Text(2, 1, 6), "\xBA     ");
    EXPECT_EQ(s.Text(2, 76, 5), "    \xBA");
    // A value too wide for its column shows the overflow mark in the
    // column; the rest of the row keeps its columns.
    EXPECT_EQ(s.Text(3, 7, 69), std::string("12/22/93") + "  150" + "       0" + "*******" + "    75" + "   210" +
                                    "    62" + "   280" + "  2400" + "  3100" + "   22");
    EXPECT_EQ(s.Text(4, 7, 69), std::string("12/23/93") + "  150" + "       0" + "      1" + "     2" + "     3" +
                                    "     4" + "     5" + "     6" + "     7" + "*****");
    EXPECT_EQ(s.Char(4, 80), 186);
    EXPECT_EQ(s.Text(5, 1, 6), "\xBA     ");
    // The bar covers the inside of row 1; the other rows keep the window's colours.
    for (int c = 2; c <= 79; ++c) EXPECT_EQ(s.Attr(2, c), kBarAttr) << c;
    EXPECT_EQ(s.Attr(2, 1), 48);  // (F0, B3): black on cyan
    EXPECT_EQ(s.Attr(3, 10), 48);
  });
  s.Esc();
  RunReview(s);
}

TEST(DayreviewTable, RowLayoutKilogramMode) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("kgx.dat", {"x"});
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150"), Rec("93/12/22", "149.6"), Rec("93/12/23", "219.9")});
  s.Then([&] {
    EXPECT_EQ(TableRow(s, 1), std::string("12/21/93") + "  68.2" + "   -300" + "   1850" + "    75" + "   210" +
                                  "    62" + "   280" + "  2400" + "  3100" + "   22")
        << s.Dump();
    EXPECT_EQ(TableRow(s, 2).substr(8, 6), "  68.0");
    EXPECT_EQ(TableRow(s, 3).substr(8, 6), " 100.0");
  });
  s.Esc();
  RunReview(s);
}

TEST(DayreviewTable, MonochromeTableUsesItsOwnForeground) {
  for (const char* mode : {"Monochrome", "VGA Monochrome"}) {
    SCOPED_TRACE(mode);
    Scenario s;
    HandOverTo(s, mode);
    s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150"), Rec("93/12/22", "151")});
    s.Then([&] {
      EXPECT_EQ(s.Attr(3, 7), 7) << s.Dump();  // FgColor[0] = 7 over BgColor[3] = 0
      EXPECT_EQ(s.Attr(1, 1), 7);
    });
    s.Enter();
    s.Then([&] { EXPECT_EQ(s.Attr(2, 7), 112); });  // editing in (F7, B1): 0 over 7
    s.Esc().Esc();
    RunReview(s);
  }
}

// An empty line hides the rest of its page and is dropped by the save.
TEST(DayreviewTable, EmptyLineHidesTheRestOfItsPage) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150"), "", Rec("93/12/23", "152"), Rec("93/12/24", "153")});
  s.Then([&] {
    EXPECT_EQ(TableRow(s, 1).substr(0, 8), "12/21/93") << s.Dump();
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(TableRow(s, k), std::string(69, ' ')) << k;
  });
  // The bar still reaches row 3; opening it shows that row's own record,
  // and accepting every field keeps it whole.
  s.Scan(keys::Down).Scan(keys::Down).Enter();
  s.Then([&] { EXPECT_EQ(s.Text(4, 7, 8), "12/23/93") << s.Dump(); });
  AcceptFields(s, 11);
  s.Esc();
  RunReview(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/21", "150"), Rec("93/12/23", "152"),
                                                           Rec("93/12/24", "153")}));
}

// ---- editing ------------------------------------------------------------------

TEST(DayreviewEdit, UntouchedLineWritesWholePounds) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/20", "148.2"), Rec("93/12/21", "149.6")});
  s.Scan(keys::Down).Enter();
  s.Then([&] {
    // Fields are edited in (F7, B1), yellow on blue, at their own columns.
    EXPECT_EQ(s.Attr(3, 7), 30) << s.Dump();
    EXPECT_TRUE(s.machine.cursorVisible);
    EXPECT_EQ(s.machine.cursorRow, 3);
    EXPECT_EQ(s.machine.cursorCol, 7);
  });
  s.Enter();
  s.Then([&] {
    EXPECT_EQ(s.Text(3, 17, 3), "149");
    EXPECT_EQ(s.machine.cursorCol, 17);
  });
  AcceptFields(s, 10);
  s.Then([&] {
    EXPECT_EQ(BarRow(s), 2) << s.Dump();  // the bar stays on the edited line
    EXPECT_FALSE(s.machine.cursorVisible);
  });
  s.Esc();
  RunReview(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/20", "148.2"), Rec("93/12/21", "149")}));
}

TEST(DayreviewEdit, TypedFieldsAndEscInTheMiddle) {
  struct Case {
    const char* name;
    std::function<void(Scenario&)> keys;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"every field typed",
       [](Scenario& s) {
         for (const char* v : {"12/25/93", "152", "-250", "2100", "80", "250", "70", "300", "2500", "3200", "30"})
           Type(s, v);
       },
       Rec("93/12/25", "152", "-250", "2100", "80", "250", "70", "300", "2500", "3200", "30")},
      {"Esc in the exercise field",
       [](Scenario& s) {
         Type(s, "12/25/93");
         Type(s, "155");
         s.Scan(kCtrlEnd).Press("999").Esc();
       },
       Rec("93/12/25", "155")},
      {"Esc in the date field",
       [](Scenario& s) { s.Press("01/01/9").Esc(); },
       Rec("93/12/21", "149")},
      {"blanks typed into a value are removed",
       [](Scenario& s) {
         s.Enter().Enter();
         Type(s, "- 1 0");
         s.Esc();
       },
       Rec("93/12/21", "149", "-10")},
      {"text that is not a number is kept",
       [](Scenario& s) {
         s.Enter().Enter().Enter();
         Type(s, "lots");
         s.Esc();
       },
       Rec("93/12/21", "149", "-300", "lots")},
      {"typing stops at the field's width",
       [](Scenario& s) {
         s.Enter();
         s.Scan(kCtrlEnd).Press("12345").Enter();
         s.Esc();
       },
       Rec("93/12/21", "123")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    HandOverTo(s);
    s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "149.6")});
    s.Enter();
    c.keys(s);
    s.Then([&] { EXPECT_FALSE(s.machine.cursorVisible) << "the row is still being edited\n" << s.Dump(); });
    s.Esc();
    RunReview(s);
    EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", c.stored}));
  }
}

// The stored date is yy/mm/dd, shown mm/dd/yy; an untouched date goes back
// exactly as it was, also for the years 00 to 31; a date of another length
// stays as typed; an erased date drops the day from the file.
TEST(DayreviewEdit, Dates) {
  struct Case {
    const char* name;
    std::string stored;
    std::string shown;
    const char* typed;  // nullptr: accepted as shown
    std::vector<std::string> file;
  };
  const std::vector<Case> cases = {
      {"untouched", "93/12/21", "12/21/93", nullptr, {"V3.0", Rec("93/12/21", "150")}},
      {"untouched, year 26", "26/12/22", "12/22/26", nullptr, {"V3.0", Rec("26/12/22", "150")}},
      {"untouched, year 05", "05/01/12", "01/12/05", nullptr, {"V3.0", Rec("05/01/12", "150")}},
      {"typed, year 05", "93/12/21", "12/21/93", "12/22/05", {"V3.0", Rec("05/12/22", "150")}},
      {"typed, leap day of 2000", "99/12/31", "12/31/99", "02/29/00", {"V3.0", Rec("00/02/29", "150")}},
      {"stored of another length, untouched", "94/1/5", "94/1/5", nullptr, {"V3.0", Rec("94/1/5", "150")}},
      {"stored as no day, untouched", "26/13/45", "26/13/45", nullptr, {"V3.0", Rec("26/13/45", "150")}},
      // Dates whose digits show their form are never turned over.
      {"stored in the old form, untouched", "12/01/93", "12/01/93", nullptr, {"V3.0", Rec("93/12/01", "150")}},
      {"erased", "93/12/21", "12/21/93", "", {"V3.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    HandOverTo(s);
    s.WriteFile("ANNA.VLT", {"V3.0", Rec(c.stored, "150")});
    s.Then([&] { EXPECT_EQ(TableRow(s, 1).substr(0, c.shown.size()), c.shown) << s.Dump(); });
    s.Enter();
    if (c.typed)
      Type(s, c.typed);
    else
      s.Enter();
    AcceptFields(s, 10);
    s.Esc();
    RunReview(s);
    EXPECT_EQ(s.Lines("ANNA.VLT"), c.file);
  }
}

// A typed date that is no day of the calendar as mm/dd/yy is refused with
// one line; the row keeps its date and the date field is offered again.
// Esc there leaves the row with its date.
TEST(DayreviewEdit, TypedDatesThatAreNoDayAreRefused) {
  for (const char* typed : {"13/45/26", "02/30/26", "1/5/94", "93/12/09", "/12/21", "12/21/9"}) {
    SCOPED_TRACE(typed);
    Scenario s;
    HandOverTo(s);
    s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "150")});
    s.Enter();
    s.Scan(kCtrlEnd).Press(typed).Then([&] { EXPECT_FALSE(s.ScreenHas("Please type a date")) << s.Dump(); }).Enter();
    s.Then([&] {
      EXPECT_TRUE(s.ScreenHas("Please type a date as mm/dd/yy")) << s.Dump();
      EXPECT_EQ(TableRow(s, 1).substr(0, 8), "12/21/93") << s.Dump();
    });
    // Offered again: typed once more, then the rest accepted.
    Type(s, "12/22/93");
    s.Then([&] { EXPECT_FALSE(s.ScreenHas("Please type a date")) << s.Dump(); });
    AcceptFields(s, 10);
    // And a refusal left with Esc keeps the date.
    s.Enter().Scan(kCtrlEnd).Press(typed).Enter().Esc();
    s.Esc();
    RunReview(s);
    EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/22", "150")}));
  }
}

// Kilogram mode: the weight is edited in kilograms and stored in pounds
// once the weight field was reached; before it the pounds stay.
// A weight whose kilograms the user did not change keeps its value: 100 lb
// shows as 45.5 kg, and 45.5 kg would come back as 100.1 lb.
TEST(DayreviewEdit, KilogramMode) {
  struct Case {
    const char* name;
    std::function<void(Scenario&)> keys;  // from the date field on
    std::string pounds;
    std::string stored = "150";
  };
  const std::vector<Case> cases = {
      {"accepted unchanged",
       [](Scenario& s) {
         s.Enter();
         s.Then([&s] {
           EXPECT_EQ(s.Text(2, 16, 5), " 68.2") << s.Dump();
           EXPECT_EQ(s.machine.cursorCol, 16);
         });
         AcceptFields(s, 10);
       },
       "150.0"},
      {"100 lb accepted unchanged", [](Scenario& s) { AcceptFields(s, 11); }, "100", "100"},
      {"100 lb, Esc in the weight field", [](Scenario& s) { s.Enter().Esc(); }, "100", "100"},
      {"100 lb, its kilograms typed again", [](Scenario& s) { s.Enter(); Type(s, "45.5"); s.Esc(); }, "100", "100"},
      {"100 lb, typed 45.4", [](Scenario& s) { s.Enter(); Type(s, "45.4"); s.Esc(); }, "99.9", "100"},
      {"typed 68.0",
       [](Scenario& s) {
         s.Enter();
         Type(s, "68.0");
         AcceptFields(s, 9);
       },
       "149.6"},
      {"Esc in the weight field", [](Scenario& s) { s.Enter().Esc(); }, "150.0"},
      {"Esc before the weight field", [](Scenario& s) { s.Esc(); }, "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    HandOverTo(s);
    s.WriteFile("kgx.dat", {"x"});
    s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", c.stored)});
    s.Enter();
    c.keys(s);
    s.Esc();
    RunReview(s);
    EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/21", c.pounds)}));
  }
}

// ---- save ---------------------------------------------------------------------

TEST(DayreviewSave, KeepsOrderAndDropsEmptyAndErasedLines) {
  Scenario s;
  HandOverTo(s);
  std::string revision = "V3.0, 1,2,150,93/01/01,5,6,7,8";
  std::string spaced = Byte(0x01) + "93/12/22" + Byte(0x03) + " 150\t" + Rec("", "").substr(2);
  s.WriteFile("ANNA.VLT", {revision, Rec("93/12/23", "150"), "", Rec("93/12/21", "149"),
                           Byte(0x01) + "/93/12/21" + Rec("", "150").substr(1), Rec("", "150"), spaced,
                           "some notes", Rec("93/12/23", "151")});
  s.Esc();
  RunReview(s);
  EXPECT_EQ(s.Lines("ANNA.VLT"),
            (std::vector<std::string>{revision, Rec("93/12/23", "150"), Rec("93/12/21", "149"),
                                      Byte(0x01) + "93/12/22" + Byte(0x03) + "150" + Rec("", "").substr(2),
                                      "somenotes", Rec("93/12/23", "151")}));
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_TRUE(s.Exists("temp1.dat"));
}

TEST(DayreviewSave, FailedSaveShowsTheErrorScreenAndKeepsTheFile) {
  Scenario s;
  HandOverTo(s);
  s.WriteFile("ANNA.VLT", UserFile(30));
  std::string before = s.ReadRaw("ANNA.VLT");
  s.Enter();
  Type(s, "01/01/93");
  s.Esc();
  s.Esc();  // leave the table: the save meets a full disk
  s.Then([&] {
    EXPECT_EQ(s.Row(1).substr(0, 21), "Error # 61 in line 0.") << s.Dump();
    EXPECT_EQ(s.Row(2).substr(0, 9), "Disk full");
    EXPECT_EQ(s.Row(10).substr(0, 23), "press any key to return");
  });
  s.Press("x");
  InjectFileFault(0);
  RunReview(s);
  InjectFileFault(-1);
  EXPECT_EQ(s.machine.started, std::vector<std::string>{"v302.exe"});
  EXPECT_EQ(s.ReadRaw("ANNA.VLT"), before);
  EXPECT_FALSE(s.Exists(".ANNA.VLT.new"));
}

// ---- the switches --------------------------------------------------------------

// v302's main menu starts dayreview with "r"; the table opens over v302's
// screen; Esc saves and v302 comes back on item 2.
TEST(DayreviewSwitch, FromTheMainMenuAndBack) {
  Scenario s;
  s.WriteFile("temp1.dat", {"ANNA", " 11", "CGA Color", "12/21/93", "NONE", "3.02b", "2"});
  s.WriteFile("ANNA.VLT", {"V3.0", Rec("93/12/21", "149.6")});
  int backdropChar = 0, backdropAttr = 0;
  s.Then([&] {
    backdropChar = s.Char(25, 1);
    backdropAttr = s.Attr(25, 1);
    EXPECT_FALSE(backdropChar == ' ' && backdropAttr == 7) << "v302 left a cleared row 25\n" << s.Dump();
    EXPECT_EQ(s.Attr(10, 18), kBarAttr) << s.Dump();
  });
  s.Press("r");
  s.Then([&] {
    EXPECT_EQ(s.Char(1, 1), 201) << s.Dump();
    EXPECT_EQ(TableRow(s, 1).substr(0, 13), "12/21/93  149");
    // Row 25 still holds what v302 left: the table opened over its screen.
    EXPECT_EQ(s.Char(25, 1), backdropChar);
    EXPECT_EQ(s.Attr(25, 1), backdropAttr);
    EXPECT_EQ(s.Lines("temp1.dat").size(), 7u);
  });
  s.Enter();
  AcceptFields(s, 11);
  s.Esc();
  s.Then([&] {
    for (int c = 18; c <= 62; ++c) EXPECT_EQ(s.Attr(10, c), kBarAttr) << "column " << c << "\n" << s.Dump();
    EXPECT_NE(s.Row(10).find("R  Revise weight & food value data"), std::string::npos);
  });
  s.Esc();
  std::vector<std::string> ran = s.Run("v302");
  EXPECT_EQ(ran, (std::vector<std::string>{"v302", "dayreview", "v302"}));
  EXPECT_EQ(s.machine.started, (std::vector<std::string>{"dayreview.exe", "v302.exe"}));
  EXPECT_EQ(s.Lines("ANNA.VLT"), (std::vector<std::string>{"V3.0", Rec("93/12/21", "149")}));
}

}  // namespace
}  // namespace velt::testing
