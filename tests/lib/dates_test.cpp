#include <gtest/gtest.h>

#include "velt/headless/headless.h"
#include "velt/lib/dates.h"
#include "velt/lib/windows.h"

namespace velt {
namespace {

TEST(DatesTest, DayNumberOfKnownDates) {
  EXPECT_EQ(DayNumber("01/01/93"), 2448989);
  EXPECT_EQ(DayNumber("12/21/93"), 2449343);
  // Every form the reader takes gives the same day.
  for (const char* d : {"12/21/1993", "21-DEC-93", "21-dec-1993", "21-Dec-93", "122193", "12211993"})
    EXPECT_EQ(DayNumber(d), 2449343) << d;
}

// Two-digit years 00..68 are 20yy, 69..99 are 19yy, in every reader and
// every form that writes four digits.
TEST(DatesTest, TheCenturyOfATwoDigitYear) {
  struct Case {
    const char* typed;
    long year;
    const char* longForm;  // DateForm::ShownLong
  } cases[] = {
      {"01/01/00", 2000, "01/01/2000"}, {"01/01/05", 2005, "01/01/2005"}, {"12/24/26", 2026, "12/24/2026"},
      {"12/31/68", 2068, "12/31/2068"}, {"01/01/69", 1969, "01/01/1969"}, {"12/31/99", 1999, "12/31/1999"},
      {"02/29/00", 2000, "02/29/2000"},  // 2000 was a leap year
  };
  for (const Case& c : cases) {
    std::string yy = std::string(c.typed).substr(6, 2);
    EXPECT_EQ(FullYear(std::stol(yy)), c.year) << c.typed;
    long n = DayNumber(c.typed);
    EXPECT_EQ(n, DayNumber(std::string(c.typed).substr(0, 6) + std::to_string(c.year))) << c.typed;
    EXPECT_EQ(FormatDate(n, DateForm::ShownLong), c.longForm) << c.typed;
    EXPECT_EQ(FormatDate(n, DateForm::Shown), c.typed);
    EXPECT_TRUE(IsCalendarDate(c.typed)) << c.typed;
  }
  // The other readers agree.
  for (const char* d : {"122426", "24-DEC-26", "24-dec-2026", "12242026"})
    EXPECT_EQ(DayNumber(d), DayNumber("12/24/26")) << d;
  EXPECT_EQ(FormatDate(DayNumber("02/29/00") + 1, DateForm::Shown), "03/01/00");
  EXPECT_FALSE(IsCalendarDate("02/29/26"));
  // Four digits stay as written.
  EXPECT_EQ(FormatDate(DayNumber("01/01/1905"), DateForm::ShownLong), "01/01/1905");

  // Every form of 24 December 2026.
  const long n = DayNumber("12/24/26");
  const char* forms[] = {"12/24/26",    "12/24/2026", "122426",   "12242026",          "24-Dec-26",
                         "24-Dec-2026", "261224",     "20261224", "December 24, 2026", "24 December, 2026"};
  for (int form = 0; form <= 9; ++form)
    EXPECT_EQ(FormatDate(n, static_cast<DateForm>(form)), forms[form]) << form;
  EXPECT_EQ(IsoDate(n), "2026-12-24");
  EXPECT_EQ(IsoDate(DayNumber("12/31/99")), "1999-12-31");
  EXPECT_EQ(IsoDate(-1), "");
  EXPECT_EQ(CalendarDayNumber(CalendarDate{2026, 12, 24}), n);

  // One-day steps both ways across the century, and day numbers in time
  // order across it.
  EXPECT_EQ(DayNumber("01/01/00"), DayNumber("12/31/99") + 1);
  EXPECT_LT(DayNumber("01/01/69"), DayNumber("12/31/68"));  // 1969 comes before 2068
  std::string d = "12/31/99";
  StepDate(1, d);
  EXPECT_EQ(d, "01/01/00");
  StepDate(2, d);
  EXPECT_EQ(d, "12/31/99");
  d = "02/28/00";
  StepDate(1, d);
  EXPECT_EQ(d, "02/29/00");
}

TEST(DatesTest, StoredDatesAsDayNumbers) {
  EXPECT_EQ(StoredDayNumber("26/12/24"), DayNumber("12/24/26"));
  EXPECT_EQ(StoredDayNumber("00/02/29"), DayNumber("02/29/00"));
  EXPECT_EQ(StoredDayNumber("99/12/31") + 1, StoredDayNumber("00/01/01"));
  for (const char* d : {"26/13/45", "26/02/29", "26/12/00", "12/24/2", "26-12-24", "", "ab/cd/ef", "26/12/24 "})
    EXPECT_EQ(StoredDayNumber(d), -1) << '"' << d << '"';
}

// The one rule of every typed date: a day of the calendar as mm/dd/yy.
TEST(DatesTest, TypedDates) {
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"12/24/26", true},   {"02/29/00", true},    {"12/31/99", true},  {"01/01/69", true},
      {"13/45/26", false},  {"02/30/26", false},   {"02/29/26", false}, {"00/10/26", false},
      {"12/00/26", false},  {"1/2/26", false},     {"12/24/2026", false}, {"12-24-26", false},
      {"ab/cd/ef", false},  {"", false},           {"12/24/26 ", false}, {"122426", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCalendarDate(c.typed), c.accepted) << '"' << c.typed << '"';
    EXPECT_EQ(DateEntryProblem(c.typed), c.accepted ? "" : "Please type a date as mm/dd/yy") << c.typed;
  }
  EXPECT_TRUE(HasDateShape("13/45/26"));
  EXPECT_FALSE(HasDateShape("1/45/266"));
}

