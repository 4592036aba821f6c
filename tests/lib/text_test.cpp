/*
 * Checks the functions that turn numbers into text and back, slice and trim strings, judge the
 * shape of a number and round it. Most tests walk a table of cases and stream the input into the
 * failure message, so a broken row names itself. The forms fit together: NumberText leaves a blank
 * where a minus would stand, and NumberInField and RoundOneDecimal are fed that same form. The
 * last test repeats some conversions while a guard object holds another locale.
 */
#include <gtest/gtest.h>

#include <limits>

#include "commalocale.h"
#include "velt/lib/text.h"

namespace velt {
namespace {

// A number of zero or more starts with a blank, and a fraction loses the zero before its point.
// 149.6 / 2.2 keeps all 16 digits and is not tidied to 68.
TEST(NumberTextTest, ClassicBasicForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {150, " 150"},        {0.5, " .5"},       {-300, "-300"},    {68.18182, " 68.18182"},
      {0, " 0"},            {-0.25, "-.25"},    {149.6 / 2.2, " 67.99999999999999"},
      {1.5, " 1.5"},        {12345678, " 12345678"}, {1e20, " 1E+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // DecimalText gives the same digits without the leading blank.
  EXPECT_EQ(DecimalText(0.5), ".5");
  EXPECT_EQ(DecimalText(-2), "-2");
}

// The blank is given up first: " 1235862" has 8 characters and fits a width of 7 without it. A
// minus is never dropped, so "-1234567" turns into stars. Shorter numbers are not padded, and
// width 0 gives an empty text, not a mark.
TEST(NumberInFieldTest, AsItIsWithoutItsSignBlankOrTheOverflowMark) {
  struct Case {
    const char* number;
    int width;
    const char* shown;
  } cases[] = {
      {" 1850", 7, " 1850"},      {" 1235862", 8, " 1235862"}, {" 1235862", 7, "1235862"},
      {" 12345000", 7, "*******"}, {"-1234567", 7, "*******"},   {"-123456", 7, "-123456"},
      {"", 4, ""},                {"99999", 4, "****"},         {"1", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberInField(c.number, c.width), c.shown) << c.number << " in " << c.width;
}

// The longest number at the start counts and the rest is ignored: "1e" is 1 because its exponent
// has no digits. Words such as "nan" and a value too large for a double, "1e999", give 0, so no
// infinity gets into later sums.
TEST(NumericValueTest, NumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"150", 150}, {" 1.5", 1.5}, {".5", 0.5}, {"-150", -150}, {"", 0},   {"abc", 0},
      {"12abc", 12}, {"\t 7", 7},  {"1e3", 1000}, {"1e", 1},  {"-", 0},   {"93/12/21", 93},
      {"+4", 4},    {"nan", 0},    {"inf", 0},   {"1e999", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

// Fractions are cut towards zero, so -2.5 gives -2. Values beyond the range stop at its ends,
// since converting such a double straight to int is undefined in C++.
TEST(NumericValueTest, WholeNumbersStayWithinTheIntegerRange) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {" 11 ", 11}, {"4.7", 4}, {"-2.5", -2}, {"x", 0},
      {"99999999999", std::numeric_limits<int>::max()}, {"-1e30", std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << c.text;
}

TEST(SlicesTest, NeverReadOutsideTheText) {
  EXPECT_EQ(LeftText("abc", 5), "abc");
  EXPECT_EQ(LeftText("abc", -1), "");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("abc", 9), "abc");
  // Positions count from 1: two characters from place 3 of "abcdef" are "cd". Without a length the
  // rest of the text follows.
  EXPECT_EQ(MidText("abcdef", 3, 2), "cd");
  EXPECT_EQ(MidText("abc", 7), "");
  EXPECT_EQ(MidText("abc", 2), "bc");
  EXPECT_EQ(UpperCase("anna b."), "ANNA B.");
}

TEST(BlanksTest, AllOfThemOrThoseAtTheStart) {
  EXPECT_EQ(WithoutBlanks(" A b\tC "), "AbC");
  EXPECT_EQ(WithoutBlanks(" \t "), "");
  EXPECT_EQ(TrimLeading(" A b\tC "), "A b\tC ");
  EXPECT_EQ(TrimLeading("\t\t x"), "x");
}

// Each shape includes the one before it: all digits is also a plain decimal, and a plain decimal
// is also a signed one. A blank fails all three, so the output of NumberText does not pass as it
// stands.
TEST(NumberShapeTest, DigitsPlainAndSignedDecimals) {
  struct Case {
    const char* text;
    bool digits, plain, signedDecimal;
  } cases[] = {
      {"150", true, true, true},    {"007", true, true, true},     {"149.5", false, true, true},
      {".5", false, true, true},    {"5.", false, true, true},     {".", false, false, false},
      {"", false, false, false},    {"1.2.3", false, false, false}, {"12a", false, false, false},
      {" 150", false, false, false}, {"150 ", false, false, false}, {"-1.5", false, false, true},
      {"+.5", false, false, true},  {"-", false, false, false},    {"+-5", false, false, false},
      {"-.", false, false, false},  {"1e5", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAllDigits(c.text), c.digits) << '"' << c.text << '"';
    EXPECT_EQ(IsPlainDecimal(c.text), c.plain) << '"' << c.text << '"';
    EXPECT_EQ(IsSignedDecimal(c.text), c.signedDecimal) << '"' << c.text << '"';
  }
}

// The rounding follows the written digits: "-5.55" gives "-5.6", although the nearest double lies
// just short of 5.55. A carry may lengthen the number, as 99.96 to 100.0. The leading blank goes
// once there is a point, but " 100" comes back unchanged.
TEST(RoundOneDecimalTest, CutAfterTheFirstDecimalAndRoundedByTheNext) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {" 68.18181818181818", "68.2"}, {" 67.99999999999999", "68.0"}, {" 99.95454545454545", "100.0"},
      {" 68.96", "69.0"},             {" 99.96", "100.0"},            {" 68.94", "68.9"},
      {" 68.5", "68.5"},              {" 68.45", "68.5"},             {" .96", "1.0"},
      {" .04", ".0"},                 {"-5.55", "-5.6"},              {"-99.96", "-100.0"},
      {" 100", " 100"},               {"100", "100"},                 {" 68.", "68."},
      {" 1.5E+20", "1.5E+20"},  // an exponent form is passed on, not cut to 1.5
  };
  for (const Case& c : cases) EXPECT_EQ(RoundOneDecimal(c.in), c.out) << '"' << c.in << '"';
}

// A user's terminal may set a locale that writes decimals with a comma;
// the numbers the suite reads and writes (files split at commas) must not
// follow it.
TEST(NumberTextTest, NumbersNeverFollowTheLocale) {
  testing::CommaDecimalLocale comma;
  // Without this check the test would pass unnoticed on a machine where the comma locale could not
  // be set.
  ASSERT_TRUE(comma.active);
  EXPECT_EQ(NumericValue(".5"), 0.5);
  EXPECT_EQ(NumericValue("149.6"), 149.6);
  EXPECT_EQ(NumericValue("1.5E+20"), 1.5e20);
  EXPECT_EQ(NumericValue("149,6"), 149);  // a comma ends the number, as in the files
  EXPECT_EQ(IntegerValue(" 11.9"), 11);
  EXPECT_EQ(NumberText(149.6), " 149.6");
  EXPECT_EQ(DecimalText(149.6), "149.6");
  EXPECT_EQ(NumberText(0.5), " .5");
  EXPECT_EQ(NumberText(-0.25), "-.25");
  EXPECT_EQ(NumberText(1.5e20), " 1.5E+20");
  EXPECT_EQ(NumberText(5e-05), " 5E-05");
}

}  // namespace
}  // namespace velt