TEST(DatesTest, OutOfRangePartsCountOnOrFail) {
  // A day past the month's end counts on into the next month.
  EXPECT_EQ(DayNumber("02/30/93"), DayNumber("03/02/93"));
  EXPECT_EQ(DayNumber("13/01/93"), DayNumber("01/01/94"));
  for (const char* d : {"00/10/93", "12/00/93", "21-XYZ-93", "", "ab/cd/ef", "21-", "/"})
    EXPECT_EQ(DayNumber(d), -1) << '"' << d << '"';
  // A text of many digits is not a date, and reading it is safe.
  EXPECT_EQ(FormatDate(DayNumber("99999999999999999999999999"), DateForm::Shown), "ERROR");
  EXPECT_EQ(FormatDate(DayNumber("12/21/99999999999999999999"), DateForm::Shown), "ERROR");
}

TEST(DatesTest, FormatDateForms) {
  const long n = 2449343;  // 21 December 1993
  const char* expected[] = {"12/21/93",    "12/21/1993", "122193",   "12211993",          "21-Dec-93",
                            "21-Dec-1993", "931221",     "19931221", "December 21, 1993", "21 December, 1993"};
  for (int form = 0; form <= 9; ++form)
    EXPECT_EQ(FormatDate(n, static_cast<DateForm>(form)), expected[form]) << form;
  EXPECT_EQ(FormatDate(n, static_cast<DateForm>(10)), "ERROR");
  EXPECT_EQ(FormatDate(n, static_cast<DateForm>(-1)), "ERROR");
  // The day without its leading zero in the long forms.
  EXPECT_EQ(FormatDate(DayNumber("03/05/93"), DateForm::Written), "March 5, 1993");
  EXPECT_EQ(FormatDate(DayNumber("03/05/93"), DateForm::WrittenDayFirst), "5 March, 1993");
}

TEST(DatesTest, FormatDateRange) {
  EXPECT_EQ(FormatDate(1721426, DateForm::ShownLong), "01/01/0001");
  EXPECT_EQ(FormatDate(1721425, DateForm::ShownLong), "ERROR");
  EXPECT_EQ(FormatDate(2524593, DateForm::ShownLong), "12/31/2199");
  EXPECT_EQ(FormatDate(2524594, DateForm::ShownLong), "ERROR");
  EXPECT_EQ(FormatDate(-1, DateForm::Shown), "ERROR");
}

TEST(DatesTest, DayNumberAndFormatDateRoundTrip) {
  for (long n = DayNumber("01/01/1899"); n <= DayNumber("12/31/2101"); n += 37)
    ASSERT_EQ(DayNumber(FormatDate(n, DateForm::ShownLong)), n) << FormatDate(n, DateForm::ShownLong);
}

TEST(DatesTest, PadNumber) {
  EXPECT_EQ(PadNumber(7, 2), "07");
  EXPECT_EQ(PadNumber(7, -3), "  7");
  EXPECT_EQ(PadNumber(1993, 2), "93");
  EXPECT_EQ(PadNumber(1993, 4), "1993");
  EXPECT_EQ(PadNumber(0, 2), "00");
  EXPECT_EQ(PadNumber(-5, 3), "005");  // the sign position is not part of the digits
  EXPECT_EQ(PadNumber(5, 0), "");
}

TEST(DatesTest, StepDate) {
  struct Case {
    int op;
    const char* from;
    const char* to;
  } cases[] = {
      {1, "12/31/93", "01/01/94"}, {2, "01/01/94", "12/31/93"}, {1, "12/31/99", "01/01/00"},
      {1, "02/28/93", "03/01/93"}, {1, "02/28/92", "02/29/92"}, {2, "03/01/92", "02/29/92"},
      {1, "02/30/93", "03/03/93"},  // an impossible date is read on and stepped
      {1, "hello", "ERROR"},       {2, "", "ERROR"},
  };
  for (const Case& c : cases) {
    std::string d = c.from;
    StepDate(c.op, d);
    EXPECT_EQ(d, c.to) << c.op << " from " << c.from;
  }
}

TEST(DatesTest, ConvertDateFormGuessesByAValueAbove31) {
  struct Case {
    const char* from;
    const char* order;
    const char* to;
  } cases[] = {
      {"93/12/21", "mdy", "12/21/93"}, {"12/21/93", "mdy", "12/21/93"},
      {"12/21/93", "ymd", "93/12/21"}, {"93/12/21", "ymd", "93/12/21"},
      // A year of 31 or less cannot be told from a day: converted again.
      {"12/21/05", "mdy", "21/05/12"}, {"22/12/26", "ymd", "26/22/12"},
  };
  for (const Case& c : cases) {
    std::string d = c.from;
    ConvertDateForm(d, c.order);
    EXPECT_EQ(d, c.to) << c.from << " " << c.order;
  }
}

TEST(DatesTest, ConvertDateFormWithAnUnknownOrderSaysSo) {
  HeadlessPlatform machine;
  Console con{machine};
  std::string d = "12/21/93";
  ConvertDateForm(con, d, "dmy");
  EXPECT_EQ(d, "12/21/93");
  EXPECT_EQ(ScreenText(con, 1, 1, 19), "sub mdy form$ = dmy");
  ConvertDateForm(con, d, "ymd");
  EXPECT_EQ(d, "93/12/21");
}

TEST(DatesTest, KnownFormConversionsWorkForEveryYear) {
  // Where the form is known the conversion never guesses: years 00..31
  // convert like any other.
  for (const char* shown : {"12/21/93", "12/21/05", "01/15/22", "07/04/31", "02/29/00"}) {
    std::string stored = ToStoredDate(shown);
    EXPECT_EQ(stored.substr(0, 2), std::string(shown).substr(6, 2)) << shown;
    EXPECT_EQ(ToShownDate(stored), shown);
  }
  EXPECT_EQ(ToStoredDate("12/21/05"), "05/12/21");
  EXPECT_EQ(ToShownDate("22/12/26"), "12/26/22");
}

// A date whose digits show it is in the wanted form already is left as it
// is: a month-day-year date never starts with a pair above 31, a
// year-month-day one never ends with one.
TEST(DatesTest, KnownFormConversionsLeaveADateAlreadyInTheWantedForm) {
  struct Case {
    const char* in;
    const char* stored;  // ToStoredDate
    const char* shown;   // ToShownDate
  } cases[] = {
      {"93/12/09", "93/12/09", "12/09/93"},  // yy/mm/dd: only shown turns it
      {"12/01/93", "93/12/01", "12/01/93"},  // mm/dd/yy: only stored turns it
      {"12/01/05", "05/12/01", "01/05/12"},  // ambiguous: each turns it as told
      {"32/01/01", "32/01/01", "01/01/32"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToStoredDate(c.in), c.stored) << c.in;
    EXPECT_EQ(ToShownDate(c.in), c.shown) << c.in;
  }
}

}  // namespace
}  // namespace velt
